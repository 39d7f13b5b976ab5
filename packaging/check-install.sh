#!/usr/bin/env bash
# check-install.sh BUILD_DIR VERSION DESKTOP_ID: installs the client component of a build into a
# scratch prefix, as a package would lay it out, and checks what the desktop reads from there: the
# desktop entry, the AppStream metainfo, the icons, the licence texts, and the installed program's
# own --version.
set -euo pipefail
build=$1 version=$2 id=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --component client >/dev/null
share=$prefix/share

desktop-file-validate "$share/applications/$id.desktop"
# --no-net: the check must not depend on the network; --pedantic would only add hints.
appstreamcli validate --no-net --explain "$share/metainfo/$id.metainfo.xml"
grep -q "<release version=\"$version\"" "$share/metainfo/$id.metainfo.xml"
for size in 48 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$id.png
  file "$icon" | grep -q "PNG image data, $size x $size" || { echo "wrong or missing icon: $icon" >&2; exit 1; }
done
for doc in THIRD-PARTY-NOTICES.txt OFL-Outfit.txt MaterialIcons-COPYRIGHT.txt NotoSansDevanagari-COPYRIGHT.txt copyright changelog.gz; do
  [ -s "$share/doc/party-franchise/$doc" ] || { echo "missing $doc" >&2; exit 1; }
done
# The print module, in a folder of its own among the libraries, at the very path (relative to the
# program's folder) that the program looks for it; the program holds it as UTF-16 text.
module=$(find "$prefix" -name party-print.so -path '*/lib*/party-franchise/*')
[ -n "$module" ] || { echo "the print module is not installed" >&2; exit 1; }
relative=$(realpath --relative-to="$prefix/bin" "$module")
python3 -c 'import sys; sys.exit(sys.argv[2].encode("utf-16-le") not in open(sys.argv[1], "rb").read())' \
  "$prefix/bin/party-franchise" "$relative" || { echo "the program does not look for $relative" >&2; exit 1; }
[ ! -e "$prefix/bin/party-backend" ] || { echo "the stand-in backend belongs to its own component" >&2; exit 1; }
actual=$("$prefix/bin/party-franchise" --version)
[ "$actual" = "party-franchise $version" ] || { echo "--version printed: $actual" >&2; exit 1; }
echo "installed layout checked in $prefix"
