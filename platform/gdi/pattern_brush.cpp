// Pattern brushes: CreatePatternBrush copies a bitmap into the brush, the
// device context's brush origin says where the pattern's top-left pixel
// lands, and PatBlt paints a block with the brush through any ternary
// raster operation that reads no source.
#include "platform/gdi/bitmap.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pen_brush.h"
#include "platform/gdi/raster.h"
#include "platform/kernel/kernel32.h"

namespace gdi {

bool ResolveBrush(HBRUSH handle, const DeviceContext& dc, BrushPaint* paint) {
  *paint = BrushPaint{};
  if (BrushPixel(handle, &paint->pixel)) return true;
  BrushObject* brush = Find<BrushObject>(handle);
  if (!brush || !brush->pattern) return false;
  paint->pattern = brush->pattern.get();
  paint->zero_pixel = ColorrefToPixel(dc.text_color);
  paint->one_pixel = ColorrefToPixel(dc.bk_color);
  paint->origin_x = dc.brush_origin.x;
  paint->origin_y = dc.brush_origin.y;
  const BrushPattern& pattern = *paint->pattern;
  int32_t repeats = (BrushPaint::kMinimumRowWidth + pattern.width - 1) / pattern.width;
  paint->row_width = pattern.width * repeats;
  if (repeats == 1 && !pattern.monochrome) return true;
  paint->rows.reserve(size_t(paint->row_width) * size_t(pattern.height));
  for (int32_t y = 0; y < pattern.height; ++y)
    for (int32_t k = 0; k < repeats; ++k)
      for (int32_t x = 0; x < pattern.width; ++x) paint->rows.push_back(paint->At(x + paint->origin_x, y + paint->origin_y));
  return true;
}

namespace {

std::shared_ptr<BrushPattern> CopyPattern(const BitmapObject& bitmap) {
  auto pattern = std::make_shared<BrushPattern>();
  const PixelSurface& surface = bitmap.surface;
  pattern->width = surface.width;
  pattern->height = surface.height;
  pattern->monochrome = bitmap.monochrome;
  pattern->words.reserve(size_t(surface.width) * size_t(surface.height));
  for (int32_t y = 0; y < surface.height; ++y) {
    const uint32_t* row = surface.Row(y);
    for (int32_t x = 0; x < surface.width; ++x)
      pattern->words.push_back(bitmap.monochrome ? (row[x] & kColorBits ? 1u : 0u) : row[x] & kColorBits);
  }
  return pattern;
}

// A ternary operation that reads no source is a binary one of pattern and
// destination: its bits for source 0 and source 1 agree, and the four that
// remain, (pattern << 1 | destination), are the binary mode's table.
bool PatternMode(DWORD rop, int* mode) {
  uint32_t code = (rop >> 16) & 0xFFu;
  if (((code >> 2) & 0x33u) != (code & 0x33u)) return false;
  uint32_t table = (code & 1u) | (code >> 1 & 1u) << 1 | (code >> 4 & 1u) << 2 | (code >> 5 & 1u) << 3;
  *mode = int(table) + 1;
  return true;
}

}  // namespace

void PaintPatternBlock(DeviceContext& dc, int64_t left, int64_t top, int64_t right, int64_t bottom, int mode,
                       const BrushPaint& paint) {
  Raster raster(dc, mode);
  if (!raster.Usable()) return;
  top = std::max<int64_t>(top, 0);
  bottom = std::min<int64_t>(bottom, raster.Height());
  for (int64_t y = top; y < bottom; ++y) raster.BrushSpan(y, left, right, paint);
}

}  // namespace gdi

using namespace gdi;

extern "C" HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  std::shared_ptr<BrushPattern> pattern;
  {
    std::lock_guard lock(GdiMutex());
    BitmapObject* source = Find<BitmapObject>(bitmap);
    if (!source || !source->surface.origin) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    pattern = CopyPattern(*source);
  }
  auto brush = std::make_unique<BrushObject>();
  brush->style = BS_PATTERN;
  brush->pattern = std::move(pattern);
  HBRUSH handle = static_cast<HBRUSH>(AddObject(GdiKind::Brush, std::move(brush)));
  if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return handle;
}

extern "C" BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->brush_origin;
  dc->brush_origin = POINT{x, y};
  return TRUE;
}

extern "C" BOOL GetBrushOrgEx(HDC hdc, LPPOINT origin) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc || !origin) return FALSE;
  *origin = dc->brush_origin;
  return TRUE;
}

extern "C" BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  int mode = 0;
  if (!dc) return FALSE;
  if (!PatternMode(rop, &mode)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A negative extent runs left or up from the given corner.
  int64_t left = x, top = y, right = int64_t(x) + width, bottom = int64_t(y) + height;
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  BrushPaint paint;
  // The null brush paints nothing; operations that read no pattern still run.
  bool reads_pattern = ((mode - 1) & 3) != ((mode - 1) >> 2);
  if (!ResolveBrush(dc->brush, *dc, &paint) && reads_pattern) return TRUE;
  PaintPatternBlock(*dc, left, top, right, bottom, mode, paint);
  return TRUE;
}
