#!/usr/bin/env bash
# Rewrites the stored images of the field chart screenshot tests (tests/edit/data)
# from the current window, after an intended change in it. Refuses to run under CI: a run there
# must only ever compare. Look at every rewritten image before committing it.
#
#   bash tests/edit/update-chart-images.sh      (build tree: build-ci, or $SK_BUILD_DIR)
set -euo pipefail
case "${CI:-}" in
  "" | 0 | false | FALSE | False) ;;
  *)
    echo "update-chart-images.sh: refused under CI (CI=${CI}); stored images are only rewritten by hand" >&2
    exit 2
    ;;
esac
cd "$(dirname "$0")/../.."
BUILD=${SK_BUILD_DIR:-build-ci}
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSK_SANITIZE=ON -DSK_BUILD_TESTS=ON
fi
cmake --build "$BUILD" --target test_edit
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export QT_QPA_PLATFORM=offscreen
SK_GOLDEN_UPDATE=1 "$BUILD/bin/test_edit" --gtest_filter='ChartScreenshot.*'
git status --short -- tests/edit/data
echo "Now look at each image listed above before committing it."
