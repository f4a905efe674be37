// Colours for the toolkit: pixels from 8-bit triples through a process-wide
// cache in front of XAllocColor, and the switch that turns the toolkit's
// caches off.
#pragma once

#include <cstdint>

#include "X11/Xlib.h"

// True when the toolkit caches are off (TAVRIN_NO_CACHE is exactly "1" or
// "on"). The environment is read at the first call only.
bool CachesDisabled();

// The pixel for (r, g, b) on the display's screen; only the low 8 bits of
// each component count. Never fails: a failed allocation gives the black
// pixel of the screen.
uint32_t AllocRgbPixel(Display* display, int screen, int r, int g, int b);

// What the colour cache holds and how often it has had to allocate, for
// tests and benchmarks that check what a lookup costs.
struct ColorCacheCounts {
  int32_t entries = 0;
  uint64_t allocations = 0;
};
ColorCacheCounts ColorCacheCountsNow();
