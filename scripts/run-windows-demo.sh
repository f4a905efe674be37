#!/usr/bin/env bash
# Runs the Windows build of the demo under Wine, headless, in the build's
# private Wine prefix: give it --shot FILE, as nobody can press its keys.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build-windows}" && pwd)
shift || true
source "$here/wine-prefix.sh"
use_private_wine_prefix "$build"
exec wine "$build/marlisk-demo.exe" "$@"
