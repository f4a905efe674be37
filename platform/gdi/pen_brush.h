// Pen and brush records, and what a pen draws like.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/gdi/gdi32.h"

namespace gdi {

struct PenObject : GdiObjectBody {
  static constexpr GdiKind kKind = GdiKind::Pen;
  DWORD style = PS_SOLID;  // style, end cap, join and type bits
  int width = 1;
  COLORREF color = 0;
  // Made by ExtCreatePen: the background mode never fills its gaps.
  bool extended = false;
  std::vector<DWORD> user_dashes;  // PS_USERSTYLE lengths
};

// A pattern brush's own copy of its bitmap, taken when the brush was made,
// so that the bitmap may change or go without touching the brush. A
// monochrome pattern holds bits (0 or 1), which take the colours of the
// device context that draws with it; a colour pattern holds pixel words.
struct BrushPattern {
  int32_t width = 0;
  int32_t height = 0;
  bool monochrome = false;
  std::vector<uint32_t> words;  // row by row, top row first
};

struct BrushObject : GdiObjectBody {
  static constexpr GdiKind kKind = GdiKind::Brush;
  UINT style = BS_SOLID;
  COLORREF color = 0;
  std::shared_ptr<const BrushPattern> pattern;  // BS_PATTERN
};

enum class PenKind { Null, Cosmetic, Geometric };

// A pen as the line and shape code draws it.
struct PenShape {
  PenKind kind = PenKind::Null;
  int width = 1;  // geometric pens only
  DWORD cap = PS_ENDCAP_ROUND;
  DWORD join = PS_JOIN_ROUND;
  bool inside_frame = false;
  // Alternating on and off lengths, starting with on; empty for solid pens.
  // In pixels along the line for cosmetic pens, in width units already
  // multiplied out for geometric ones.
  std::vector<int> dashes;
  // Cosmetic CreatePen pens in OPAQUE mode paint their gaps in the
  // background colour.
  bool fills_gaps = false;
  uint32_t pixel = 0;
};

// The pen selected into a DC, seen with that DC's background mode. A handle
// that names no pen draws nothing.
PenShape DescribePen(HPEN pen, int bk_mode);

// The brush's pixel, or false for the null brush and handles that name no
// brush. FillRect also takes the system colour indices (COLOR_WINDOW + 1 ...).
bool BrushPixel(HBRUSH brush, uint32_t* pixel);

// What a brush paints, resolved for one device context: one pixel word, or a
// pattern laid from the DC's brush origin, a monochrome one painting 0 bits
// in the text colour and 1 bits in the background colour.
struct BrushPaint {
  uint32_t pixel = 0;
  const BrushPattern* pattern = nullptr;  // null for a solid brush
  uint32_t zero_pixel = 0, one_pixel = 0;
  int64_t origin_x = 0, origin_y = 0;
  // The pattern's words as drawn, a monochrome one in its two colours, each
  // row repeated to at least kMinimumRowWidth words, so that a span copies
  // long runs: the word for column c of a row is at c mod row_width, as at
  // c mod width.
  static constexpr int32_t kMinimumRowWidth = 64;
  // A colour pattern that is wide enough is drawn from its own words.
  std::vector<uint32_t> rows;
  int32_t row_width = 0;
  const uint32_t* Rows() const { return rows.empty() ? pattern->words.data() : rows.data(); }

  // The word the pattern gives the device pixel (x, y).
  uint32_t At(int64_t x, int64_t y) const {
    int64_t px = (x - origin_x) % pattern->width, py = (y - origin_y) % pattern->height;
    if (px < 0) px += pattern->width;
    if (py < 0) py += pattern->height;
    uint32_t word = pattern->words[size_t(py) * size_t(pattern->width) + size_t(px)];
    if (!pattern->monochrome) return word;
    return word ? one_pixel : zero_pixel;
  }
};

struct DeviceContext;
// False for the null brush and handles that name no brush. The record the
// paint points into stays valid while the GDI lock is held.
bool ResolveBrush(HBRUSH brush, const DeviceContext& dc, BrushPaint* paint);
// Paints the block (right and bottom exclusive) with the paint through the
// binary raster operation `mode`, clipped as every drawing is.
void PaintPatternBlock(DeviceContext& dc, int64_t left, int64_t top, int64_t right, int64_t bottom, int mode,
                       const BrushPaint& paint);

}  // namespace gdi
