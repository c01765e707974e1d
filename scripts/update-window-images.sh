#!/usr/bin/env bash
# Rewrites the stored pictures of the designer's main window (tests/shell/data/*.png) from the
# window as it is drawn now, after an intended change in it. Refuses to run under CI: a run there
# must only ever compare. Look at every rewritten image before committing it.
#
#   bash scripts/update-window-images.sh            (build tree: build-ci, or $SK_BUILD_DIR)
set -euo pipefail
case "${CI:-}" in
  "" | 0 | false | FALSE | False) ;;
  *)
    echo "update-window-images.sh: refused under CI (CI=${CI}); stored images are only rewritten by hand" >&2
    exit 2
    ;;
esac
cd "$(dirname "$0")/.."
BUILD=${SK_BUILD_DIR:-build-ci}
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSK_SANITIZE=ON -DSK_BUILD_TESTS=ON
fi
cmake --build "$BUILD" --target test_shell
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export QT_QPA_PLATFORM=offscreen
SK_WINDOW_IMAGE_UPDATE=1 "$BUILD/bin/test_shell" --gtest_filter='MainWindowImage.*'
git status --short -- tests/shell/data
echo "Now look at each image listed above before committing it."
