# Cross build for 64-bit Windows with Debian's mingw-w64 compilers (the posix
# thread model, which std::mutex and std::thread need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MARLISK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MARLISK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MARLISK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MARLISK_MINGW_TRIPLE}-windres)

# Headers and libraries come from the mingw-w64 tree only, so that nothing
# of the build machine's own /usr/include (its X11 headers above all) is seen.
set(CMAKE_FIND_ROOT_PATH /usr/${MARLISK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run the programs they build under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
