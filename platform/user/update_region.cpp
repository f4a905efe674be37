#include "platform/user/update_region.h"

#include "platform/gdi/gdi32.h"

namespace user {

const gdi::Region& UpdateRegion::Settled() const {
  if (added_.empty()) return region_;
  region_ = gdi::UniteWithRects(region_, added_);
  added_.clear();
  return region_;
}

void UpdateRegion::Add(const RECT& rect) {
  if (rect.left < rect.right && rect.top < rect.bottom) added_.push_back(rect);
}

void UpdateRegion::Subtract(const RECT& rect) {
  region_ = gdi::CombineRegions(Settled(), gdi::Region::FromRect(rect), RGN_DIFF);
}

void UpdateRegion::Intersect(const RECT& rect) {
  region_ = gdi::CombineRegions(Settled(), gdi::Region::FromRect(rect), RGN_AND);
}

void UpdateRegion::Clear() {
  region_ = gdi::Region{};
  added_.clear();
}

}  // namespace user
