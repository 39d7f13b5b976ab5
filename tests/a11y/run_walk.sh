#!/usr/bin/env bash
# Starts a session bus, the accessibility bus and an X server, then walks the client's tree.
set -euo pipefail
here=$(dirname "$0")
# The accessibility bus puts its socket under the runtime directory: a private one keeps two walks
# running at once (ctest -j, a second checkout) from taking each other's bus.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  trap "kill $launcher 2>/dev/null" EXIT
  # The walk starts once the launcher has taken its name on the session bus.
  gdbus wait --session --timeout 30 org.a11y.Bus
  xvfb-run -a -s "-screen 0 2000x1200x24" /usr/bin/python3 "$0" "$1" "$2"
' "$here/walk_tree.py" "$1" "$2"
