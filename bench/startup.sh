#!/usr/bin/env bash
# Whole-process time and peak memory up to the first painted login page, against a bare Qt window
# built in the same tree, on the same platform, in the same run.
set -euo pipefail
build=$1
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_CONFIG_HOME=$(mktemp -d)
client=$build/bench/startup_client
bare=$build/bench/startup_bare
runs=${RUNS:-20}

measure() { # prints "median_seconds peak_kib"
  local bin=$1 peak=0 e m
  : >"$XDG_CONFIG_HOME/samples"
  "$bin" >/dev/null 2>&1 # warm the file cache
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%e %M' -o "$XDG_CONFIG_HOME/time" "$bin" >/dev/null 2>&1
    read -r e m < <(tail -1 "$XDG_CONFIG_HOME/time")
    echo "$e" >>"$XDG_CONFIG_HOME/samples"
    [ "$m" -gt "$peak" ] && peak=$m
  done
  sort -n "$XDG_CONFIG_HOME/samples" | awk -v p="$peak" '{a[NR]=$1} END {print a[int((NR+1)/2)], p}'
}

read -r ct cm < <(measure "$client")
read -r bt bm < <(measure "$bare")
if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 3 --runs "$runs" --export-json "$XDG_CONFIG_HOME/h.json" "$client" "$bare" >/dev/null 2>&1 || true
  read -r ct bt < <(python3 -c "import json,sys; r=json.load(open('$XDG_CONFIG_HOME/h.json'))['results']; print(r[0]['median'], r[1]['median'])")
fi
awk -v ct="$ct" -v bt="$bt" -v cm="$cm" -v bm="$bm" 'BEGIN {
  printf "client to first painted login page: %.1f ms, peak %.1f MiB\n", ct*1000, cm/1024
  printf "bare Qt window to first paint:      %.1f ms, peak %.1f MiB\n", bt*1000, bm/1024
  printf "ratio: time %.2fx (goal 1.3x), memory %.2fx (goal 2x)\n", ct/bt, cm/bm
}'
