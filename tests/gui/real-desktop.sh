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

# The unplug check, when the programs are named: the camera (a paced simulator) is killed while
# the start-up reload runs; the user clicks Cancel if the progress window is still up, takes the
# stop message, chooses File > Exit and answers Yes: the process must be gone within 3 s.
[[ -n ${ZADIZAVU_PROGRAM:-} && -n ${ZADIZAVU_SIM_PROGRAM:-} ]] || exit 0
shots=${ZADIZAVU_SCREENSHOT_DIR:-$work}
mkdir -p "$shots"
"$ZADIZAVU_SIM_PROGRAM" --model 1 --link "$work/cam" --baud-pace 9600 >"$work/sim.log" 2>&1 &
sim=$!
for _ in $(seq 100); do [[ -e $work/cam ]] && break; sleep 0.1; done
[[ -e $work/cam ]] || { echo "real-desktop: the simulator did not start" >&2; cat "$work/sim.log" >&2; exit 1; }
cat >"$work/zadizavu.conf" <<END
"Previous Application Shutdown Status"=dword:00000001
"Communication Mode"=dword:00000000
"Com Port No"=dword:00000000
"ComPort.COM1"="$work/cam"
END
# On this X server, whatever platform the caller's environment names.
QT_QPA_PLATFORM=xcb "$ZADIZAVU_PROGRAM" --settings "$work/zadizavu.conf" >"$work/tool.log" 2>&1 &
tool=$!
fail() {
  echo "real-desktop: $*" >&2
  import -window root "$shots/unplug-failed.png" 2>/dev/null || true
  kill "$sim" "$tool" 2>/dev/null || true
  cat "$work/tool.log" >&2
  exit 1
}
# The progress window: the tool's small frameless window, up while the paced reload runs.
progress=
for _ in $(seq 150); do
  for id in $(xdotool search --onlyvisible --pid "$tool" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    if (( WIDTH < 700 && HEIGHT < 200 )); then progress=$id; break 2; fi
  done
  sleep 0.1
done
[[ -n $progress ]] || fail "no progress window during the start-up reload"
sleep 1
kill -9 "$sim"
wait "$sim" 2>/dev/null || true
echo "real-desktop: killed the camera during the reload"
if xdotool getwindowgeometry --shell "$progress" >"$work/geometry" 2>/dev/null; then
  eval "$(cat "$work/geometry")"
  # Cancel sits in the bottom right corner, inside the window's margins.
  xdotool mousemove --sync $((X + WIDTH - 50)) $((Y + HEIGHT - 28)) click 1 2>/dev/null || true
  echo "real-desktop: clicked Cancel"
fi
sleep 1
import -window root "$shots/unplugged-status-text.png"
# The stop message (it may wait for the time-out of the request under way): OK.
for _ in $(seq 60); do
  xdotool search --onlyvisible --pid "$tool" --name "Communication Error" >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --onlyvisible --pid "$tool" --name "Communication Error" >/dev/null 2>&1 &&
  { xdotool key Return; sleep 0.5; }
main=$(xdotool search --onlyvisible --pid "$tool" --name "Control Tool" | head -n1)
[[ -n $main ]] || fail "the main window is gone before Exit"
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
xdotool key --window "$main" alt+f
sleep 0.5
xdotool key x
for _ in $(seq 50); do
  xdotool search --onlyvisible --pid "$tool" --name "Confirm" >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --onlyvisible --pid "$tool" --name "Confirm" >/dev/null 2>&1 || fail "no exit question"
xdotool key y
start=$(date +%s%N)
while kill -0 "$tool" 2>/dev/null; do
  (( ($(date +%s%N) - start) / 1000000 < 3000 )) || fail "the tool still runs 3 s after Exit"
  sleep 0.05
done
wait "$tool" 2>/dev/null || true
echo "real-desktop: the tool ended $(( ($(date +%s%N) - start) / 1000000 )) ms after Exit"
grep -q '"Previous Application Shutdown Status"=dword:00000001' "$work/zadizavu.conf" ||
  fail "the clean-shutdown flag was not written"
