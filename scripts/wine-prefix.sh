# Sourced by the scripts that run the Windows build under Wine: a private
# Wine prefix inside the build folder, set up once with the null display
# driver, so that no desktop and no X server are needed and the user's own
# prefix is never touched. Also: no Mono or Gecko installer prompts while
# the prefix is made, and no debugger, so a program that crashes just ends.
use_private_wine_prefix() {
  export WINEPREFIX="$1/wine-prefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
  export DISPLAY=
  if [ ! -f "$WINEPREFIX/.marlisk-ready" ]; then
    rm -rf "$WINEPREFIX"
    wineboot --init >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    wineserver --wait
    touch "$WINEPREFIX/.marlisk-ready"
  fi
}
