#!/usr/bin/env bash
# Installs every dependency, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs every test. This is what CI runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD=${SK_BUILD_DIR:-build-ci}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/stikora-ccache}
export CCACHE_BASEDIR=$PWD
export CCACHE_MAXSIZE=5G
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSK_SANITIZE=ON -DSK_BUILD_TESTS=ON
cmake --build "$BUILD" -j"$(nproc)"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
# Qt and fontconfig keep caches until exit that LeakSanitizer would report; every other check of
# AddressSanitizer and UndefinedBehaviorSanitizer stays on.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)"
