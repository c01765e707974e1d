#!/usr/bin/env bash
# Installs every dependency, builds with AddressSanitizer and UndefinedBehaviorSanitizer (warnings
# are errors), runs each fuzzer for a bounded time, and runs every test. This is what CI runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The C++ files follow the tree's .clang-format.
bash scripts/format-check.sh
BUILD=${SK_BUILD_DIR:-build-ci}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/stikora-ccache}
export CCACHE_BASEDIR=$PWD
export CCACHE_MAXSIZE=5G
# Debug builds hash the working folder unless told not to; every clone shares the cache this way.
export CCACHE_NOHASHDIR=1
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSK_SANITIZE=ON -DSK_BUILD_TESTS=ON \
      -DSK_WERROR=ON
cmake --build "$BUILD" -j"$(nproc)"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

# The readers of outside input, each fuzzed for a minute (set FUZZ_SECONDS=0 to skip).
if [ "${FUZZ_SECONDS:-60}" != 0 ]; then
  bash scripts/fuzz.sh
fi

# Leaks are checked; what Qt and fontconfig keep on purpose until exit is listed in
# tests/lsan.supp.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)"
