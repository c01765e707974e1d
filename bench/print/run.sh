#!/usr/bin/env bash
# Printing benchmark: the run a user starts, `kov3_32 bench.lbz/<data file>` in print mode (the
# kov3_32 process itself, and its entry function RunPrintMode called by bench_print in a process
# of its own), on a 30-up address sheet (2.625 x 1 in labels, 3 x 10 on US Letter) whose labels
# take a merged name, a Code 128 (with its text) of a merged 12-character value and a serial
# that counts by itself; the import reader with its scan pass, the serials kept and the template
# saved, to the built-in PDF printer. Side by side in the same run: one thread against two, and
# Debian's glabels-3-batch on the equivalent job (its CSV split into pieces of 1,500 rows, its
# best form); then the print engine alone with a merge of its own (the engine's
# field-preparation seam), and the recorded pages of the bare writer's content played onto Qt's
# PDF writer and onto cairo's PDF surface.
#
#   bench/print/run.sh <release build dir configured with -DSK_BUILD_BENCH=ON> [labels ...]
#
# Labels default to "10000 100000". ROUNDS (3) runs of each of ours, the fastest counted.
# WRITERS ("qt ours") names the PDF writers print mode's entry runs with (kov3_32 always writes
# with ours). Set GLABELS=0 to leave gLabels out, GLABELS_ONE_CSV=1 to add its one-CSV run
# (minutes, GBs). Installs glabels, GNU time, poppler-utils and libcairo2-dev (Debian packages)
# when missing; that needs root. Cairo is found when the build is configured: configure again
# after it came.
set -euo pipefail
BUILD=$(cd "${1:-build-rel}" && pwd)
shift || true
if [ $# -gt 0 ]; then COUNTS=("$@"); else COUNTS=(10000 100000); fi
ROUNDS=${ROUNDS:-3}
BIN="$BUILD/bin"
for t in bench_print make_print_bench_template kov3_32 libTddb32.so libkovsys32.so; do
  f="$BIN/$t"
  [ -x "$f" ] || { echo "no $f: build bench_print make_print_bench_template decode_print_page density_table null_template kov3_32 Tddb32 kovsys32 barcode_fonts in a release build with -DSK_BUILD_BENCH=ON" >&2; exit 2; }
done
need=()
[ "${GLABELS:-1}" = 0 ] || command -v glabels-3-batch >/dev/null || need+=(glabels)
[ -x /usr/bin/time ] || need+=(time)
command -v pdfinfo >/dev/null || need+=(poppler-utils)
pkg-config --exists cairo-pdf cairo-ft 2>/dev/null || need+=(libcairo2-dev)
[ ${#need[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${need[@]}" >/dev/null

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# A program directory of the run's own, as an installation has: the build's shipped files,
# kov3_32 and its libraries; user configuration and home inside it, no print server (so the
# built-in PDF printer is the default), no display. Its settings send the PDF to out.pdf.
PROG="$WORK/prog"
mkdir -p "$PROG/config"
for f in "$BIN"/*; do
  [ -f "$f" ] || continue
  case "$f" in *.so | */kov3_32) cp "$f" "$PROG/" ;; *) [ -x "$f" ] || cp "$f" "$PROG/" ;; esac
done
export XDG_CONFIG_HOME="$PROG/config" HOME="$PROG" CUPS_SERVER="$WORK/no-print-server.sock" QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY SK_PRINT_THREADS
printf '[PROGRAM]\r\nPdfOutput=%s\r\n[IMPORT]\r\nscan=1\r\n' "$WORK/out.pdf" > "$PROG/KO3_32.INI"
"$BIN/make_print_bench_template" "$PROG" "$WORK/bench.lbz" bench.txt

# name (quoted), 12-character value: one record per label.
records() { awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++) printf "\"Customer Name %06d\",SK%010d\r\n", i, i * 37 }'; }
load() { awk '{ printf "load average %s %s %s", $1, $2, $3 }' /proc/loadavg; }

# The printed PDF checked: its page count, the first and last label's name found by pdftotext,
# and (with the build's decoder, unless `bars` says the bars are no symbol) the first and last
# page read back, every Code 128 against its record.
check_pdf() { # pdf labels what [bars]
  local pdf=$1 n=$2 what=$3 bars=${4:-code128} pages expected
  expected=$(( (n + 29) / 30 ))
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
  [ "$pages" = "$expected" ] || { echo "$what: $pages pages, expected $expected" >&2; return 1; }
  local first last
  first=$(printf 'Customer Name %06d' 1)
  last=$(printf 'Customer Name %06d' "$n")
  pdftotext -f 1 -l 1 "$pdf" - | grep -q "$first" || { echo "$what: no \"$first\" on page 1" >&2; return 1; }
  pdftotext -f "$pages" -l "$pages" "$pdf" - | grep -q "$last" \
    || { echo "$what: no \"$last\" on page $pages" >&2; return 1; }
  [ -x "$BIN/decode_print_page" ] && [ "$bars" = code128 ] || return 0
  local page from to
  for page in 1 "$pages"; do
    from=$(( (page - 1) * 30 + 1 ))
    to=$(( page * 30 < n ? page * 30 : n ))
    rm -f "$WORK"/sample*.png
    pdftoppm -f "$page" -l "$page" -r 300 -gray -png "$pdf" "$WORK/sample"
    "$BIN/decode_print_page" "$WORK"/sample*.png | head -n $(( to - from + 1 )) > "$WORK/read.txt"
    records "$n" | sed -n "${from},${to}p" | cut -d, -f2 | tr -d '\r' > "$WORK/want.txt"
    cmp -s "$WORK/read.txt" "$WORK/want.txt" \
      || { echo "$what: page $page reads back otherwise:" >&2; diff "$WORK/want.txt" "$WORK/read.txt" >&2; return 1; }
  done
}

# One print-mode run, `how` the kov3_32 process or print mode's entry in bench_print: wall
# seconds, peak resident size, CPU, the PDF checked.
ours() {
  local how=$1 n=$2 threads=$3 out
  cp "$WORK/bench.lbz" "$WORK/run.lbz" # every run starts from the same serial
  rm -f "$WORK/out.pdf"
  if [ "$how" = process ]; then
    out=$( { cd "$WORK" && SK_PRINT_THREADS=$threads /usr/bin/time -f '%e %M %P %U %S %x' "$PROG/kov3_32" "run.lbz/data$n.txt" 2>&1 >/dev/null; } | tail -1)
  else
    out=$( { /usr/bin/time -f '%e %M %P %U %S %x' "$BIN/bench_print" printmode "$threads" "$PROG" "$WORK/run.lbz" "$WORK/data$n.txt" "$WORK/out.pdf" 2>&1 >/dev/null; } | tail -1)
  fi
  [ "${out##* }" = 0 ] || { echo "$how threads=$threads labels=$n: print mode failed ($out)" >&2; exit 1; }
  check_pdf "$WORK/out.pdf" "$n" "$how threads=$threads labels=$n" || exit 1
  echo "${out% *}"
}
best() { # how n threads -> "seconds peak_kb cpu% user system" of the fastest of ROUNDS runs
  local r b=""
  for ((i = 0; i < ROUNDS; i++)); do
    r=$(ours "$1" "$2" "$3")
    if [ -z "$b" ] || awk -v a="${r%% *}" -v c="${b%% *}" 'BEGIN { exit !(a < c) }'; then b=$r; fi
  done
  echo "$b"
}
report() { # label n "seconds peak_kb cpu% user system"
  set -- "$1" "$2" $3
  awk -v l="$1" -v n="$2" -v s="$3" -v kb="$4" -v cpu="$5" -v u="${6:-0}" -v k="${7:-0}" \
    'BEGIN { printf "%-28s labels=%-8d seconds=%7.2f labels_per_second=%7.0f peak_rss_mb=%6.1f cpu_seconds=%6.2f (%s of a core)\n", l, n, s, n / s, kb / 1024, u + k, cpu }'
}

echo "machine: $(nproc) cores, $(load) before the run"
declare -A SECONDS_OF
for n in "${COUNTS[@]}"; do
  records "$n" > "$WORK/data$n.txt"
  for threads in 1 2; do
    r=$(best process "$n" "$threads")
    SECONDS_OF[$n.$threads]=${r%% *}
    report "kov3_32, ${threads} thread(s)" "$n" "$r"
    for writer in ${WRITERS:-qt ours}; do
      r=$(export SK_BENCH_PDF_WRITER=$writer; best printmode "$n" "$threads")
      report "RunPrintMode, ${threads} t, $writer" "$n" "$r"
    done
  done
  awk -v a="${SECONDS_OF[$n.1]}" -v b="${SECONDS_OF[$n.2]}" -v n="$n" \
    'BEGIN { printf "%-28s labels=%-8d kov3_32: two threads %.2f times as fast as one\n", "ratio", n, a / b }'
  rm -f "$WORK/out.pdf"
done

if [ "${GLABELS:-1}" != 0 ]; then
  # The equivalent gLabels template: the same sheet, the name and serial as text, the value as
  # a Code 128 (gLabels has no counter of its own, so the serial is a third CSV column).
  cat > "$WORK/sheet.glabels" <<'XML'
<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Stikora" part="bench-30" size="US-Letter" description="30-up address labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="2.625in" height="1in" round="0in" x_waste="0in" y_waste="0in">
      <Markup-margin size="0in"/>
      <Layout nx="3" ny="10" x0="0.1875in" y0="0.5in" dx="2.75in" dy="1in"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="0.12in" y="0.06in" w="1.7in" h="0.2in" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span color="0x000000ff" font_family="DejaVu Sans" font_size="10" font_weight="Regular" font_italic="False" line_spacing="1"><Field name="1"/></Span>
    </Object-text>
    <Object-text x="1.9in" y="0.06in" w="0.6in" h="0.2in" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span color="0x000000ff" font_family="DejaVu Sans" font_size="8" font_weight="Regular" font_italic="False" line_spacing="1"><Field name="3"/></Span>
    </Object-text>
    <Object-barcode x="0.12in" y="0.34in" w="2.2in" h="0.55in" backend="gnu-barcode" style="Code128" text="True" checksum="True" format_digits="12" color="0x000000ff" field="2" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0"/>
  </Objects>
  <Merge type="Text/Comma" src="data.csv"/>
</Glabels-document>
XML
  n=10000
  awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++) printf "Customer Name %06d,SK%010d,%06d\n", i, i * 37, i }' > "$WORK/g.csv"
  split -l 1500 -d "$WORK/g.csv" "$WORK/piece-"
  pieces() { for p in "$WORK"/piece-*; do glabels-3-batch -o "$p.pdf" -i "$p" "$WORK/sheet.glabels" >/dev/null 2>&1 || return 1; done; }
  export -f pieces; export WORK
  g=$( { /usr/bin/time -f '%e %M %P %U %S' bash -c pieces 2>&1 >/dev/null; } | tail -1)
  report "glabels-3-batch 1,500-row" "$n" "$g"
  if [ -n "${SECONDS_OF[$n.2]:-}" ]; then
    awk -v g="${g%% *}" -v a="${SECONDS_OF[$n.2]}" -v b="${SECONDS_OF[$n.1]}" \
      'BEGIN { printf "%-28s labels=%-8d ours %.1f times as fast as glabels-3-batch (two threads; one: %.1f)\n", "ratio", 10000, g / a, g / b }'
  fi
  if [ "${GLABELS_ONE_CSV:-0}" = 1 ]; then
    g=$( { /usr/bin/time -f '%e %M %P %U %S' glabels-3-batch -o "$WORK/g.pdf" -i "$WORK/g.csv" "$WORK/sheet.glabels" 2>&1 >/dev/null; } | tail -1)
    report "glabels-3-batch one CSV" "$n" "$g"
  fi
fi

# The print engine alone, its merge through the field-preparation seam (no import reader, no
# scan pass, no template saved), and the PDF writer's own calls on the same page content.
awk 'BEGIN { for (i = 1; i <= 10000; i++) printf "Customer Name %06d,SK%010d,%06d\n", i, i * 37, i }' > "$WORK/seam.csv"
"$BIN/bench_print" engine 10000 "$WORK/seam.csv" "$WORK/seam.pdf"
"$BIN/bench_print" writer 10000 "$WORK/seam.csv" "$WORK/writer.pdf"
# The writer's page content recorded as the printer records its pages, each page played onto
# Qt's PDF writer and onto cairo's PDF surface in turn: the CPU of each on the same pages.
"$BIN/bench_print" cairo 10000 "$WORK/seam.csv" "$WORK/qt.pdf" "$WORK/cairo.pdf" "$WORK/cairo-one-path.pdf"
if [ -s "$WORK/cairo.pdf" ]; then
  for f in qt cairo cairo-one-path; do check_pdf "$WORK/$f.pdf" 10000 "bench_print cairo: $f.pdf" no-symbol; done
fi
echo "machine: $(load) after the run"
