#include "platform/user/update_region.h"

#include <algorithm>

namespace user {
namespace {

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

using Spans = std::vector<std::pair<LONG, LONG>>;

// The x spans of the band [top, bottom) covered by `pieces`, merged.
Spans BandSpans(const std::vector<RECT>& pieces, LONG top, LONG bottom) {
  Spans spans;
  for (const RECT& r : pieces)
    if (r.top <= top && r.bottom >= bottom) spans.emplace_back(r.left, r.right);
  std::sort(spans.begin(), spans.end());
  Spans merged;
  for (auto span : spans) {
    if (!merged.empty() && span.first <= merged.back().second)
      merged.back().second = std::max(merged.back().second, span.second);
    else
      merged.push_back(span);
  }
  return merged;
}

// Rebuilds the banded form from any set of (possibly overlapping) pieces:
// cut at every top and bottom edge, merge the spans of each band, and join
// a band to the one above when their spans are equal.
std::vector<RECT> Normalize(const std::vector<RECT>& pieces) {
  std::vector<LONG> edges;
  for (const RECT& r : pieces) {
    if (IsEmpty(r)) continue;
    edges.push_back(r.top);
    edges.push_back(r.bottom);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<RECT> out;
  Spans previous;
  size_t previous_start = 0;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    Spans spans = BandSpans(pieces, edges[i], edges[i + 1]);
    bool joins = !spans.empty() && spans == previous && out.size() > previous_start &&
                 out.back().bottom == edges[i];
    if (joins) {
      for (size_t k = previous_start; k < out.size(); ++k) out[k].bottom = edges[i + 1];
      continue;
    }
    previous_start = out.size();
    for (auto [left, right] : spans) out.push_back(RECT{left, edges[i], right, edges[i + 1]});
    previous = std::move(spans);
  }
  return out;
}

// The parts of `r` outside `hole`: at most four pieces.
void CutOut(const RECT& r, const RECT& hole, std::vector<RECT>& out) {
  RECT overlap{std::max(r.left, hole.left), std::max(r.top, hole.top), std::min(r.right, hole.right),
               std::min(r.bottom, hole.bottom)};
  if (IsEmpty(overlap)) {
    out.push_back(r);
    return;
  }
  if (r.top < overlap.top) out.push_back(RECT{r.left, r.top, r.right, overlap.top});
  if (overlap.bottom < r.bottom) out.push_back(RECT{r.left, overlap.bottom, r.right, r.bottom});
  if (r.left < overlap.left) out.push_back(RECT{r.left, overlap.top, overlap.left, overlap.bottom});
  if (overlap.right < r.right) out.push_back(RECT{overlap.right, overlap.top, r.right, overlap.bottom});
}

}  // namespace

RECT UpdateRegion::Bounds() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  RECT box = rects_.front();
  for (const RECT& r : rects_) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

void UpdateRegion::Add(const RECT& rect) {
  if (IsEmpty(rect)) return;
  std::vector<RECT> pieces = rects_;
  pieces.push_back(rect);
  rects_ = Normalize(pieces);
}

void UpdateRegion::Subtract(const RECT& rect) {
  if (IsEmpty(rect) || rects_.empty()) return;
  std::vector<RECT> pieces;
  for (const RECT& r : rects_) CutOut(r, rect, pieces);
  rects_ = Normalize(pieces);
}

void UpdateRegion::Intersect(const RECT& rect) {
  std::vector<RECT> pieces;
  for (const RECT& r : rects_) {
    RECT clipped{std::max(r.left, rect.left), std::max(r.top, rect.top), std::min(r.right, rect.right),
                 std::min(r.bottom, rect.bottom)};
    if (!IsEmpty(clipped)) pieces.push_back(clipped);
  }
  rects_ = Normalize(pieces);
}

}  // namespace user
