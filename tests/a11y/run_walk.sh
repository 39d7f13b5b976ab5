#!/usr/bin/env bash
# Starts a session bus, the accessibility bus and an X server, then walks the client's tree.
set -euo pipefail
here=$(dirname "$0")
exec dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  trap "kill $launcher 2>/dev/null" EXIT
  # The walk starts once the launcher has taken its name on the session bus.
  gdbus wait --session --timeout 30 org.a11y.Bus
  xvfb-run -a -s "-screen 0 2000x1200x24" /usr/bin/python3 "$0" "$1" "$2"
' "$here/walk_tree.py" "$1" "$2"
