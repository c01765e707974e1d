#!/usr/bin/env bash
# Printing benchmark: 10,000 and 100,000 labels of a 30-up address sheet (2.625 x 1 in labels,
# 3 x 10 on US Letter), each with a merged name, a Code 128 of a merged 12-character value and a
# serial, printed to PDF by our print engine; the same 10,000 labels drawn with nothing but the
# PDF writer's calls; and Debian's glabels-3-batch on the equivalent job, with one CSV and with
# the CSV split into pieces of 1,500 rows.
#
#   bench/print/run.sh <release build dir configured with -DSK_BUILD_BENCH=ON>
#
# Installs glabels and GNU time (Debian packages) when they are missing; that needs root.
set -euo pipefail
BUILD=$(cd "${1:-build-rel}" && pwd)
BENCH="$BUILD/bin/bench_print"
[ -x "$BENCH" ] || { echo "no $BENCH: build the target bench_print in a release build with -DSK_BUILD_BENCH=ON" >&2; exit 2; }
if ! command -v glabels-3-batch >/dev/null || [ ! -x /usr/bin/time ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends glabels time >/dev/null
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export QT_QPA_PLATFORM=offscreen

# name, 12-character value, serial: one record per label.
records() { awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++) printf "Customer Name %06d,SK%010d,%06d\n", i, i * 37, i }'; }
records 10000 > "$WORK/data10k.csv"
records 100000 > "$WORK/data100k.csv"

# The equivalent gLabels template: the same sheet, the name and serial as text, the value as a
# Code 128 (gLabels has no counter of its own, so the serial is the CSV's third column).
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
    <Object-barcode x="0.12in" y="0.34in" w="2.2in" h="0.55in" backend="BACKEND" style="STYLE" text="True" checksum="True" format_digits="12" color="0x000000ff" field="2" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0"/>
  </Objects>
  <Merge type="Text/Comma" src="data.csv"/>
</Glabels-document>
XML

echo "== our print engine (merge through the engine's field preparation) =="
"$BENCH" engine 10000 "$WORK/data10k.csv" "$WORK/engine10k.pdf"
"$BENCH" engine 100000 "$WORK/data100k.csv" "$WORK/engine100k.pdf"
echo "== the PDF writer's own calls, same page content =="
"$BENCH" writer 10000 "$WORK/data10k.csv" "$WORK/writer10k.pdf"

# gLabels: wall time, and peak memory (largest resident size of any one process) from GNU time.
measure() {
  local label=$1; shift
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f '%M' -o "$WORK/rss" "$@" >/dev/null 2>"$WORK/err" || { echo "$label: failed"; tail -3 "$WORK/err"; return 0; }
  end=$(date +%s.%N)
  awk -v l="$label" -v s="$start" -v e="$end" -v n=10000 -v kb="$(tail -1 "$WORK/rss")" \
    'BEGIN { printf "%-24s labels=%d seconds=%.2f labels_per_second=%.0f peak_rss_mb=%.1f\n", l, n, e - s, n / (e - s), kb / 1024 }'
}
echo "== glabels-3-batch, one CSV of 10,000 rows =="
sed -e 's/BACKEND/'"${GLABELS_BACKEND:-gnu-barcode}"'/' -e 's/STYLE/'"${GLABELS_STYLE:-Code128}"'/' \
  "$WORK/sheet.glabels" > "$WORK/run.glabels"
measure glabels-one-csv glabels-3-batch -o "$WORK/glabels10k.pdf" -i "$WORK/data10k.csv" "$WORK/run.glabels"
echo "== glabels-3-batch, 7 CSV pieces of at most 1,500 rows =="
split -l 1500 -d "$WORK/data10k.csv" "$WORK/piece-"
pieces() { for p in "$WORK"/piece-*; do glabels-3-batch -o "$p.pdf" -i "$p" "$WORK/run.glabels" || return 1; done; }
export -f pieces; export WORK
measure glabels-1500-row-pieces bash -c pieces
