// DIB sections: 32-bit pixel memory owned by a bitmap object.
#pragma once

#include <cstdlib>
#include <memory>

#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"

namespace gdi {

struct BitmapObject : GdiObjectBody {
  static constexpr GdiKind kKind = GdiKind::Bitmap;
  struct FreeMemory {
    void operator()(uint32_t* memory) const { std::free(memory); }
  };
  std::unique_ptr<uint32_t, FreeMemory> memory;
  PixelSurface surface;
  HDC selected_into = nullptr;
  // Made by CreateBitmap with one bit per pixel: each word is 0 (black, a 0
  // bit) or 0x00FFFFFF (white, a 1 bit).
  bool monochrome = false;
};

// The largest DIB section we hand out, in pixels. Larger requests fail with
// a null handle rather than exhausting memory.
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 28;

// The 1 x 1 bitmap that every new memory device context holds.
HBITMAP StockBitmap();

}  // namespace gdi
