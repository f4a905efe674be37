// Regions as banded rectangle lists.
//
// Invariant: rects are sorted by top, then left; rectangles of one band share
// top and bottom, do not overlap or touch within the band, and bands do not
// overlap vertically. No rectangle is empty.
#pragma once

#include <vector>

#include "platform/gdi/objects.h"

namespace gdi {

class Region {
 public:
  std::vector<RECT> rects;

  bool Empty() const { return rects.empty(); }
  RECT Bounds() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Complexity() const;
};

struct RegionObject : GdiObjectBody {
  static constexpr GdiKind kKind = GdiKind::Region;
  Region region;
};

}  // namespace gdi
