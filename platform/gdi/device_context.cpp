#include "platform/gdi/device_context.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/region.h"
#include "platform/kernel/kernel32.h"
#include "platform/screen/screen.h"

namespace gdi {

DeviceContext::DeviceContext()
    : pen(static_cast<HPEN>(GetStockObject(BLACK_PEN))),
      brush(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))),
      font(static_cast<HFONT>(GetStockObject(SYSTEM_FONT))) {}

DeviceContext::~DeviceContext() = default;

DeviceContext* FindDc(HDC hdc) { return Find<DeviceContext>(hdc); }

DeviceContext* FindDcOrFail(HDC hdc) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) SetLastError(ERROR_INVALID_HANDLE);
  return dc;
}

namespace {

void Hold(HGDIOBJ object) {
  if (GdiObjectBody* body = FindAnyObject(object)) ++body->selection_count;
}

void Drop(HGDIOBJ object) {
  if (GdiObjectBody* body = FindAnyObject(object)) --body->selection_count;
}

HDC AddDc(std::unique_ptr<DeviceContext> dc) {
  Hold(dc->pen);
  Hold(dc->brush);
  Hold(dc->font);
  if (dc->bitmap) Hold(dc->bitmap);
  return static_cast<HDC>(AddObject(GdiKind::DeviceContext, std::move(dc)));
}

HGDIOBJ SelectBitmap(DeviceContext& dc, HBITMAP handle) {
  BitmapObject* bitmap = Find<BitmapObject>(handle);
  if (!dc.is_memory || !bitmap) return nullptr;
  if (dc.bitmap == handle) return handle;
  // A bitmap lives in at most one device context at a time; the stock
  // bitmap is shared by every new one.
  if (bitmap->selected_into && handle != StockBitmap()) return nullptr;
  HBITMAP previous = dc.bitmap;
  if (BitmapObject* old = Find<BitmapObject>(previous)) old->selected_into = nullptr;
  Drop(previous);
  bitmap->selected_into = handle == StockBitmap() ? nullptr : dc.self;
  Hold(handle);
  dc.bitmap = handle;
  dc.surface = bitmap->surface;
  return previous;
}

// `body` is the record of `handle`, already looked up by the caller.
template <class Handle>
HGDIOBJ SwapSelected(Handle& slot, HGDIOBJ handle, GdiObjectBody& body) {
  Handle previous = slot;
  if (previous == handle) return previous;
  Drop(previous);
  ++body.selection_count;
  slot = static_cast<Handle>(handle);
  return previous;
}

}  // namespace

HDC CreateSurfaceDc(const PixelSurface& surface, HWND window) {
  std::lock_guard lock(GdiMutex());
  auto dc = std::make_unique<DeviceContext>();
  dc->is_memory = false;
  dc->surface = surface;
  dc->window = window;
  DeviceContext* record = dc.get();
  HDC handle = AddDc(std::move(dc));
  if (handle) record->self = handle;
  return handle;
}

void DestroyDc(HDC hdc) { DeleteDC(hdc); }

DrawnBox TakeDrawn(HDC hdc) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return DrawnBox{};
  DrawnBox drawn = std::exchange(dc->drawn, DrawnBox{});
  // Drawing never reaches past a confined DC's region, whatever box a
  // primitive noted before its clip.
  if (dc->confined && !drawn.Empty()) {
    const RECT limit = dc->confined->Bounds();
    drawn = DrawnBox{std::max<int32_t>(drawn.left, limit.left), std::max<int32_t>(drawn.top, limit.top),
                     std::min<int32_t>(drawn.right, limit.right), std::min<int32_t>(drawn.bottom, limit.bottom)};
    if (drawn.Empty()) return DrawnBox{};
  }
  return drawn;
}

}  // namespace gdi

using namespace gdi;

extern "C" HDC CreateCompatibleDC(HDC) {
  std::lock_guard lock(GdiMutex());
  auto dc = std::make_unique<DeviceContext>();
  HBITMAP stock = StockBitmap();
  dc->bitmap = stock;
  dc->surface = Find<BitmapObject>(stock)->surface;
  DeviceContext* record = dc.get();
  HDC handle = AddDc(std::move(dc));
  if (handle) record->self = handle;
  return handle;
}

extern "C" BOOL DeleteDC(HDC hdc) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return FALSE;
  // Objects selected into the DC are not deleted, only released.
  if (BitmapObject* bitmap = Find<BitmapObject>(dc->bitmap); bitmap && bitmap->selected_into == hdc)
    bitmap->selected_into = nullptr;
  Drop(dc->bitmap);
  Drop(dc->pen);
  Drop(dc->brush);
  Drop(dc->font);
  RemoveObject(hdc);
  return TRUE;
}

extern "C" HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  std::lock_guard lock(GdiMutex());
  GdiObjectBody* body = FindAnyObject(object);
  if (!body) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const GdiKind kind = KindOf(object);
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return kind == GdiKind::Region ? HGDI_ERROR : nullptr;
  switch (kind) {
    case GdiKind::Bitmap:
      return SelectBitmap(*dc, static_cast<HBITMAP>(object));
    case GdiKind::Pen:
      return SwapSelected(dc->pen, object, *body);
    case GdiKind::Brush:
      return SwapSelected(dc->brush, object, *body);
    case GdiKind::Font:
      return SwapSelected(dc->font, object, *body);
    case GdiKind::Region: {
      int complexity = SelectClipRgn(hdc, static_cast<HRGN>(object));
      return complexity == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(intptr_t(complexity));
    }
    default:
      return nullptr;
  }
}

extern "C" BOOL DeleteObject(HGDIOBJ object) {
  std::lock_guard lock(GdiMutex());
  GdiKind kind;
  if (!FindKind(object, &kind) || kind == GdiKind::DeviceContext) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (IsStockObject(object)) return TRUE;
  // The documented rule: an object still selected into a DC stays alive.
  if (FindObject(object, kind)->selection_count > 0) return FALSE;
  return RemoveObject(object) ? TRUE : FALSE;
}

// Drawing is never batched here; what waits is the screen's connection.
extern "C" BOOL GdiFlush(void) {
  screen::CurrentScreen().Flush();
  return TRUE;
}
