#!/bin/sh
# Runs a command on the X display of $DISPLAY beside the window manager
# openbox, as a pharmacist's desktop has one: starts openbox, waits until it
# manages the screen, runs the command with TOLVANE_WINDOW_MANAGER=openbox
# (the tests that need a window manager run only then), stops openbox and
# exits with the command's status.
#   with-window-manager.sh COMMAND [ARGUMENT...]
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
ready=0
for _ in $(seq 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    ready=1
    break
  fi
  sleep 0.1
done
if [ "$ready" -ne 1 ]; then
  echo "with-window-manager.sh: openbox did not start on $DISPLAY" >&2
  kill "$wm" 2>/dev/null
  exit 1
fi
TOLVANE_WINDOW_MANAGER=openbox "$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$status"
