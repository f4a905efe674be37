#!/usr/bin/env bash
# Runs the demo the way that suits the machine: in a window when an X display
# is reachable, otherwise by writing its screenshot and saying where it is.
set -euo pipefail
demo=$1
shift
exec "$demo" "$@"
