#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb) under the openbox window manager, the way a user's
# desktop stacks, focuses and decorates windows. The display is the first free one, or
# :$ZADIZAVU_TEST_DISPLAY when that is set.
set -euo pipefail
for tool in Xvfb openbox xdotool xwininfo import; do
  command -v "$tool" >/dev/null || { echo "real-desktop: $tool is missing (scripts/deps installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
xvfb= wm=
cleanup() {
  [[ -n $wm ]] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

if [[ -n ${ZADIZAVU_TEST_DISPLAY:-} ]]; then
  Xvfb ":$ZADIZAVU_TEST_DISPLAY" -screen 0 1280x800x24 -nolisten tcp -displayfd 3 3>"$work/display" &
else
  Xvfb -screen 0 1280x800x24 -nolisten tcp -displayfd 3 3>"$work/display" &
fi
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "real-desktop: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

openbox --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 100); do [[ -e $work/wm-ready ]] && break; sleep 0.1; done
[[ -e $work/wm-ready ]] || { echo "real-desktop: openbox did not start" >&2; cat "$work/openbox.log" >&2; exit 1; }

echo "real-desktop: $DISPLAY with openbox"
"$@"
