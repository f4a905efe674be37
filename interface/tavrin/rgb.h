// A colour as three 0..255 channel values.
#pragma once

#include <cstdint>

struct Rgb {
  int32_t red = 0;
  int32_t green = 0;
  int32_t blue = 0;
};
