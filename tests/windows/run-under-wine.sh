#!/usr/bin/env bash
# Runs the Windows build's test suites under Wine, headless, in the build's
# private Wine prefix (scripts/wine-prefix.sh). The tests listed in
# skipped-under-wine.txt are left out, and the list is printed with its
# reasons.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build-windows}" && pwd)
jobs=${2:-4}

source "$here/../../scripts/wine-prefix.sh"
use_private_wine_prefix "$build"
unset TAVRIN_THEME

skipped=$(grep -v '^\s*\(#\|$\)' "$here/skipped-under-wine.txt" | awk '{print $1}' | paste -sd: -)
echo "wine: left out (see tests/windows/skipped-under-wine.txt):"
grep -v '^\s*\(#\|$\)' "$here/skipped-under-wine.txt" | sed 's/^/  /'

logs=$(mktemp -d)
pids=()
suites=()
# Every program of a Wine prefix shares one keyboard, pointer and focus: the
# suites that give input with SendInput run first, each alone, so that no
# other program's window takes their keys.
input_suites=" demo_tests display_tests "
for pass in input others; do
  for suite in "$build"/tests/*_tests.exe "$build"/tests/*_client.exe "$build"/tests/clients/bin/*.exe; do
    name=$(basename "$suite" .exe)
    if [[ "$input_suites" == *" $name "* ]]; then [ "$pass" = input ] || continue; else [ "$pass" = others ] || continue; fi
    suites+=("$name")
    # A program that waits for input Wine never delivers ends after ten minutes.
    timeout 600 wine "$suite" --gtest_filter="-$skipped" >"$logs/$name.log" 2>&1 &
    pids+=($!)
    if [ "$pass" = input ]; then
      while kill -0 "${pids[-1]}" 2>/dev/null; do sleep 0.2; done
    fi
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
  done
done

summary() { grep -o '[0-9]* tests\? from [0-9]* test suites\? ran. ([0-9]* ms total)' "$1" || true; }

# Wine itself now and then loses a program under load (a death test's child
# that never reports back); a suite that fails is run once more, and says so.
status=0
for i in "${!pids[@]}"; do
  name=${suites[$i]}
  if wait "${pids[$i]}"; then
    echo "wine: $name passed $(summary "$logs/$name.log")"
    continue
  fi
  first=$(grep -m1 '^\[  FAILED  \]\|^wine: Unhandled' "$logs/$name.log" || echo "no result")
  if timeout 600 wine "$build/tests/$name.exe" --gtest_filter="-$skipped" >"$logs/$name.again.log" 2>&1 ||
     timeout 600 wine "$build/tests/clients/bin/$name.exe" >"$logs/$name.again.log" 2>&1; then
    echo "wine: $name passed on a second run $(summary "$logs/$name.again.log"); the first: $first"
  else
    status=1
    echo "wine: $name FAILED"
    cat "$logs/$name.log"
  fi
done
rm -rf "$logs"
wineserver --wait
exit $status
