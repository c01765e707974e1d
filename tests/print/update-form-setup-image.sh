#!/usr/bin/env bash
# Rewrites the stored image of the Form Setup screenshot test (tests/print/data) from the
# current drawing, after an intended change in it. Refuses to run under CI: a run there must
# only ever compare. Look at the rewritten image before committing it.
#
#   bash tests/print/update-form-setup-image.sh      (build tree: build-ci, or $SK_BUILD_DIR)
set -euo pipefail
case "${CI:-}" in
  "" | 0 | false | FALSE | False) ;;
  *)
    echo "update-form-setup-image.sh: refused under CI (CI=${CI}); stored images are only rewritten by hand" >&2
    exit 2
    ;;
esac
cd "$(dirname "$0")/../.."
BUILD=${SK_BUILD_DIR:-build-ci}
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSK_SANITIZE=ON -DSK_BUILD_TESTS=ON
fi
cmake --build "$BUILD" --target test_print
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export QT_QPA_PLATFORM=offscreen
SK_GOLDEN_UPDATE=1 "$BUILD/bin/test_print" --gtest_filter='FormSetupScreenshot.*'
git status --short -- tests/print/data
echo "Now look at the image listed above before committing it."
