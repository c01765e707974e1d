#!/usr/bin/env bash
# The main job: prints every bundled sample template unattended, in print mode, to the built-in
# PDF printer. Each sample's PDF lands in <build>/printed/.
set -euo pipefail
BUILD=${1:-build}
BUILD=$(cd "$BUILD" && pwd)
PROGRAM_DIR="$BUILD/bin"
OUT="$BUILD/printed"
mkdir -p "$OUT"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
status=0
for template in "$PROGRAM_DIR"/samples/*.lbz; do
  name=$(basename "$template" .lbz)
  # Each run gets its own program directory, seeded with the shipped files, so the samples'
  # serials in the build tree stay as they were built; its own configuration folder keeps the
  # registered program directory out of the user's settings.
  run=$(mktemp -d)
  find "$PROGRAM_DIR" -maxdepth 1 -type f ! -perm -u+x -exec cp {} "$run/" \;
  cp "$PROGRAM_DIR"/kov3_32 "$PROGRAM_DIR"/*.so* "$run/" 2>/dev/null || true
  cp -r "$PROGRAM_DIR/samples" "$run/"
  printf '[PROGRAM]\r\nPdfOutput=%s\r\n' "$OUT/$name.pdf" > "$run/KO3_32.INI"
  if (cd "$run" && XDG_CONFIG_HOME="$run/config" dbus-run-session -- env -u DISPLAY ./kov3_32 "$run/samples/$name.lbz"); then
    pages=$(pdfinfo "$OUT/$name.pdf" | awk '/^Pages:/ {print $2}')
    echo "printed $name: $pages page(s) -> $OUT/$name.pdf"
  else
    echo "FAILED to print $name" >&2
    status=1
  fi
  rm -rf "$run"
done
exit $status
