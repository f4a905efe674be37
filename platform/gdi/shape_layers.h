// A shape's output gathered by layer before it is written, so that every
// pixel is written once: the pen's pixels win over the brush's, whatever
// order the outline and the interior were produced in. Only the rows of
// the bitmap are kept.
#pragma once

#include <compare>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/gdi/raster.h"

namespace gdi {

class RowSpans {
 public:
  using Span = std::pair<int64_t, int64_t>;

  RowSpans(int64_t row_begin, int64_t row_end);
  void Add(int64_t y, int64_t x0, int64_t x1);
  void AddPixel(int64_t x, int64_t y) { Add(y, x, x + 1); }
  int64_t RowBegin() const { return row_begin_; }
  int64_t RowEnd() const { return row_end_; }
  // Sorted, merged spans of a row; valid until the next Add.
  std::span<const Span> Row(int64_t y);

 private:
  struct Entry {
    int64_t y, x0, x1;
    auto operator<=>(const Entry&) const = default;
  };
  void Settle();

  int64_t row_begin_, row_end_;
  // Every span in one list, so that a shape allocates a few times rather
  // than once for each of its rows.
  std::vector<Entry> added_;
  std::vector<Span> merged_;
  std::vector<size_t> row_starts_;  // merged_ index of each row, and the end
  bool settled_ = false;
};

struct Layer {
  RowSpans* spans;
  uint32_t pixel;
  const BrushPaint* pattern = nullptr;  // a pattern brush paints this in place of the pixel
};

// Writes the layers through the raster; a pixel of an earlier layer hides
// the same pixel of every later one.
void PaintLayers(Raster& raster, const std::vector<Layer>& layers);

}  // namespace gdi
