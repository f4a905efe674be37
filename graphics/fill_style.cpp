#include "graphics/fill_style.h"

#include <algorithm>
#include <array>
#include <vector>

#include "graphics/realise.h"

namespace xgraphics {
namespace {

// The colours a monochrome brush paints: 0 bits take the text colour and 1
// bits the background colour. Stipple bits are stored inverted, so that the
// text colour paints where the stipple is set.
enum class Ink { Foreground, Background, Black, White };

struct Pass {
  int mode;  // the binary raster operation of a shape pass
  Ink set, unset;
};

struct PassList {
  int rop2;  // the GC's own operation
  std::array<Pass, 2> passes;
  int count;
};

// A transparent stipple, for each operation that the GC's function maps
// to: every pass leaves unset pixels alone, as AND with white, OR and XOR
// with black do. A copy clears the set pixels first, then ORs the colour in.
constexpr std::array<PassList, 6> kStipplePasses{{
    {R2_COPYPEN, {{{R2_MASKPEN, Ink::Black, Ink::White}, {R2_MERGEPEN, Ink::Foreground, Ink::Black}}}, 2},
    {R2_XORPEN, {{{R2_XORPEN, Ink::Foreground, Ink::Black}}}, 1},
    {R2_BLACK, {{{R2_MASKPEN, Ink::Black, Ink::White}}}, 1},
    {R2_WHITE, {{{R2_MERGEPEN, Ink::White, Ink::Black}}}, 1},
    {R2_NOT, {{{R2_XORPEN, Ink::White, Ink::Black}}}, 1},
    {R2_NOP, {}, 0},
}};

// FillRect's copy of a transparent stipple, as PatBlt operations: pattern
// AND destination, then pattern OR destination.
constexpr DWORD kPatternAndDestination = 0x00A000C9;
constexpr DWORD kPatternOrDestination = 0x00FA0089;
static_assert(PatternRop2(kPatternAndDestination) == R2_MASKPEN);
static_assert(PatternRop2(kPatternOrDestination) == R2_MERGEPEN);
static_assert(PatternRop2(PATCOPY) == R2_COPYPEN);

// Every operation a GC's function maps to has its passes, once.
constexpr bool EveryOperationOnce() {
  for (int rop2 : {R2_COPYPEN, R2_XORPEN, R2_BLACK, R2_WHITE, R2_NOT, R2_NOP}) {
    int seen = 0;
    for (const PassList& list : kStipplePasses) seen += list.rop2 == rop2;
    if (seen != 1) return false;
  }
  return true;
}
static_assert(EveryOperationOnce());

COLORREF InkColour(Ink ink, const _XGC& gc) {
  switch (ink) {
    case Ink::Foreground: return PixelToColorref(gc.foreground);
    case Ink::Background: return PixelToColorref(gc.background);
    case Ink::Black: return RGB(0, 0, 0);
    case Ink::White: return RGB(255, 255, 255);
  }
  return 0;
}

const xdisplay::DrawableRecord* PatternPixmap(const _XGC& gc) {
  Pixmap pixmap = gc.fill_style == FillTiled ? gc.tile : gc.stipple;
  if (gc.fill_style != FillTiled && gc.fill_style != FillStippled && gc.fill_style != FillOpaqueStippled)
    return nullptr;
  const xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(pixmap);
  if (!record || !record->pixels || !record->bitmap || record->width <= 0 || record->height <= 0) return nullptr;
  return record;
}

// The pattern brush, selected for the passes together with the GC's brush
// origin; the device context gets its own brush, origin and colours back
// when the fill is done, and the brush is deleted.
class PatternBrush {
 public:
  PatternBrush(const DrawBracket& bracket, const _XGC& gc) : dc_(bracket.dc()), gc_(gc) {
    const xdisplay::DrawableRecord* pixmap = PatternPixmap(gc);
    if (!pixmap) return;
    if (gc.fill_style == FillTiled) {
      brush_ = CreatePatternBrush(pixmap->bitmap);
    } else if ((bitmap_ = InvertedPlaneBitmap(*pixmap, 0, 0, pixmap->width, pixmap->height, ~0u))) {
      brush_ = CreatePatternBrush(bitmap_);
    }
    if (!brush_) return;
    // GDI gives the origin to the brush selected after it.
    SetBrushOrgEx(dc_, gc.ts_x_origin, gc.ts_y_origin, &old_origin_);
    old_brush_ = SelectObject(dc_, brush_);
  }
  ~PatternBrush() {
    if (brush_) {
      SelectObject(dc_, old_brush_);
      SetBrushOrgEx(dc_, old_origin_.x, old_origin_.y, nullptr);
      SetTextColor(dc_, PixelToColorref(gc_.foreground));
      SetBkColor(dc_, PixelToColorref(gc_.background));
      DeleteObject(brush_);
    }
    if (bitmap_) DeleteObject(bitmap_);
  }
  PatternBrush(const PatternBrush&) = delete;
  PatternBrush& operator=(const PatternBrush&) = delete;

  HBRUSH brush() const { return brush_; }
  void Inks(Ink set, Ink unset) const {
    SetTextColor(dc_, InkColour(set, gc_));
    SetBkColor(dc_, InkColour(unset, gc_));
  }

 private:
  HDC dc_;
  const _XGC& gc_;
  HBITMAP bitmap_ = nullptr;
  HBRUSH brush_ = nullptr;
  HGDIOBJ old_brush_ = nullptr;
  POINT old_origin_{0, 0};
};

const PassList& StipplePassesFor(int rop2) {
  for (const PassList& list : kStipplePasses)
    if (list.rop2 == rop2) return list;
  return kStipplePasses[0];
}

}  // namespace

HBITMAP InvertedPlaneBitmap(const xdisplay::DrawableRecord& source, int32_t left, int32_t top, int32_t width,
                            int32_t height, uint32_t plane) {
  size_t row_bytes = (size_t(width) + 15) / 16 * 2;
  std::vector<BYTE> bits(row_bytes * size_t(height), 0);
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* row = source.pixels + size_t(top + y) * size_t(source.width) + size_t(left);
    for (int32_t x = 0; x < width; ++x)
      if ((row[x] & plane) == 0) bits[size_t(y) * row_bytes + size_t(x) / 8] |= BYTE(0x80u >> (x % 8));
  }
  return CreateBitmap(width, height, 1, 1, bits.data());
}

bool FillsWithPattern(const _XGC& gc) { return PatternPixmap(gc) != nullptr; }

void FillRectWithPattern(const DrawBracket& bracket, const _XGC& gc, const RECT& rect) {
  PatternBrush pattern(bracket, gc);
  if (!pattern.brush()) return;
  HDC dc = bracket.dc();
  if (gc.fill_style != FillStippled) {
    pattern.Inks(Ink::Foreground, Ink::Background);
    FillRect(dc, &rect, pattern.brush());
    return;
  }
  // No bitmap has pixels left of or above 0, and the brush origin, not the
  // rectangle, places the pattern: starting at 0 keeps the extent an int.
  LONG left = std::max<LONG>(rect.left, 0), top = std::max<LONG>(rect.top, 0);
  if (rect.right <= left || rect.bottom <= top) return;
  int width = rect.right - left, height = rect.bottom - top;
  pattern.Inks(Ink::Black, Ink::White);
  PatBlt(dc, left, top, width, height, kPatternAndDestination);
  pattern.Inks(Ink::Foreground, Ink::Black);
  PatBlt(dc, left, top, width, height, kPatternOrDestination);
}

void FillShapeWithPattern(const DrawBracket& bracket, const _XGC& gc, const std::function<void(HDC)>& shape) {
  PatternBrush pattern(bracket, gc);
  if (!pattern.brush()) return;
  HDC dc = bracket.dc();
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
  if (gc.fill_style != FillStippled) {
    pattern.Inks(Ink::Foreground, Ink::Background);
    shape(dc);
  } else {
    const PassList& list = StipplePassesFor(RasterOpFor(gc.function));
    int mode = SetROP2(dc, R2_COPYPEN);
    for (int k = 0; k < list.count; ++k) {
      SetROP2(dc, list.passes[size_t(k)].mode);
      pattern.Inks(list.passes[size_t(k)].set, list.passes[size_t(k)].unset);
      shape(dc);
    }
    SetROP2(dc, mode);
  }
  SelectObject(dc, old_pen);
}

}  // namespace xgraphics
