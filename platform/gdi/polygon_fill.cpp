#include "platform/gdi/polygon_fill.h"

#include <algorithm>

namespace gdi {
namespace {

// An edge oriented downwards; winding is +1 when the contour runs down it.
struct Edge {
  FixedPoint top;
  FixedPoint bottom;
  int winding;
};

struct Crossing {
  int64_t x;  // the first pixel at or right of the crossing
  int winding;
};

int64_t CeilDiv(__int128 num, __int128 den) {
  __int128 q = num / den;
  if ((num % den != 0) && ((num > 0) == (den > 0))) ++q;
  return int64_t(q);
}

// The first pixel column whose centre lies at or right of the edge on the
// row whose centre is at fixed height y.
int64_t CrossingPixel(const Edge& e, int64_t y) {
  __int128 dy = e.bottom.y - e.top.y;
  __int128 num = __int128(e.top.x) * dy + __int128(y - e.top.y) * (e.bottom.x - e.top.x);
  return CeilDiv(num, dy * kFixedOne);
}

std::vector<Edge> CollectEdges(const std::vector<Contour>& contours) {
  std::vector<Edge> edges;
  for (const Contour& contour : contours)
    for (size_t i = 0; i < contour.size(); ++i) {
      FixedPoint a = contour[i], b = contour[(i + 1) % contour.size()];
      if (a.y == b.y) continue;
      if (a.y < b.y)
        edges.push_back(Edge{a, b, 1});
      else
        edges.push_back(Edge{b, a, -1});
    }
  std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) { return p.top.y < q.top.y; });
  return edges;
}

// The first row whose centre is at or below fixed height y.
int64_t FirstRowAtOrBelow(int64_t y) { return CeilDiv(y, kFixedOne); }

}  // namespace

void FillContours(const std::vector<Contour>& contours, FillRule rule, int64_t row_begin, int64_t row_end,
                  const std::function<void(int64_t, int64_t, int64_t)>& emit) {
  std::vector<Edge> edges = CollectEdges(contours);
  if (edges.empty()) return;
  int64_t lowest = edges.front().top.y, highest = lowest;
  for (const Edge& e : edges) highest = std::max(highest, e.bottom.y);
  int64_t first = std::max(row_begin, FirstRowAtOrBelow(lowest));
  int64_t last = std::min(row_end, FirstRowAtOrBelow(highest));
  std::vector<const Edge*> active;
  std::vector<Crossing> crossings;
  size_t next = 0;
  for (int64_t row = first; row < last; ++row) {
    int64_t y = row * kFixedOne;
    // An edge covers the rows whose centres lie in [top, bottom).
    while (next < edges.size() && edges[next].top.y <= y) active.push_back(&edges[next++]);
    std::erase_if(active, [y](const Edge* e) { return e->bottom.y <= y; });
    crossings.clear();
    for (const Edge* e : active) crossings.push_back(Crossing{CrossingPixel(*e, y), e->winding});
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int winding = 0;
    int64_t open = 0, close = 0;  // the span being gathered; empty when equal
    for (size_t k = 0; k + 1 < crossings.size(); ++k) {
      winding += rule == FillRule::EvenOdd ? 1 : crossings[k].winding;
      bool inside = rule == FillRule::EvenOdd ? (winding & 1) != 0 : winding != 0;
      int64_t start = crossings[k].x, end = crossings[k + 1].x;
      if (!inside || start >= end) continue;
      if (open < close && start <= close) {
        close = std::max(close, end);
        continue;
      }
      if (open < close) emit(row, open, close);
      open = start;
      close = end;
    }
    if (open < close) emit(row, open, close);
  }
}

}  // namespace gdi
