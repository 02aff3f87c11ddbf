#!/usr/bin/env bash
# Lists every control of both windows that has no accessible name, over AT-SPI as a screen reader
# sees them: the program runs on a virtual X display (Xvfb) with a session bus of its own and the
# accessibility bus on it. Needs xvfb, dbus, at-spi2-core and python3-pyatspi; not part of ctest, as
# it needs a session bus. Debian's own python3 is used, as pyatspi is installed for it.
#
#     bash tests/accessibility/unnamed_controls.sh [build folder] [--all]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
shift || true
program="$(cd "$build" && pwd)/scrivlet"
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }

export HOME="$(mktemp -d)"
export XDG_CONFIG_HOME="$HOME/.config"
trap 'rm -rf "$HOME"' EXIT
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$HOME"' EXIT
sleep 1
export DISPLAY="$display" QT_QPA_PLATFORM=xcb
# The accessibility bus is started on the session bus; the registry comes with it.
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  sleep 1
  /usr/bin/python3 "$0" "$@"' "$here/unnamed_controls.py" "$program" "$@"
