// A window's update region: the part of the client area still to be painted.
//
// Invariant (the banded form the GDI clip regions use): rects are sorted by
// top, then left; the rectangles of one band share top and bottom, do not
// overlap or touch within the band; bands do not overlap vertically and two
// vertically adjacent bands never hold the same spans. No rectangle is empty.
#pragma once

#include <vector>

#include "platform/win32_types.h"

namespace user {

class UpdateRegion {
 public:
  bool Empty() const { return rects_.empty(); }
  const std::vector<RECT>& Rects() const { return rects_; }
  // The bounding box; all zeros when empty.
  RECT Bounds() const;
  void Add(const RECT& rect);
  void Subtract(const RECT& rect);
  void Intersect(const RECT& rect);
  void Clear() { rects_.clear(); }

 private:
  std::vector<RECT> rects_;
};

}  // namespace user
