#!/usr/bin/env bash
# check-installer.sh INSTALLER PREFIX: installs the shop's installer silently into a fresh Wine
# prefix, checks where it put the program, its start-menu entry and its uninstall entry, starts the
# installed program (--version, then to its first paint in a real window under a virtual display), reads back the settings it wrote in the registry, uninstalls it and checks that
# the program's folder, the start-menu entry and the uninstall entry are gone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
installer=$1 prefix=$2
# shellcheck source=packaging/windows/wine.sh
. "$here/wine.sh"
export WINEPREFIX=$prefix

fail() { echo "installer check: $*" >&2; exit 1; }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Party Franchise'
folder="$prefix/drive_c/Program Files/Party Franchise"
program='C:\Program Files\Party Franchise\bin\party-franchise.exe'
start_menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Party Franchise"

new_prefix "$prefix"
trap 'stop_server "$prefix"' EXIT
t0=$SECONDS
"$wine" "$(windows_path "$installer")" /S
"$wineserver" -w
[ -f "$folder/bin/party-franchise.exe" ] || fail "no program at $program"
[ -f "$folder/bin/party-print.dll" ] || fail "no print module beside the program"
[ -f "$folder/bin/platforms/qwindows.dll" ] || fail "no windows platform plugin"
[ -f "$start_menu/Party Franchise.lnk" ] || fail "no start-menu entry in $start_menu"
# A window program: Windows opens no console beside it.
x86_64-w64-mingw32-objdump -p "$folder/bin/party-franchise.exe" | grep 'Subsystem.*(Windows GUI)' >/dev/null ||
  fail "the program is not a window program"
"$wine" reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry"
echo "installed in $((SECONDS - t0)) s: $(du -sh "$folder" | cut -f1) in $(find "$folder" -type f | wc -l) files"

version=$("$wine" "$program" --version | tr -d '\r')
[[ "$version" == "party-franchise "* ]] || fail "--version said: $version"
echo "the installed program says: $version"

# To the first paint, in a real window (the installed program has the windows platform alone),
# under a virtual display. It writes its window's place as it quits, into the registry.
"$wineserver" -w
xvfb-run -a env WINEPREFIX="$prefix" timeout 120 "$wine" "$program" --quit-after-first-paint ||
  fail "the installed program did not paint its login page in a window"
"$wineserver" -w
"$wine" reg query 'HKCU\Software\PartyFranchise\settings\window' /v geometry >/dev/null 2>&1 ||
  fail "no window place under HKCU\\Software\\PartyFranchise\\settings"
echo "started to its first paint in a window; its settings are in HKCU\\Software\\PartyFranchise"

"$wine" "C:\\Program Files\\Party Franchise\\Uninstall.exe" /S
# The uninstaller copies itself away and runs from there: wait for all of Wine to settle.
"$wineserver" -w
[ ! -e "$folder/bin/party-franchise.exe" ] || fail "the program is still there after uninstalling"
[ ! -e "$start_menu" ] || fail "the start-menu entry is still there after uninstalling"
if "$wine" reg query "$uninstall_key" >/dev/null 2>&1; then fail "the uninstall entry is still there"; fi
echo "uninstalled: the program's folder, its start-menu entry and its uninstall entry are gone"
