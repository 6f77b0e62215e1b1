#!/bin/sh
# Runs a window test under a virtual X server whose windows openbox frames, as a desktop's
# window manager does: sousopenbox.sh PROGRAM [ARGUMENTS...]. Exits 77 (skipped) when
# xvfb-run, openbox or xprop is missing.
for outil in xvfb-run openbox xprop; do
  if ! command -v "$outil" > /dev/null 2>&1; then
    echo "$outil missing: test skipped"
    exit 77
  fi
done
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  openbox > /dev/null 2>&1 &
  gestionnaire=$!
  # Ready once it names itself on the root window.
  essais=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id"; do
    essais=$((essais + 1))
    if [ "$essais" -gt 200 ]; then
      echo "openbox did not start"
      kill "$gestionnaire"
      exit 1
    fi
    sleep 0.05
  done
  QT_QPA_PLATFORM=xcb "$@"
  code=$?
  kill "$gestionnaire"
  exit "$code"
' sousopenbox "$@"
