#!/usr/bin/env bash
# Runs the demo the way that suits the machine: in a window when an X display
# is reachable, otherwise by writing its screenshot and saying where it is.
set -euo pipefail
demo=$1
shift
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  exec "$demo" "$@"
fi
shot="$(dirname "$demo")/marlisk-demo.ppm"
rm -f "$shot"
status=0
"$demo" "$@" --shot "$shot" || status=$?
if [ "$status" -eq 0 ] && [ -f "$shot" ]; then
  echo "No X display reachable: the demo's window was written to $shot"
fi
exit "$status"
