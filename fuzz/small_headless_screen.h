// The start of the targets that open a display: a small headless screen
// keeps the root's bitmap, made at every open, cheap, and no X server is
// reached. Each target is one source file, which includes this once.
#pragma once

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("MARLISK_SCREEN_SIZE", "64x64", 1);
  unsetenv("DISPLAY");
  return 0;
}
