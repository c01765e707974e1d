#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each one for a bounded time on its seeds,
# two at a time. Any crash, leak, sanitizer report or time-out of a harness fails the script;
# the input that did it is kept under <build>/fuzz-findings/<harness>/.
#   FUZZ_SECONDS  time per harness (default 60)
#   SK_FUZZ_BUILD the build folder (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-60}
BUILD=${SK_FUZZ_BUILD:-build-fuzz}
HARNESSES=(fuzz_dbf_reader fuzz_archive_open fuzz_import_reader fuzz_ini_file
           fuzz_message_catalogue fuzz_density_table fuzz_master_serial fuzz_command_line
           fuzz_truetype_subset)

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSK_BUILD_FUZZ=ON \
      -DSK_BUILD_TESTS=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target "${HARNESSES[@]}" make_dbf_fuzz_seeds null_template \
      density_table

work=$(cd "$BUILD" && pwd)/fuzz-run
findings=$(cd "$BUILD" && pwd)/fuzz-findings
rm -rf "$work" && mkdir -p "$work" "$findings"

# One fresh corpus per harness, seeded from the files the project keeps or builds.
seed() {
  local harness=$1 corpus=$work/$1
  mkdir -p "$corpus"
  case $harness in
    fuzz_dbf_reader)    "$BUILD"/bin/make_dbf_fuzz_seeds "$corpus" >/dev/null ;;
    fuzz_archive_open)  cp "$BUILD"/bin/null.kov "$corpus"/ ;;
    fuzz_density_table) cp "$BUILD"/bin/_KOV.DNS "$corpus"/ ;;
    *)                  cp tests/fuzz/seeds/"${harness#fuzz_}"/* "$corpus"/ ;;
  esac
}

run() {
  local harness=$1 log=$work/$1.log
  mkdir -p "$findings/$harness"
  if "$BUILD"/bin/"$harness" -max_total_time="$SECONDS_EACH" -max_len=20000 -timeout=10 \
       -rss_limit_mb=2048 -artifact_prefix="$findings/$harness/" "$work/$harness" >"$log" 2>&1; then
    echo "fuzz: $harness clean ($(grep -o 'Done [0-9]* runs' "$log" || echo 'done'))"
  else
    echo "fuzz: $harness FAILED; its log follows"
    tail -n 60 "$log"
    return 1
  fi
}

failed=0
for h in "${HARNESSES[@]}"; do seed "$h"; done
export ASAN_OPTIONS=${FUZZ_ASAN_OPTIONS:-detect_leaks=1}
export QT_QPA_PLATFORM=offscreen
for ((i = 0; i < ${#HARNESSES[@]}; i += 2)); do
  pids=()
  for h in "${HARNESSES[@]:i:2}"; do run "$h" & pids+=($!); done
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
done
exit $failed
