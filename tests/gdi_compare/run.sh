#!/usr/bin/env bash
# Draws the GDI cases with our GDI and with Wine's, through the Windows
# build, and compares the two: a report that fails only on a difference
# known-differences.txt does not explain.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
linux_build=$(cd "${1:-build}" && pwd)
windows_build=$(cd "${2:-build-windows}" && pwd)

source "$here/../../scripts/wine-prefix.sh"
use_private_wine_prefix "$windows_build"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$linux_build/tests/gdi_compare/gdi_cases" "$out/ours.txt"
wine "$windows_build/tests/gdi_compare/gdi_cases.exe" "$out/wine.txt"
echo "GDI comparison: our GDI against Wine's"
shift 2 || true
python3 "$here/compare.py" "$out/ours.txt" "$out/wine.txt" "$here/known-differences.txt" "$@"
