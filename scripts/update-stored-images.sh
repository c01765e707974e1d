#!/usr/bin/env bash
# Rewrites the stored images of one screenshot test from the current windows, after an intended
# change in them. Refuses to run under CI: a run there must only ever compare. Look at every
# rewritten image before committing it.
#
#   bash scripts/update-stored-images.sh <test executable> <gtest filter> <data folder> [variable]
#   (build tree: build-ci, or $SK_BUILD_DIR; the variable that asks for rewriting defaults to
#   SK_GOLDEN_UPDATE)
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 <test executable> <gtest filter> <data folder> [variable]" >&2
  exit 2
fi
TARGET=$1 FILTER=$2 DATA=$3 VARIABLE=${4:-SK_GOLDEN_UPDATE}
case "${CI:-}" in
  "" | 0 | false | FALSE | False) ;;
  *)
    echo "update-stored-images.sh: refused under CI (CI=${CI}); stored images are only rewritten by hand" >&2
    exit 2
    ;;
esac
cd "$(dirname "$0")/.."
BUILD=${SK_BUILD_DIR:-build-ci}
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSK_SANITIZE=ON -DSK_BUILD_TESTS=ON
fi
cmake --build "$BUILD" --target "$TARGET"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export QT_QPA_PLATFORM=offscreen
env "$VARIABLE=1" "$BUILD/bin/$TARGET" --gtest_filter="$FILTER"
git status --short -- "$DATA"
echo "Now look at each image listed above before committing it."
