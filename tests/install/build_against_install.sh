#!/usr/bin/env bash
# Installs the build into a scratch prefix and builds hello_x11.c against it
# the two ways a user would, with pkg-config alone and as a CMake project
# using find_package, then runs both programs headless.
# Usage: build_against_install.sh BUILD_DIR SCRATCH_DIR C_COMPILER
#        [EXTRA_COMPILE_FLAGS [EXTRA_LINK_FLAGS]]  (a sanitizer build's)
set -euo pipefail
build=$1 scratch=$2 cc=$3 compile_flags=${4:-} link_flags=${5:-}
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$scratch"
mkdir -p "$scratch"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
export PKG_CONFIG_PATH="$scratch/prefix/lib/pkgconfig"
export DISPLAY=

# Every X11 header the program sees comes from the installed tree.
read -r -a compile <<<"$(pkg-config --cflags marlisk-x11)"
seen=$("$cc" "${compile[@]}" -M "$here/hello_x11.c" | tr ' \\' '\n\n' | grep '/X11/' || true)
foreign=$(grep -v "^$scratch/prefix/.*include/marlisk/X11/" <<<"$seen" || true)
if [ -z "$seen" ] || [ -n "$foreign" ]; then
  echo "X11 headers from outside the installed tree: ${foreign:-none seen at all}" >&2
  exit 1
fi

# shellcheck disable=SC2046,SC2086
"$cc" $compile_flags "$here/hello_x11.c" $(pkg-config --cflags --libs marlisk-x11) $link_flags \
  -o "$scratch/hello_pkg_config"
"$scratch/hello_pkg_config"

cmake -S "$here/consumer" -B "$scratch/consumer" -G Ninja -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$compile_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$link_flags" -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
cmake --build "$scratch/consumer" >/dev/null
"$scratch/consumer/hello_x11"
