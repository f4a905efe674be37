#include "platform/user/update_region.h"

#include <algorithm>

#include "platform/gdi/gdi32.h"

namespace user {

const gdi::Region& UpdateRegion::Settled() const {
  if (added_.empty()) return region_;
  gdi::SortInRowOrder(added_);
  std::vector<RECT> all(region_.rects.size() + added_.size());
  std::merge(region_.rects.begin(), region_.rects.end(), added_.begin(), added_.end(), all.begin(),
             [](const RECT& a, const RECT& b) { return a.top < b.top || (a.top == b.top && a.left < b.left); });
  added_.clear();
  region_ = gdi::Region::FromRects(std::move(all));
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
