#include "display/display.h"

#include <algorithm>
#include <cstring>

#include "display/window_proc.h"
#include "display/windows.h"
#include "graphics/font_lookup.h"
#include "graphics/gc.h"
#include "graphics/realise.h"

namespace xdisplay {
namespace {

std::unique_ptr<_XDisplay>& DisplaySlot() {
  static std::unique_ptr<_XDisplay> display;
  return display;
}

constexpr Visual kDefaultVisual{0x21, TrueColor, 0x00FF0000, 0x0000FF00, 0x000000FF, 8, 256};

void RegisterWindowClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"TavrinXWin32";
  // A class left registered by an earlier open is simply reused.
  RegisterClassExW(&windowClass);
}

// The count wraps like the protocol's sequence numbers instead of
// overflowing.
int32_t AdvanceRequestCount(Display& display) {
  display.request_count = int32_t(uint32_t(display.request_count) + 1u);
  return display.request_count;
}

}  // namespace

Display* CurrentDisplay() { return DisplaySlot().get(); }

std::vector<std::unique_ptr<DrawableRecord>>& DrawableTable() {
  static std::vector<std::unique_ptr<DrawableRecord>> table;
  return table;
}

std::map<Font, FontEntry>& FontTable() {
  static std::map<Font, FontEntry> table;
  return table;
}

DrawableRecord* LookupDrawable(XID id) {
  auto& table = DrawableTable();
  if (id < 1 || id > table.size()) return nullptr;
  return table[id - 1].get();
}

XID AddDrawable(std::unique_ptr<DrawableRecord> record) {
  auto& table = DrawableTable();
  table.push_back(std::move(record));
  return XID(table.size());
}

bool CreateBackingStore(DrawableRecord& record, int32_t width, int32_t height) {
  // Checked here as well as by CreateDIBSection: the negated height below
  // must not overflow.
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!bitmap) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc || !SelectObject(dc, bitmap)) {
    if (dc) DeleteDC(dc);
    DeleteObject(bitmap);
    return false;
  }
  record.bitmap = bitmap;
  record.pixels = static_cast<uint32_t*>(bits);
  record.dc = dc;
  record.width = width;
  record.height = height;
  // Nothing of a new bitmap has been shown yet.
  const RECT all{0, 0, width, height};
  SetBoundsRect(dc, &all, DCB_RESET | DCB_ACCUMULATE | DCB_ENABLE);
  return true;
}

void ResizeBackingStore(DrawableRecord& record, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || (width == record.width && height == record.height)) return;
  DrawableRecord scratch;
  if (!CreateBackingStore(scratch, width, height)) return;
  std::fill_n(scratch.pixels, size_t(width) * size_t(height), record.background_pixel);
  int32_t rows = std::min(record.height, height);
  int32_t columns = std::min(record.width, width);
  if (record.pixels) {
    for (int32_t y = 0; y < rows; ++y)
      std::memcpy(scratch.pixels + size_t(y) * width, record.pixels + size_t(y) * record.width,
                  size_t(columns) * sizeof(uint32_t));
  }
  DiscardBackingStore(record);
  record.dc = scratch.dc;
  record.bitmap = scratch.bitmap;
  record.pixels = scratch.pixels;
  record.width = width;
  record.height = height;
}

void MarkChanged(const DrawableRecord& record, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  const RECT rect{LONG(std::clamp<int64_t>(left, 0, record.width)), LONG(std::clamp<int64_t>(top, 0, record.height)),
                  LONG(std::clamp<int64_t>(right, 0, record.width)),
                  LONG(std::clamp<int64_t>(bottom, 0, record.height))};
  if (record.dc && rect.left < rect.right && rect.top < rect.bottom) SetBoundsRect(record.dc, &rect, DCB_ACCUMULATE);
}

namespace {

// The part of the record's bitmap drawn since the last call, cut to it.
RECT TakeChanged(const DrawableRecord& record) {
  RECT changed{};
  if (!record.dc || !(GetBoundsRect(record.dc, &changed, DCB_RESET) & DCB_ACCUMULATE)) return RECT{};
  return RECT{std::max<LONG>(changed.left, 0), std::max<LONG>(changed.top, 0),
              std::min<LONG>(changed.right, record.width), std::min<LONG>(changed.bottom, record.height)};
}

bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Whether any window below `parent` drew since the last call, taking what
// each drew.
bool TakeDescendantsChanged(const DrawableRecord& parent, int depth = 0) {
  bool changed = false;
  for (Window child : parent.window_state.children) {
    const DrawableRecord* record = LookupDrawable(child);
    if (!record || record == &parent || depth > 1000) continue;
    changed |= !Empty(TakeChanged(*record));
    changed |= TakeDescendantsChanged(*record, depth + 1);
  }
  return changed;
}

// A large change reaches the screen in bands of rows, each through a DC
// confined to it, so that the screen may show one band while the next is
// copied.
constexpr int64_t kBandFromPixels = 256 * 1024;
constexpr int32_t kBands = 4;

// GetDCEx takes its region in screen coordinates.
void PresentInBands(const DrawableRecord& record, const RECT& changed) {
  POINT origin{0, 0};
  if (!ClientToScreen(record.window, &origin)) return;
  const int32_t height = changed.bottom - changed.top;
  const int32_t rows = (height + kBands - 1) / kBands;
  for (int32_t top = changed.top; top < changed.bottom; top += rows) {
    const int32_t bottom = std::min(top + rows, int32_t(changed.bottom));
    HRGN band = CreateRectRgn(origin.x + changed.left, origin.y + top, origin.x + changed.right, origin.y + bottom);
    HDC window_dc = band ? GetDCEx(record.window, band, DCX_CACHE | DCX_INTERSECTRGN) : nullptr;
    if (!window_dc) {
      if (band) DeleteObject(band);
      return;
    }
    BitBlt(window_dc, changed.left, top, changed.right - changed.left, bottom - top, record.dc, changed.left, top,
           SRCCOPY);
    ReleaseDC(record.window, window_dc);
  }
}

}  // namespace

void PresentBackingStore(DrawableRecord& record) {
  if (!record.window || !record.dc) return;
  RECT changed = TakeChanged(record);
  // Child windows are drawn over their top-level window whole, whenever any
  // of the family drew.
  const bool family = !record.window_state.children.empty();
  if (family && TakeDescendantsChanged(record)) changed = RECT{0, 0, record.width, record.height};
  if (Empty(changed)) return;
  if (!family && int64_t(changed.right - changed.left) * (changed.bottom - changed.top) >= kBandFromPixels) {
    PresentInBands(record, changed);
    return;
  }
  if (HDC window_dc = GetDC(record.window)) {
    if (family) {
      BitBlt(window_dc, 0, 0, record.width, record.height, record.dc, 0, 0, SRCCOPY);
      PresentChildren(record, window_dc);
    } else {
      BitBlt(window_dc, changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top,
             record.dc, changed.left, changed.top, SRCCOPY);
    }
    ReleaseDC(record.window, window_dc);
  }
}

void DiscardBackingStore(DrawableRecord& record) {
  if (record.dc) DeleteDC(record.dc);
  if (record.bitmap) DeleteObject(record.bitmap);
  record.dc = nullptr;
  record.bitmap = nullptr;
  record.pixels = nullptr;
  record.selection = {};
}

void ShowMappedWindows() {
  for (auto& record : DrawableTable())
    if (record->is_window && record->mapped) PresentBackingStore(*record);
  GdiFlush();
}

}  // namespace xdisplay

using namespace xdisplay;

extern "C" Display* XOpenDisplay(const char*) {
  DisplayLockGuard lock;
  if (Display* open = CurrentDisplay()) return open;
  DisplaySlot() = std::make_unique<_XDisplay>();
  Display* display = CurrentDisplay();
  display->visual = kDefaultVisual;

  auto root = std::make_unique<DrawableRecord>();
  root->depth = 32;
  root->is_root = 1;
  CreateBackingStore(*root, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  AddDrawable(std::move(root));

  RegisterWindowClass();
  display->default_gc = XCreateGC(display, 1, 0, nullptr);
  InitScreen(*display);
  return display;
}

extern "C" int XCloseDisplay(Display*) {
  DisplayLockGuard lock;
  for (auto& record : DrawableTable()) {
    if (record->window) DestroyWindowOnOwner(record->window);
    record->window = nullptr;
    DiscardBackingStore(*record);
  }
  DrawableTable().clear();

  for (auto& [fid, entry] : FontTable()) {
    if (entry.font) DeleteObject(entry.font);
    xgraphics::RetireFontRecord(entry.record);
  }
  FontTable().clear();

  xgraphics::RemoveAllGcs();
  xgraphics::DropAllCachedClipRegions();
  DisplaySlot().reset();
  return 0;
}

extern "C" int XFlush(Display*) {
  DisplayLockGuard lock;
  if (Display* display = CurrentDisplay()) AdvanceRequestCount(*display);
  ShowMappedWindows();
  return 0;
}

// The calling thread's message queue is what the event calls read.
extern "C" int ConnectionNumber(Display*) { return GetMessageQueueDescriptor(); }

extern "C" int XConnectionNumber(Display* display) { return ConnectionNumber(display); }

extern "C" Status XInitThreads(void) { return 1; }

extern "C" void XLockDisplay(Display*) { DisplayLock().lock(); }

extern "C" void XUnlockDisplay(Display*) { DisplayLock().unlock(); }

// Under the lock, since XFlush advances the same count from any thread; a
// display that was closed is not followed.
extern "C" uint32_t XNextRequest(Display* display) {
  DisplayLockGuard lock;
  if (!display || display != CurrentDisplay()) return 0;
  return uint32_t(AdvanceRequestCount(*display));
}

extern "C" Bool XQueryExtension(Display*, const char*, int* major_opcode, int* first_event, int* first_error) {
  if (major_opcode) *major_opcode = 0;
  if (first_event) *first_event = 0;
  if (first_error) *first_error = 0;
  return 0;
}

extern "C" int XFree(void* data) {
  std::free(data);
  return 1;
}
