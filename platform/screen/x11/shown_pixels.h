// What a window last showed on the X server, so that a present sends only
// the rows that changed. A window copy after a one-pixel change would
// otherwise put the whole window across the connection again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/win32_types.h"

namespace screen::x11 {

class ShownPixels {
 public:
  // The server's copy is lost (exposed, resized): the next present sends all.
  void Forget() { known_ = false; }

  // Records that `rect` of the surface is to be shown and returns the part
  // that must be sent: the rows of `rect` that differ from what was shown,
  // or the whole surface when the shown copy is not known. Empty when
  // nothing changed.
  RECT Present(const gdi::PixelSurface& surface, const RECT& rect);

 private:
  bool known_ = false;
  int32_t width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace screen::x11
