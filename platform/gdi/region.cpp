#include "platform/gdi/region.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/gdi/gdi32.h"

namespace gdi {
namespace {

struct Span {
  LONG left;
  LONG right;
};

// The bands of a region, walked from the top.
class BandCursor {
 public:
  explicit BandCursor(const std::vector<RECT>& rects) : rects_(rects) { Measure(); }
  bool Done() const { return begin_ >= rects_.size(); }
  LONG Top() const { return rects_[begin_].top; }
  LONG Bottom() const { return rects_[begin_].bottom; }
  size_t Begin() const { return begin_; }
  size_t End() const { return end_; }
  void Next() {
    begin_ = end_;
    Measure();
  }

 private:
  void Measure() {
    end_ = begin_;
    while (end_ < rects_.size() && rects_[end_].top == rects_[begin_].top) ++end_;
  }
  const std::vector<RECT>& rects_;
  size_t begin_ = 0;
  size_t end_ = 0;
};

bool Keep(int mode, bool in_a, bool in_b) {
  switch (mode) {
    case RGN_AND:
      return in_a && in_b;
    case RGN_OR:
      return in_a || in_b;
    case RGN_XOR:
      return in_a != in_b;
    case RGN_DIFF:
      return in_a && !in_b;
    default:
      return in_a;
  }
}

// Walks the edges of two sorted span lists in x order and keeps the pieces
// where the mode holds; touching pieces come out as one span.
void CombineSpans(const RECT* a, size_t na, const RECT* b, size_t nb, int mode, std::vector<Span>& out) {
  out.clear();
  size_t i = 0, j = 0;
  bool in_a = false, in_b = false, was = false;
  LONG start = 0;
  for (;;) {
    int64_t edge_a = i < na ? (in_a ? a[i].right : a[i].left) : INT64_MAX;
    int64_t edge_b = j < nb ? (in_b ? b[j].right : b[j].left) : INT64_MAX;
    int64_t x = std::min(edge_a, edge_b);
    if (x == INT64_MAX) break;
    if (edge_a == x) {
      if (in_a) ++i;
      in_a = !in_a;
    }
    if (edge_b == x) {
      if (in_b) ++j;
      in_b = !in_b;
    }
    bool now = Keep(mode, in_a, in_b);
    if (now && !was) start = LONG(x);
    if (!now && was) out.push_back(Span{start, LONG(x)});
    was = now;
  }
}

// Where the last band starts. The hint (where it started after the last
// change) is checked in constant time and only a wrong one costs a scan, so
// appending to a band of k spans stays O(1) rather than O(k).
size_t LastBandBegin(const std::vector<RECT>& rects, size_t hint) {
  if (rects.empty()) return 0;
  LONG top = rects.back().top;
  if (hint < rects.size() && rects[hint].top == top && (hint == 0 || rects[hint - 1].top != top)) return hint;
  size_t begin = rects.size();
  while (begin > 0 && rects[begin - 1].top == top) --begin;
  return begin;
}

// Merges the last band (starting at last) into the one above it when they
// touch and hold the same spans, which keeps the representation unique.
// Returns where the last band starts afterwards.
size_t CoalesceLastBand(std::vector<RECT>& rects, size_t last) {
  size_t count = rects.size() - last;
  if (last < count) return last;
  size_t previous = last - count;
  // The band above must have exactly as many spans: it starts at previous.
  if (rects[previous].top != rects[last - 1].top || (previous > 0 && rects[previous - 1].top == rects[previous].top) ||
      rects[previous].bottom != rects[last].top)
    return last;
  for (size_t k = 0; k < count; ++k)
    if (rects[previous + k].left != rects[last + k].left || rects[previous + k].right != rects[last + k].right)
      return last;
  LONG bottom = rects[last].bottom;
  for (size_t k = previous; k < last; ++k) rects[k].bottom = bottom;
  rects.resize(last);
  return previous;
}

void EmitBand(std::vector<RECT>& rects, LONG top, LONG bottom, const std::vector<Span>& spans) {
  if (spans.empty()) return;
  size_t begin = rects.size();
  for (const Span& s : spans) rects.push_back(RECT{s.left, top, s.right, bottom});
  CoalesceLastBand(rects, begin);
}

}  // namespace

Region Region::FromRect(const RECT& rect) {
  Region region;
  if (rect.left < rect.right && rect.top < rect.bottom) region.rects.push_back(rect);
  return region;
}

RECT Region::Bounds() const {
  if (rects.empty()) return RECT{0, 0, 0, 0};
  RECT box{rects.front().left, rects.front().top, rects.back().right, rects.back().bottom};
  for (BandCursor band(rects); !band.Done(); band.Next()) {
    box.left = std::min(box.left, rects[band.Begin()].left);
    box.right = std::max(box.right, rects[band.End() - 1].right);
  }
  return box;
}

int Region::Complexity() const {
  if (rects.empty()) return NULLREGION;
  return rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BandRange Region::BandAt(int y) const {
  auto first = std::partition_point(rects.begin(), rects.end(), [y](const RECT& r) { return r.bottom <= y; });
  if (first == rects.end() || first->top > y) return BandRange{};
  size_t begin = size_t(first - rects.begin());
  size_t end = begin;
  while (end < rects.size() && rects[end].top == first->top) ++end;
  return BandRange{begin, end};
}

bool Region::Contains(int x, int y) const {
  BandRange band = BandAt(y);
  auto begin = rects.begin() + ptrdiff_t(band.begin), end = rects.begin() + ptrdiff_t(band.end);
  auto span = std::partition_point(begin, end, [x](const RECT& r) { return r.right <= x; });
  return span != end && span->left <= x;
}

bool Region::Offset(int dx, int dy) {
  if (rects.empty()) return true;
  RECT box = Bounds();
  auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
  if (!fits(int64_t(box.left) + dx) || !fits(int64_t(box.right) + dx) || !fits(int64_t(box.top) + dy) ||
      !fits(int64_t(box.bottom) + dy))
    return false;
  for (RECT& r : rects) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
  return true;
}

bool Region::TryAppend(const RECT& rect) {
  if (rect.left >= rect.right || rect.top >= rect.bottom) return true;
  if (rects.empty() || rect.top >= rects.back().bottom) {
    size_t begin = rects.size();
    rects.push_back(rect);
    last_band_ = CoalesceLastBand(rects, begin);
    return true;
  }
  const RECT last = rects.back();
  if (rect.bottom != last.bottom || rect.top < last.top || rect.left < last.right) return false;
  size_t begin = LastBandBegin(rects, last_band_);
  // Room for the split and the new span first, so that running out of
  // memory leaves the region as it was; growing by doubling keeps appends
  // amortised constant.
  size_t needed = rects.size() + (rects.size() - begin) + 1;
  if (rects.capacity() < needed) rects.reserve(std::max(needed, 2 * rects.capacity()));
  if (rect.top > last.top) {
    // The rectangle covers only the lower rows of the last band: split the
    // band there, so that its lower part can take the rectangle.
    size_t end = rects.size();
    for (size_t k = begin; k < end; ++k) {
      rects.push_back(rects[k]);
      rects[k].bottom = rect.top;
      rects.back().top = rect.top;
    }
    begin = end;
  }
  if (rects.back().right == rect.left)
    rects.back().right = rect.right;
  else
    rects.push_back(rect);
  last_band_ = CoalesceLastBand(rects, begin);
  return true;
}

namespace {

bool InRowOrder(const RECT& a, const RECT& b) { return a.top < b.top || (a.top == b.top && a.left < b.left); }

}  // namespace

void SortInRowOrder(std::vector<RECT>& rects) {
  if (std::is_sorted(rects.begin(), rects.end(), InRowOrder)) return;
  // Rows listed from the bottom up, each from the left: reversing the list
  // and then each row puts them in order.
  auto lower_first = [](const RECT& a, const RECT& b) { return a.top > b.top; };
  if (std::is_sorted(rects.begin(), rects.end(), lower_first)) {
    std::reverse(rects.begin(), rects.end());
    for (auto row = rects.begin(); row != rects.end();) {
      auto end = std::find_if(row, rects.end(), [&](const RECT& r) { return r.top != row->top; });
      std::reverse(row, end);
      row = end;
    }
    if (std::is_sorted(rects.begin(), rects.end(), InRowOrder)) return;
  }
  std::sort(rects.begin(), rects.end(), InRowOrder);
}

namespace {

// The union of rectangles in row order, band by band: the rectangles that
// cover a band give its spans, merged where they overlap or touch.
Region UnionInRowOrder(const std::vector<RECT>& rects) {
  Region out;
  out.rects.reserve(rects.size());
  std::vector<RECT> active;
  std::vector<Span> spans;
  size_t next = 0;
  int64_t y = 0;
  while (next < rects.size() || !active.empty()) {
    if (active.empty()) y = rects[next].top;
    while (next < rects.size() && rects[next].top <= y) active.push_back(rects[next++]);
    int64_t end = next < rects.size() ? rects[next].top : INT64_MAX;
    spans.clear();
    for (const RECT& r : active) {
      end = std::min<int64_t>(end, r.bottom);
      spans.push_back(Span{r.left, r.right});
    }
    auto by_left = [](const Span& a, const Span& b) { return a.left < b.left; };
    if (!std::is_sorted(spans.begin(), spans.end(), by_left)) std::sort(spans.begin(), spans.end(), by_left);
    Span open = spans.front();
    for (size_t k = 1; k <= spans.size(); ++k) {
      if (k < spans.size() && spans[k].left <= open.right) {
        open.right = std::max(open.right, spans[k].right);
        continue;
      }
      out.TryAppend(RECT{open.left, LONG(y), open.right, LONG(end)});
      if (k < spans.size()) open = spans[k];
    }
    active.erase(std::remove_if(active.begin(), active.end(), [&](const RECT& r) { return r.bottom <= end; }),
                 active.end());
    y = end;
  }
  return out;
}

unsigned __int128 Area(const RECT& r) {
  return (unsigned __int128)(uint64_t(int64_t(r.right) - r.left)) * uint64_t(int64_t(r.bottom) - r.top);
}

RECT Around(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

}  // namespace

Region Region::FromRects(std::vector<RECT> rects) {
  rects.erase(std::remove_if(rects.begin(), rects.end(),
                             [](const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }),
              rects.end());
  SortInRowOrder(rects);
  return UnionInRowOrder(rects);
}

Region UniteWithRects(const Region& region, std::vector<RECT>& rects) {
  SortInRowOrder(rects);
  std::vector<RECT> all(region.rects.size() + rects.size());
  std::merge(region.rects.begin(), region.rects.end(), rects.begin(), rects.end(), all.begin(), InRowOrder);
  return UnionInRowOrder(all);
}

int RegionObject::Unite(const RECT& rect) {
  if (pending.empty()) {
    if (region.TryAppend(rect)) return region.Complexity();
    pieces_area = 0;
    for (const RECT& r : region.rects) pieces_area += Area(r);
    box = region.rects.empty() ? rect : region.Bounds();
  }
  pending.push_back(rect);
  pieces_area += Area(rect);
  box = Around(box, rect);
  // Pieces that cover less than their box cannot make one rectangle.
  if (pieces_area < Area(box)) return COMPLEXREGION;
  return Settled().Complexity();
}

Region& RegionObject::Settled() {
  if (pending.empty()) return region;
  region = UniteWithRects(region, pending);
  pending.clear();
  pending.shrink_to_fit();
  return region;
}

Region CombineRegions(const Region& a, const Region& b, int mode) {
  Region result;
  std::vector<Span> spans;
  BandCursor band_a(a.rects), band_b(b.rects);
  int64_t y = INT64_MAX;
  if (!band_a.Done()) y = band_a.Top();
  if (!band_b.Done()) y = std::min<int64_t>(y, band_b.Top());
  for (;;) {
    while (!band_a.Done() && band_a.Bottom() <= y) band_a.Next();
    while (!band_b.Done() && band_b.Bottom() <= y) band_b.Next();
    if (band_a.Done() && band_b.Done()) break;
    bool in_a = !band_a.Done() && band_a.Top() <= y;
    bool in_b = !band_b.Done() && band_b.Top() <= y;
    int64_t next = INT64_MAX;
    if (!band_a.Done()) next = std::min<int64_t>(next, in_a ? band_a.Bottom() : band_a.Top());
    if (!band_b.Done()) next = std::min<int64_t>(next, in_b ? band_b.Bottom() : band_b.Top());
    if (in_a || in_b) {
      const RECT* ra = in_a ? a.rects.data() + band_a.Begin() : nullptr;
      const RECT* rb = in_b ? b.rects.data() + band_b.Begin() : nullptr;
      CombineSpans(ra, in_a ? band_a.End() - band_a.Begin() : 0, rb, in_b ? band_b.End() - band_b.Begin() : 0,
                   mode, spans);
      EmitBand(result.rects, LONG(y), LONG(next), spans);
    }
    y = next;
  }
  return result;
}

}  // namespace gdi
