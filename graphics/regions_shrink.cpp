// XShrinkRegion: a positive amount takes that many pixels off each side of
// the region (a pixel stays when every pixel within the amount, along that
// axis, is in the region), a negative one adds that many (a pixel joins when
// one within the amount is in the region). Both keep the region's centre.
//
// Over a run [0, length) the work doubles the covered run at each step: the
// run covered by T, combined with T moved by its own length, is twice as
// long; combined once more with the region moved by the new length, it is
// one longer. So an amount of n takes about 2 log2(2n + 1) region
// operations, not 2n + 1.
#include <cstdlib>

#include "graphics/regions.h"

namespace {

// Beyond this the region has long gone or covers the whole coordinate range.
constexpr int kMaxAmount = 1 << 16;

HRGN Moved(HRGN region, int by, bool horizontal) {
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  if (!copy) return nullptr;
  if (CombineRgn(copy, region, region, RGN_OR) == ERROR) {
    DeleteObject(copy);
    return nullptr;
  }
  OffsetRgn(copy, horizontal ? by : 0, horizontal ? 0 : by);
  return copy;
}

// into = into (AND or OR) source moved by `by`.
bool CombineMoved(HRGN into, HRGN source, int by, bool horizontal, int mode) {
  HRGN moved = Moved(source, by, horizontal);
  if (!moved) return false;
  const bool done = CombineRgn(into, into, moved, mode) != ERROR;
  DeleteObject(moved);
  return done;
}

// Shrinking keeps p when p + j is in the region for every j in [0, length);
// growing takes p when p - j is for some j.
bool OverRun(HRGN region, int length, bool horizontal, bool shrink) {
  const int mode = shrink ? RGN_AND : RGN_OR, sign = shrink ? -1 : 1;
  HRGN original = Moved(region, 0, horizontal);
  if (!original) return false;
  int covered = 1;
  int top = 30;
  while (top > 0 && !(length >> top & 1)) --top;
  bool ok = true;
  for (int bit = top - 1; ok && bit >= 0; --bit) {
    ok = CombineMoved(region, region, sign * covered, horizontal, mode);
    covered *= 2;
    if (ok && (length >> bit & 1)) {
      ok = CombineMoved(region, original, sign * covered, horizontal, mode);
      ++covered;
    }
  }
  DeleteObject(original);
  return ok;
}

bool Morph(HRGN region, int amount, bool horizontal) {
  if (amount == 0) return true;
  const int d = std::abs(amount) > kMaxAmount ? kMaxAmount : std::abs(amount);
  const bool shrink = amount > 0;
  if (!OverRun(region, 2 * d + 1, horizontal, shrink)) return false;
  const int back = shrink ? d : -d;
  return OffsetRgn(region, horizontal ? back : 0, horizontal ? 0 : back) != ERROR;
}

}  // namespace

extern "C" int XShrinkRegion(Region region, int dx, int dy) {
  if (!region || !region->rgn) return 0;
  return Morph(region->rgn, dx, true) && Morph(region->rgn, dy, false);
}
