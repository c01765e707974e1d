#!/usr/bin/env bash
# Fails when a C++ file of the tree is not formatted by the tree's .clang-format (clang-format 14,
# as Debian 12 ships it). With --fix, formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
FORMAT=${CLANG_FORMAT:-clang-format-14}
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  "$FORMAT" -i --style=file "${files[@]}"
  exit 0
fi
"$FORMAT" --dry-run --Werror --style=file "${files[@]}"
echo "format: ${#files[@]} files follow .clang-format"
