// A window's update region: the part of the client area still to be painted,
// in the banded form of the GDI regions (platform/gdi/region.h). Added
// rectangles wait until the region is next read, so that many additions cost
// a constant each in any order.
#pragma once

#include <vector>

#include "platform/gdi/region.h"
#include "platform/win32_types.h"

namespace user {

class UpdateRegion {
 public:
  bool Empty() const { return Settled().rects.empty(); }
  const std::vector<RECT>& Rects() const { return Settled().rects; }
  // The bounding box; all zeros when empty.
  RECT Bounds() const { return Settled().Bounds(); }
  void Add(const RECT& rect);
  void Subtract(const RECT& rect);
  void Intersect(const RECT& rect);
  void Clear();

 private:
  const gdi::Region& Settled() const;

  mutable gdi::Region region_;
  mutable std::vector<RECT> added_;
};

}  // namespace user
