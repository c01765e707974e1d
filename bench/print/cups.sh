#!/usr/bin/env bash
# Printing through a print queue: the print-mode run of bench/print/run.sh (30-up sheet, merged
# name and Code 128, serial, scan pass) sent to the default queue of a private CUPS server, once
# to a 203-dpi thermal label printer (CUPS's sample Zebra ZPL driver) and once to a 600-dpi laser
# (cups-filters' HP LaserJet PCL 6 PPD), each queue's device a file. Reports labels per second
# until the job is spooled (accepted by the server) and until the printer's data is written.
#
#   bench/print/cups.sh <release build dir configured with -DSK_BUILD_BENCH=ON> [labels]
#
# Labels default to 3000 (100 sheets). Installs cups (Debian package) when missing; needs root.
set -euo pipefail
BUILD=$(cd "${1:-build-rel}" && pwd)
N=${2:-3000}
BIN="$BUILD/bin"
MAKE="$BIN/make_print_bench_template"
[ -x "$BIN/bench_print" ] && [ -x "$MAKE" ] || { echo "build bench_print make_print_bench_template density_table null_template first" >&2; exit 2; }
command -v cupsd >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends cups >/dev/null

WORK=$(mktemp -d)
CUPSD=
cleanup() {
  [ -n "$CUPSD" ] && kill "$CUPSD" 2>/dev/null && wait "$CUPSD" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# The private server: its own configuration, spool and socket.
C="$WORK/cups"
mkdir -p "$C"/{spool,cache,state,logs} "$WORK/out"
# Filters and backends run as the print system's own user: they write in the spool and the output.
chmod 755 "$WORK" "$C"
chmod 1777 "$C/spool" "$WORK/out"
cat > "$C/cups-files.conf" <<EOF
ServerRoot $C
RequestRoot $C/spool
TempDir $C/spool
CacheDir $C/cache
StateDir $C/state
AccessLog $C/logs/access_log
ErrorLog $C/logs/error_log
PageLog $C/logs/page_log
FileDevice Yes
EOF
cat > "$C/cupsd.conf" <<EOF
Listen $C/cups.sock
Browsing No
WebInterface No
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
EOF
export CUPS_SERVER="$C/cups.sock"
cupsd -f -c "$C/cupsd.conf" -s "$C/cups-files.conf" &
CUPSD=$!
for _ in $(seq 100); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.1; done
lpadmin -p thermal-203 -E -v "file://$WORK/out/thermal.prn" -m drv:///sample.drv/zebra.ppd
lpadmin -p laser-600 -E -v "file://$WORK/out/laser.prn" -P /usr/share/ppd/cupsfilters/pxlmono.ppd

# The run's program directory, template and data, as in run.sh.
PROG="$WORK/prog"
mkdir -p "$PROG/config"
for f in "$BIN"/*; do [ -f "$f" ] && [ ! -x "$f" ] && cp "$f" "$PROG/"; done
export XDG_CONFIG_HOME="$PROG/config" HOME="$PROG" QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
printf '[PROGRAM]\r\n[IMPORT]\r\nscan=1\r\n' > "$PROG/KO3_32.INI"
"$MAKE" "$PROG" "$WORK/bench.lbz" bench.txt
awk -v n="$N" 'BEGIN { for (i = 1; i <= n; i++) printf "\"Customer Name %06d\",SK%010d\r\n", i, i * 37 }' > "$WORK/data.txt"

now() { date +%s.%N; }
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for queue in thermal-203 laser-600; do
  lpadmin -d "$queue"
  cp "$WORK/bench.lbz" "$WORK/run.lbz"
  start=$(now)
  "$BIN/bench_print" printmode 2 "$PROG" "$WORK/run.lbz" "$WORK/data.txt" "$WORK/unused.pdf" > "$WORK/run.out" 2>&1 &
  run=$!
  spooled=""
  # The job is listed once the server holds its whole document.
  while kill -0 "$run" 2>/dev/null; do
    if [ -z "$spooled" ] && lpstat -W all -o "$queue" 2>/dev/null | grep -q "^$queue-"; then spooled=$(now); fi
    sleep 0.05
  done
  wait "$run" || { echo "$queue: print mode failed"; cat "$WORK/run.out"; continue; }
  done_at=$(now)
  [ -n "$spooled" ] || spooled=$done_at
  bytes=$(stat -c %s "$WORK/out/${queue%%-*}.prn" 2>/dev/null || echo 0)
  awk -v q="$queue" -v n="$N" -v s="$start" -v p="$spooled" -v d="$done_at" -v b="$bytes" 'BEGIN {
    printf "%-12s labels=%d spooled_after=%.2fs labels_per_second_to_spool=%.0f written_after=%.2fs labels_per_second_written=%.0f device_bytes=%d\n",
      q, n, p - s, n / (p - s), d - s, n / (d - s), b }'
done
echo "machine: load average $(cut -d' ' -f1-3 /proc/loadavg) after the run"
