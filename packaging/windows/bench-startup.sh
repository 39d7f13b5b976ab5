#!/usr/bin/env bash
# bench-startup.sh INSTALLER BARE_PROGRAM: the installed program to its first paint against a bare
# Qt window built with the same SDK, both under Wine with the real windows platform under a virtual
# display, median of 21 runs each after 3 warm-up runs (hyperfine runs one program's runs, then the
# other's). The bare window runs from the installed folder, so both load the same Qt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
installer=$1 bare=$2
# shellcheck source=packaging/windows/wine.sh
. "$here/wine.sh"
prefix=$(mktemp -d "${TMPDIR:-/tmp}/party-wine-bench.XXXXXX")
export WINEPREFIX=$prefix
trap 'stop_server "$prefix"; rm -rf "$prefix"' EXIT
new_prefix "$prefix"
"$wine" "$(windows_path "$installer")" /S
"$wineserver" -w
bin="$prefix/drive_c/Program Files/Party Franchise/bin"
cp "$bare" "$bin/"
results=$(mktemp)
xvfb-run -a env WINEPREFIX="$prefix" FONTCONFIG_FILE="$FONTCONFIG_FILE" bash -c '
  set -e
  '"$wineserver"' -p; '"$wine"' cmd /c exit
  hyperfine --runs 21 --warmup 3 --style none --export-json "$0" \
    -n "bare Qt window" "'"$wine"' \"$1/startup_bare.exe\"" \
    -n party-franchise "'"$wine"' \"$1/party-franchise.exe\" --quit-after-first-paint" >/dev/null
  '"$wineserver"' -k' "$results" "$bin"
python3 - "$results" <<'PY'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
bare, client = runs["bare Qt window"], runs["party-franchise"]
for name, r in (("bare Qt window", bare), ("party-franchise", client)):
    print(f"{name:16} median {r['median']*1000:7.1f} ms  (lowest {r['min']*1000:.1f}, highest {r['max']*1000:.1f})")
print(f"ratio {client['median'] / bare['median']:.2f}x (goal 1.3x)")
PY
rm -f "$results"
