#!/usr/bin/env bash
# Start-up to the first painted login page, against a bare Qt window built in the same tree, on the
# same platform, taking turns in the same run: the whole process from its start to its end at the
# first paint (median of RUNS runs, lowest and highest in brackets; peak memory), then each
# program's stages, so it shows where the time goes. Both end there at once, without taking their
# window down: that is no part of a start-up.
# A stage's time runs from the end of the one before; the first runs from the exec of the program,
# so it holds the loading of the libraries and their initialisers. Its memory is the resident size
# at its end.
set -euo pipefail
build=$1
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_CONFIG_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
client=$build/bench/startup_client
bare=$build/bench/startup_bare
runs=${RUNS:-21}

"$build/bench/measure" "$runs" client "$client" -- bare "$bare" >"$XDG_CONFIG_HOME/whole"
awk '{ t[$1] = $2; lo[$1] = $3; hi[$1] = $4; m[$1] = $8 }
  END {
    printf "client to first painted login page: %5.1f ms [%.1f-%.1f], peak %.1f MiB\n", t["client"], lo["client"], hi["client"], m["client"] / 1024
    printf "bare Qt window to first paint:      %5.1f ms [%.1f-%.1f], peak %.1f MiB\n", t["bare"], lo["bare"], hi["bare"], m["bare"] / 1024
    printf "ratio: time %.2fx (goal 1.3x), memory %.2fx (goal 1.25x)\n", t["client"] / t["bare"], m["client"] / m["bare"]
  }' "$XDG_CONFIG_HOME/whole"

# The same from outside under a virtual X display: there nothing is painted before the window is
# mapped and exposed, so the window system's part counts too.
if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$XDG_CONFIG_HOME/display" >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$XDG_CONFIG_HOME"' EXIT
  for _ in $(seq 100); do [ -s "$XDG_CONFIG_HOME/display" ] && break; sleep 0.1; done
  if QT_QPA_PLATFORM=xcb DISPLAY=:$(cat "$XDG_CONFIG_HOME/display") \
    "$build/bench/measure" "$runs" client "$client" -- bare "$bare" >"$XDG_CONFIG_HOME/mapped"; then
    awk '{ t[$1] = $2; lo[$1] = $3; hi[$1] = $4 }
      END {
        printf "under a virtual X display, to the first paint of the mapped window:\n"
        printf "  client %5.1f ms [%.1f-%.1f], bare %5.1f ms [%.1f-%.1f]: %.2fx (goal 1.3x)\n", t["client"],
          lo["client"], hi["client"], t["bare"], lo["bare"], hi["bare"], t["client"] / t["bare"]
      }' "$XDG_CONFIG_HOME/mapped"
  else
    echo "under a virtual X display: not measured, a program did not start there"
  fi
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
fi

for _ in $(seq "$runs"); do
  for bin in client bare; do
    path=$client
    [ "$bin" = bare ] && path=$bare
    (PARTY_BENCH_STARTED=$EPOCHREALTIME exec "$path") 2>/dev/null | sed "s/^/$bin|/" >>"$XDG_CONFIG_HOME/stages"
  done
done
echo "stages (median of $runs runs: time of the stage, resident memory at its end):"
awk -F'|' '
  { key = $1 "|" $2; if (!(key in seen)) { seen[key] = 1; order[$1, ++count[$1]] = $2 }
    if ($2 ~ /^libraries/) previous = 0
    n = ++runs[key]; took[key, n] = $3 - previous; kib[key, n] = $4; previous = $3 }
  function median(array, key, n,    i, j, v, tmp) {
    for (i = 1; i <= n; ++i) tmp[i] = array[key, i]
    for (i = 2; i <= n; ++i) { v = tmp[i]; for (j = i - 1; j >= 1 && tmp[j] > v; --j) tmp[j + 1] = tmp[j]; tmp[j + 1] = v }
    return tmp[int((n + 1) / 2)]
  }
  END {
    split("client bare", programs, " ")
    for (p = 1; p <= 2; ++p) {
      name = programs[p]
      printf "  %s\n", name
      for (s = 1; s <= count[name]; ++s) {
        key = name "|" order[name, s]
        printf "    %-32s %6.1f ms  %6.1f MiB\n", order[name, s], median(took, key, runs[key]),
          median(kib, key, runs[key]) / 1024
      }
    }
  }' "$XDG_CONFIG_HOME/stages"
