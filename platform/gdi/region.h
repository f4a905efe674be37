// Regions as banded rectangle lists.
//
// Invariant: rects are sorted by top, then left. The rectangles of one band
// share top and bottom, are sorted by left and neither overlap nor touch.
// Bands do not overlap vertically, and two bands that touch vertically never
// hold the same spans (they would be one band). No rectangle is empty. So a
// region has exactly one representation, and one rectangle means a simple
// region.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gdi/objects.h"

namespace gdi {

struct BandRange {
  size_t begin = 0;
  size_t end = 0;
  bool Empty() const { return begin == end; }
};

class Region {
 public:
  std::vector<RECT> rects;

  // An empty or inverted rectangle gives the empty region.
  static Region FromRect(const RECT& rect);
  // The union of any rectangles, overlapping or not, in any order; empty
  // ones are left out. Rectangles in row order (by top, then left), or in
  // reverse row order (rows from the bottom up, each from the left), are
  // put in order in linear time, any other order is sorted; rectangles that
  // do not overlap across rows cost a constant each after that.
  static Region FromRects(std::vector<RECT> rects);

  bool Empty() const { return rects.empty(); }
  // All zeros when empty.
  RECT Bounds() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Complexity() const;
  bool Contains(int x, int y) const;
  // The rectangles of the band that holds row y; empty when no band does.
  BandRange BandAt(int y) const;
  // False (and unchanged) when a coordinate would leave the 32-bit range.
  bool Offset(int dx, int dy);
  // Union with one rectangle that lies in or below the last band, as when a
  // region is built run by run in row order. False when the rectangle is not
  // placed so; the region is then unchanged.
  bool TryAppend(const RECT& rect);

 private:
  // Where the last band started after the last append; checked before use.
  size_t last_band_ = 0;
};

// One of RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF; any other mode copies a.
Region CombineRegions(const Region& a, const Region& b, int mode);

// Puts rectangles in row order: by top, then left.
void SortInRowOrder(std::vector<RECT>& rects);
// The union of a region and rectangles (none empty), which it leaves in row
// order.
Region UniteWithRects(const Region& region, std::vector<RECT>& rects);

struct RegionObject : GdiObjectBody {
  static constexpr GdiKind kKind = GdiKind::Region;
  Region region;
  // Rectangles already united with the region but not yet merged into its
  // bands, so that a region built by unions with one rectangle at a time
  // costs a constant a rectangle in any order. Only the union's kind is
  // needed at each step: the sum of the pieces' areas against the area of
  // their bounding box tells most unions that are not one rectangle.
  std::vector<RECT> pending;
  unsigned __int128 pieces_area = 0;  // of the region and the pending rectangles
  RECT box{};                         // around both
  // Unites `rect` (not empty) with the region; returns its kind.
  int Unite(const RECT& rect);
  // The region with every pending rectangle merged in.
  Region& Settled();
};

}  // namespace gdi
