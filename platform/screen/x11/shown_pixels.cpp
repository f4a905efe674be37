#include "platform/screen/x11/shown_pixels.h"

#include <algorithm>
#include <cstring>

namespace screen::x11 {

RECT ShownPixels::Present(const gdi::PixelSurface& surface, const RECT& rect) {
  if (!known_ || surface.width != width_ || surface.height != height_) {
    width_ = surface.width;
    height_ = surface.height;
    pixels_.resize(size_t(width_) * size_t(height_));
    for (int32_t y = 0; y < height_; ++y)
      std::memcpy(&pixels_[size_t(y) * width_], surface.Row(y), size_t(width_) * 4);
    known_ = true;
    return RECT{0, 0, width_, height_};
  }
  int32_t left = std::max<int32_t>(rect.left, 0), right = std::min<int32_t>(rect.right, width_);
  int32_t top = std::max<int32_t>(rect.top, 0), bottom = std::min<int32_t>(rect.bottom, height_);
  if (left >= right) return RECT{};
  size_t bytes = size_t(right - left) * 4;
  int32_t first = bottom, last = top - 1;
  for (int32_t y = top; y < bottom; ++y) {
    const uint32_t* now = surface.Row(y) + left;
    uint32_t* shown = &pixels_[size_t(y) * width_ + left];
    if (std::memcmp(now, shown, bytes) == 0) continue;
    std::memcpy(shown, now, bytes);
    first = std::min(first, y);
    last = y;
  }
  if (last < first) return RECT{};
  return RECT{left, first, right, last + 1};
}

}  // namespace screen::x11
