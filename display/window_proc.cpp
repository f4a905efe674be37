// The window procedure: one small handler per message. Window messages of
// the backing store (size, paint) need the window's record; input and close
// messages become events whether or not the window has one.
#include "display/window_proc.h"

#include <algorithm>

#include "display/display.h"
#include "display/events.h"
#include "display/window_proc_input.h"
#include "display/properties.h"
#include "display/windows.h"
#include "X11/Xutil.h"

namespace xdisplay {
namespace {

void OnSize(DrawableRecord* record, Window xid, LPARAM lParam) {
  int32_t width = LOWORD(lParam);
  int32_t height = HIWORD(lParam);
  // A minimise reports 0 x 0 and leaves the backing store as it is.
  if (!record || width == 0 || height == 0) return;
  if (width == record->width && height == record->height) return;
  ResizeBackingStore(*record, width, height);
  if (!(record->event_mask & StructureNotifyMask)) return;
  XEvent event = ConfigureEvent(xid, 0, 0, width, height, 0, False);
  event.xconfigure.event = xid;
  QueueEvent(event);
}

// The frame's new place, with the client size it has now (a WM_SIZE may
// follow with the new size). The place is remembered, so that a show, which
// repeats WM_MOVE, reports nothing.
void OnMove(HWND hwnd, DrawableRecord* record, Window xid) {
  RECT frame{}, client{};
  // A minimised window is parked off the screen on Windows; its place is
  // the one it comes back to.
  if (!record || IsIconic(hwnd) || !GetWindowRect(hwnd, &frame) || !GetClientRect(hwnd, &client)) return;
  WindowState& state = record->window_state;
  if (frame.left == state.x && frame.top == state.y) return;
  state.x = frame.left;
  state.y = frame.top;
  if (client.right == 0 || client.bottom == 0) return;
  QueueStructureEvent(xid, ConfigureEvent(xid, frame.left, frame.top, client.right, client.bottom, 0,
                                          state.override_redirect));
}

void OnPaint(HWND hwnd, DrawableRecord* record, Window xid) {
  PAINTSTRUCT paint{};
  HDC paint_dc = BeginPaint(hwnd, &paint);
  if (record && record->dc && paint_dc) {
    BitBlt(paint_dc, 0, 0, record->width, record->height, record->dc, 0, 0, SRCCOPY);
    PresentChildren(*record, paint_dc);
  }
  EndPaint(hwnd, &paint);
  if (!record) return;
  if (record->event_mask & ExposureMask)
    QueueExpose(xid, paint.rcPaint.left, paint.rcPaint.top, std::max<LONG>(0, paint.rcPaint.right - paint.rcPaint.left),
                std::max<LONG>(0, paint.rcPaint.bottom - paint.rcPaint.top));
  QueueChildExposes(xid, paint.rcPaint);
}

// The size hints bound what the frame allows: their minimum (or base) and
// maximum client sizes, grown by the frame. Without hints the defaults stay.
void OnGetMinMaxInfo(HWND hwnd, DrawableRecord* record, LPARAM lParam) {
  auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
  auto hints = record && info ? NormalHints(*record) : std::nullopt;
  if (!hints) return;
  const std::array<uint32_t, 18>& words = *hints;
  uint32_t flags = words[0];
  DWORD style = DWORD(GetWindowLongPtrW(hwnd, GWL_STYLE));
  auto outer = [style](uint32_t width, uint32_t height) {
    SIZE size = OuterWindowSize(style, int32_t(std::clamp<uint32_t>(width, 1, 32767)),
                                int32_t(std::clamp<uint32_t>(height, 1, 32767)));
    return POINT{size.cx, size.cy};
  };
  if (flags & PMinSize)
    info->ptMinTrackSize = outer(words[5], words[6]);
  else if (flags & PBaseSize)
    info->ptMinTrackSize = outer(words[15], words[16]);
  if ((flags & PMaxSize) && int32_t(words[7]) > 0 && int32_t(words[8]) > 0) {
    info->ptMaxTrackSize = outer(words[7], words[8]);
    info->ptMaxSize.x = std::min(info->ptMaxSize.x, info->ptMaxTrackSize.x);
    info->ptMaxSize.y = std::min(info->ptMaxSize.y, info->ptMaxTrackSize.y);
  }
}

// Over the client area, the cursor of the window under the pointer.
bool OnSetCursor(HWND hwnd, DrawableRecord* record, Window xid, LPARAM lParam) {
  POINT point{};
  if (!record || LOWORD(lParam) != HTCLIENT || !GetCursorPos(&point) || !ScreenToClient(hwnd, &point)) return false;
  HCURSOR cursor = WindowCursor(ChildAt(xid, point));
  if (!cursor) return false;
  SetCursor(cursor);
  return true;
}

// The close box asks; it never destroys the window.
void OnClose(DrawableRecord* record, Window xid) {
  Atom protocol = record ? record->wm_protocol : None;
  if (protocol == None) protocol = XInternAtom(CurrentDisplay(), "WM_DELETE_WINDOW", False);
  Atom message_type = XInternAtom(CurrentDisplay(), "WM_PROTOCOLS", False);
  QueueCloseRequest(xid, message_type, protocol, GetTickCount());
}

}  // namespace

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Held already when a library call runs this; taken when the thread was
  // waiting for messages, so that it never races another thread's calls.
  DisplayLockGuard lock;
  // Zero while CreateWindowExW still runs: the XID is stored afterwards.
  Window xid = WindowOfHandle(hwnd);
  DrawableRecord* record = LookupDrawable(xid);
  switch (message) {
    case WM_DESTROY:
      ForgetWindowWork(hwnd);
      ForgetWindowPointerState(xid);
      ReleaseMirroredProperties(hwnd);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      OnFocusChange(xid, message == WM_SETFOCUS);
      return 0;
    case WM_MOUSELEAVE:
      OnPointerLeft(hwnd, xid);
      return 0;
    case WM_SHOWWINDOW:
      OnShowWindow(xid, wParam != 0);
      return 0;
    case kRunWindowWorkMessage:
      RunWindowWork(hwnd);
      return 0;
    case WM_SIZE:
      OnSize(record, xid, lParam);
      OnSizeVisibility(xid, wParam);
      return 0;
    case WM_MOVE:
      OnMove(hwnd, record, xid);
      return 0;
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(hwnd, record, lParam);
      return 0;
    case WM_SETCURSOR:
      if (OnSetCursor(hwnd, record, xid, lParam)) return TRUE;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_PAINT:
      OnPaint(hwnd, record, xid);
      return 0;
    case WM_CLOSE:
      OnClose(record, xid);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return OnKey(hwnd, xid, message, wParam, lParam);
    case WM_MOUSEMOVE:
      OnMouseMove(hwnd, xid, lParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
      OnButtonDown(hwnd, xid, message, lParam);
      return 0;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
      OnButtonUp(hwnd, xid, message, wParam, lParam);
      return 0;
    case WM_MOUSEWHEEL:
      OnMouseWheel(hwnd, xid, wParam, lParam);
      return 0;
    default:
      // Double clicks, WM_CHAR and everything else get the default handling.
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace xdisplay
