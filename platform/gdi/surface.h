// A view of 32-bit pixel memory, 0x00RRGGBB words. Row y starts at
// origin + y * stride; a bottom-up DIB has a negative stride.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gdi {

struct PixelSurface {
  uint32_t* origin = nullptr;
  ptrdiff_t stride = 0;  // in pixels
  int32_t width = 0;
  int32_t height = 0;

  uint32_t* Row(int32_t y) const { return origin + y * stride; }
  bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

}  // namespace gdi
