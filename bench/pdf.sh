#!/usr/bin/env bash
# The points statement of 10,000 transactions: whole process and peak memory of the statement
# writer, against the same table written with libharu alone, built in the same tree, in the same run.
# Both wall-clock and CPU time (user + system) are shown: on a busy machine the CPU time is steadier.
# Each pair runs twice: with glibc's default heap trimming, which here gives back and takes again the
# zlib buffers of every page (the plain program escapes it by the accident of its own allocation
# pattern), and with a fixed trim threshold for both, which measures the writing itself.
set -euo pipefail
build=$1
statement=$build/bench/statement_pdf
plain=$build/bench/plain_hpdf
rows=${ROWS:-10000}
runs=${RUNS:-15}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

measure() { # measure <bin>; prints "median_wall_seconds median_cpu_seconds peak_kib"
  local bin=$1 peak=0 e u s m
  : >"$out/samples"
  "$bin" "$out/warm.pdf" "$rows" # warm the file cache
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%e %U %S %M' -o "$out/time" "$bin" "$out/run.pdf" "$rows" >/dev/null 2>&1
    read -r e u s m < <(tail -1 "$out/time")
    echo "$e $(awk -v u="$u" -v s="$s" 'BEGIN {print u + s}')" >>"$out/samples"
    [ "$m" -gt "$peak" ] && peak=$m
  done
  local wall cpu
  wall=$(cut -d' ' -f1 "$out/samples" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  cpu=$(cut -d' ' -f2 "$out/samples" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  echo "$wall $cpu $peak"
}

"$statement" "$out/statement.pdf" "$rows"
"$plain" "$out/plain.pdf" "$rows"
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'; }
echo "statement of $rows transactions: $(pages "$out/statement.pdf") pages, $(( $(stat -c %s "$out/statement.pdf") / 1024 )) KiB;" \
     "libharu alone: $(pages "$out/plain.pdf") pages, $(( $(stat -c %s "$out/plain.pdf") / 1024 )) KiB"
for tunables in "" "glibc.malloc.trim_threshold=67108864"; do
  export GLIBC_TUNABLES=$tunables
  read -r sw sc sm < <(measure "$statement")
  read -r pw pc pm < <(measure "$plain")
  awk -v sw="$sw" -v sc="$sc" -v sm="$sm" -v pw="$pw" -v pc="$pc" -v pm="$pm" -v mode="${tunables:-default heap trimming}" 'BEGIN {
    printf "[%s]\n", mode
    printf "  statement writer: %4.0f ms wall, %4.0f ms CPU, peak %.1f MiB\n", sw*1000, sc*1000, sm/1024
    printf "  libharu alone:    %4.0f ms wall, %4.0f ms CPU, peak %.1f MiB\n", pw*1000, pc*1000, pm/1024
    printf "  ratio: wall %.2fx, CPU %.2fx (goal 1.5x), memory %.2fx\n", sw/pw, (pc > 0 ? sc/pc : 0), sm/pm
  }'
done
