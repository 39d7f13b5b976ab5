# Wine as the Windows stage uses it; sourced by stage.sh and check-installer.sh.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
# No Mono or Gecko prompt, and no menu files written into the home folder by an installer.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Wine offers a program the Linux machine's own fonts (found through fontconfig) beside Windows'
# and its own. A shop's PC has none of them, and Qt's GDI font engine crashed under Wine reading
# one of them as a fallback: Wine is shown none.
fonts_conf=${TMPDIR:-/tmp}/party-wine-fonts.conf
printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s.cache</cachedir></fontconfig>\n' "$fonts_conf" >"$fonts_conf"
export FONTCONFIG_FILE=$fonts_conf

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# A fresh prefix, set up as the program needs it: Windows 10 (Qt 6's oldest), windows unmanaged
# (Xvfb has no window manager, and each close would wait for one), and Wine's Tahoma, the face
# behind Windows' dialog font, which Debian's Wine does not register.
new_prefix() { # new_prefix DIR
  WINEPREFIX=$1 "$wineserver" -k 2>/dev/null || true
  rm -rf "$1"
  WINEPREFIX=$1 "$wine" wineboot --init >/dev/null 2>&1
  WINEPREFIX=$1 "$wine" reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null
  WINEPREFIX=$1 "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
  cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf /usr/share/wine/fonts/marlett.ttf \
    "$1/drive_c/windows/Fonts/"
  # A program run with a display must not meet a wineserver started without one, or the other way.
  WINEPREFIX=$1 "$wineserver" -w
}

stop_server() { # stop_server PREFIX
  WINEPREFIX=$1 "$wineserver" -k 2>/dev/null || true
  WINEPREFIX=$1 "$wineserver" -w 2>/dev/null || true
}
