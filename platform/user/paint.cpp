// Painting: update regions, validation, WM_PAINT sent by UpdateWindow, and
// the paint DC of BeginPaint clipped to what needed painting.
#include <algorithm>
#include <cstdint>

#include "platform/gdi/gdi32.h"
#include "platform/kernel/kernel32.h"
#include "platform/screen/screen.h"
#include "platform/user/user_state.h"

namespace user {
namespace {

RECT ClientBox(const WindowRecord& record) { return RECT{0, 0, record.ClientWidth(), record.ClientHeight()}; }

void Invalidate(WindowRecord& record, const RECT* rect, bool erase) {
  RECT area = rect ? *rect : ClientBox(record);
  UpdateRegion added;
  added.Add(area);
  added.Intersect(ClientBox(record));
  if (added.Empty()) return;
  for (const RECT& r : added.Rects()) record.update.Add(r);
  if (erase) record.erase_pending = true;
  record.queue->Wake();
}

// Restricts a DC to the given rectangles (an empty list clips everything away).
void ClipTo(HDC hdc, const std::vector<RECT>& rects) {
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  for (const RECT& r : rects) {
    HRGN piece = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    CombineRgn(clip, clip, piece, RGN_OR);
    DeleteObject(piece);
  }
  SelectClipRgn(hdc, clip);
  DeleteObject(clip);
}

}  // namespace
}  // namespace user

using namespace user;

extern "C" BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  auto lock = Lock();
  if (!hwnd) {
    // No window: every window is invalidated whole.
    for (HWND each : State().z_order)
      if (WindowRecord* record = FindWindowRecord(each)) Invalidate(*record, nullptr, erase);
    return TRUE;
  }
  WindowRecord* record = CheckWindow(hwnd);
  if (!record) return FALSE;
  Invalidate(*record, rect, erase);
  return TRUE;
}

extern "C" BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  auto lock = Lock();
  WindowRecord* record = CheckWindow(hwnd);
  if (!record) return FALSE;
  if (rect)
    record->update.Subtract(*rect);
  else
    record->update.Clear();
  if (record->update.Empty()) record->erase_pending = false;
  return TRUE;
}

extern "C" BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  bool send_erase;
  {
    auto lock = Lock();
    WindowRecord* record = CheckWindow(hwnd);
    if (!record) return FALSE;
    send_erase = erase && record->erase_pending && !record->update.Empty();
  }
  if (send_erase) {
    HDC dc = GetDC(hwnd);
    bool erased = dc && SendToWindow(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (dc) ReleaseDC(hwnd, dc);
    auto lock = Lock();
    if (WindowRecord* record = FindWindowRecord(hwnd); record && erased) record->erase_pending = false;
  }
  auto lock = Lock();
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return FALSE;
  if (rect) *rect = record->update.Bounds();
  return !record->update.Empty();
}

extern "C" BOOL UpdateWindow(HWND hwnd) {
  bool due;
  {
    auto lock = Lock();
    WindowRecord* record = CheckWindow(hwnd);
    if (!record) return FALSE;
    due = record->visible && !record->minimized && !record->update.Empty();
  }
  // Sent straight to the procedure, past the queue.
  if (due) SendToWindow(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}

extern "C" HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  if (!paint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HDC hdc;
  bool erase;
  std::vector<RECT> rects;
  RECT bounds;
  screen::CurrentScreen().SurfaceWillChange(hwnd, RECT{0, 0, INT32_MAX, INT32_MAX});
  {
    auto lock = Lock();
    WindowRecord* record = CheckWindow(hwnd);
    if (!record) return nullptr;
    record->update.Intersect(ClientBox(*record));
    rects = record->update.Rects();
    bounds = record->update.Bounds();
    erase = record->erase_pending;
    // Validated now: what is invalidated while painting asks for another WM_PAINT.
    record->update.Clear();
    record->erase_pending = false;
    hdc = OpenWindowDc(*record);
  }
  if (!hdc) return nullptr;
  ClipTo(hdc, rects);
  bool erased = erase && SendToWindow(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
  *paint = PAINTSTRUCT{};
  paint->hdc = hdc;
  paint->fErase = erase && !erased;
  paint->rcPaint = bounds;
  return hdc;
}

extern "C" BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || !CloseWindowDc(*record, paint->hdc)) return FALSE;
  }
  NotifyPixelsChanged(hwnd, paint->rcPaint);
  return TRUE;
}
