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

struct PatBltOp {
  int rop2;
  DWORD rop3;
};

// The PatBlt operations, which read no source: pattern AND destination and
// pattern OR destination have no names of their own.
constexpr std::array<PatBltOp, 8> kPatBltOps{{
    {R2_COPYPEN, PATCOPY},
    {R2_XORPEN, PATINVERT},
    {R2_NOT, DSTINVERT},
    {R2_BLACK, BLACKNESS},
    {R2_WHITE, WHITENESS},
    {R2_NOP, 0x00AA0029},
    {R2_MASKPEN, 0x00A000C9},
    {R2_MERGEPEN, 0x00FA0089},
}};

// The binary operation that a ternary one reading no source performs on
// pattern and destination: the operation's bits for source 0,
// (pattern << 2 | destination), are the binary table (pattern << 1 |
// destination).
constexpr int PatternRop2(DWORD rop3) {
  uint32_t code = (rop3 >> 16) & 0xFFu;
  return int((code & 1u) | (code >> 1 & 1u) << 1 | (code >> 4 & 1u) << 2 | (code >> 5 & 1u) << 3) + 1;
}

constexpr const PatBltOp* FindPatBltOp(int rop2) {
  for (const PatBltOp& op : kPatBltOps)
    if (op.rop2 == rop2) return &op;
  return nullptr;
}

constexpr bool EachOpDoesItsMode() {
  for (const PatBltOp& op : kPatBltOps)
    if (PatternRop2(op.rop3) != op.rop2 || FindPatBltOp(op.rop2) != &op) return false;
  return true;
}
static_assert(EachOpDoesItsMode());

// Every operation a GC's function maps to has its passes, once, and a
// PatBlt operation, as has every pass.
constexpr bool EveryOperationOnce() {
  for (int rop2 : {R2_COPYPEN, R2_XORPEN, R2_BLACK, R2_WHITE, R2_NOT, R2_NOP}) {
    int seen = 0;
    for (const PassList& list : kStipplePasses) seen += list.rop2 == rop2;
    if (seen != 1 || !FindPatBltOp(rop2)) return false;
  }
  for (const PassList& list : kStipplePasses)
    for (int k = 0; k < list.count; ++k)
      if (!FindPatBltOp(list.passes[size_t(k)].mode)) return false;
  return true;
}
static_assert(EveryOperationOnce());

const PassList& StipplePassesFor(int rop2) {
  for (const PassList& list : kStipplePasses)
    if (list.rop2 == rop2) return list;
  return kStipplePasses[0];
}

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

// The pattern brush selected for one fill, from the GC's brush origin. The
// passes change the text and background colours, which are the GC's again
// when the fill is done.
class PatternInks {
 public:
  PatternInks(HDC dc, HBRUSH brush, const _XGC& gc)
      : dc_(dc), gc_(gc), selected_(dc, brush, gc.ts_x_origin, gc.ts_y_origin) {}
  ~PatternInks() {
    SetTextColor(dc_, PixelToColorref(gc_.foreground));
    SetBkColor(dc_, PixelToColorref(gc_.background));
  }
  PatternInks(const PatternInks&) = delete;
  PatternInks& operator=(const PatternInks&) = delete;

  void Use(Ink set, Ink unset) const {
    SetTextColor(dc_, InkColour(set, gc_));
    SetBkColor(dc_, InkColour(unset, gc_));
  }

 private:
  HDC dc_;
  const _XGC& gc_;
  SelectedPatternBrush selected_;
};

}  // namespace

// GDI gives the origin to the brush selected after it.
SelectedPatternBrush::SelectedPatternBrush(HDC dc, HBRUSH brush, int x, int y) : dc_(dc) {
  SetBrushOrgEx(dc_, x, y, &old_origin_);
  old_brush_ = SelectObject(dc_, brush);
}

SelectedPatternBrush::~SelectedPatternBrush() {
  SelectObject(dc_, old_brush_);
  SetBrushOrgEx(dc_, old_origin_.x, old_origin_.y, nullptr);
}

FillPattern::FillPattern(const _XGC& gc) : gc_(gc) {
  const xdisplay::DrawableRecord* pixmap = PatternPixmap(gc);
  if (!pixmap) return;
  applies_ = true;
  if (gc.fill_style == FillTiled) {
    brush_ = CreatePatternBrush(pixmap->bitmap);
  } else if ((bitmap_ = InvertedPlaneBitmap(*pixmap, 0, 0, pixmap->width, pixmap->height, ~0u))) {
    brush_ = CreatePatternBrush(bitmap_);
  }
}

FillPattern::~FillPattern() {
  if (brush_) DeleteObject(brush_);
  if (bitmap_) DeleteObject(bitmap_);
}

void FillPattern::FillRectangle(const DrawBracket& bracket, const RECT& rect) const {
  if (!brush_) return;
  HDC dc = bracket.dc();
  PatternInks inks(dc, brush_, gc_);
  if (gc_.fill_style != FillStippled) {
    inks.Use(Ink::Foreground, Ink::Background);
    FillRect(dc, &rect, brush_);
    return;
  }
  // No bitmap has pixels left of or above 0, and the brush origin, not the
  // rectangle, places the pattern: starting at 0 keeps the extent an int.
  LONG left = std::max<LONG>(rect.left, 0), top = std::max<LONG>(rect.top, 0);
  if (rect.right <= left || rect.bottom <= top) return;
  int width = rect.right - left, height = rect.bottom - top;
  // FillRect copies whatever the GC's function is.
  const PassList& list = StipplePassesFor(R2_COPYPEN);
  for (int k = 0; k < list.count; ++k) {
    const Pass& pass = list.passes[size_t(k)];
    inks.Use(pass.set, pass.unset);
    PatBlt(dc, left, top, width, height, PatBltOperation(pass.mode));
  }
}

void FillPattern::FillShape(const DrawBracket& bracket, const std::function<void(HDC)>& shape) const {
  if (!brush_) return;
  HDC dc = bracket.dc();
  PatternInks inks(dc, brush_, gc_);
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
  if (gc_.fill_style != FillStippled) {
    inks.Use(Ink::Foreground, Ink::Background);
    shape(dc);
  } else {
    const PassList& list = StipplePassesFor(RasterOpFor(gc_.function));
    int mode = SetROP2(dc, R2_COPYPEN);
    for (int k = 0; k < list.count; ++k) {
      SetROP2(dc, list.passes[size_t(k)].mode);
      inks.Use(list.passes[size_t(k)].set, list.passes[size_t(k)].unset);
      shape(dc);
    }
    SetROP2(dc, mode);
  }
  SelectObject(dc, old_pen);
}

DWORD PatBltOperation(int rop2) {
  const PatBltOp* op = FindPatBltOp(rop2);
  return op ? op->rop3 : PATCOPY;
}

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

}  // namespace xgraphics
