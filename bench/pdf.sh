#!/usr/bin/env bash
# The points statement of 10,000 and of 100,000 transactions: the statement writer against the same
# table written with libharu alone, built in the same tree, taking turns in the same run. Each side
# runs RUNS times (7); shown are the median and, in brackets, the lowest and highest, so a 10 %
# difference stands out from the noise. CPU time (user + system) is steadier than wall-clock time on
# a busy machine. Peak memory is shown whole, and as what writing adds to the same program writing
# no rows: the statement program carries Qt Core (about 5 MiB resident), which the writer needs and
# which the client has loaded anyway.
set -euo pipefail
build=$1
statement=$build/bench/statement_pdf
plain=$build/bench/plain_hpdf
counts=${ROWS:-10000 100000}
runs=${RUNS:-7}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'; }

"$build/bench/measure" "$runs" statement "$statement" "$out/empty.pdf" 0 -- plain "$plain" "$out/empty.pdf" 0 \
  >"$out/empty"
for rows in $counts; do
  "$statement" "$out/statement.pdf" "$rows"
  "$plain" "$out/plain.pdf" "$rows"
  echo "statement of $rows transactions: $(pages "$out/statement.pdf") pages, $(($(stat -c %s "$out/statement.pdf") / 1024)) KiB;" \
    "libharu alone: $(pages "$out/plain.pdf") pages, $(($(stat -c %s "$out/plain.pdf") / 1024)) KiB ($runs runs each)"
  "$build/bench/measure" "$runs" statement "$statement" "$out/run.pdf" "$rows" -- plain "$plain" "$out/run.pdf" "$rows" \
    >"$out/figures"
  cat "$out/empty" "$out/figures" | awk '
    NR <= 2 { empty[$1] = $8; next }
    { for (i = 2; i <= 10; ++i) f[$1, i] = $i }
    END {
      split("statement plain", sides, " ")
      split("statement writer:|libharu alone:   ", labels, "|")
      for (s = 1; s <= 2; ++s) {
        k = sides[s]
        printf "  %s wall %5.0f ms [%.0f-%.0f], CPU %5.0f ms [%.0f-%.0f], peak %6.1f MiB [%.1f-%.1f], %6.1f MiB above its start\n",
          labels[s], f[k, 2], f[k, 3], f[k, 4], f[k, 5], f[k, 6], f[k, 7], f[k, 8] / 1024, f[k, 9] / 1024,
          f[k, 10] / 1024, (f[k, 8] - empty[k]) / 1024
      }
      printf "  ratio: wall %.2fx (goal 1.1x), CPU %.2fx (goal 1.1x), memory %.2fx whole, %.2fx above its start (goal 1.5x)\n",
        f["statement", 2] / f["plain", 2], f["statement", 5] / f["plain", 5], f["statement", 8] / f["plain", 8],
        (f["statement", 8] - empty["statement"]) / (f["plain", 8] - empty["plain"])
    }'
done
