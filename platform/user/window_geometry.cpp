// Window geometry. The frame is fixed, as at 96 DPI on Windows 10 but with no
// invisible borders:
//   resizable (WS_THICKFRAME): 8 pixels each side (size frame 4 + padded border 4)
//   fixed dialog frame (WS_DLGFRAME): 3 each side
//   thin border (WS_BORDER alone): 1 each side
//   caption (WS_CAPTION): 23 more at the top
//   menu: 20 more at the top
// so WS_OVERLAPPEDWINDOW grows a client of w x h to (w + 16) x (h + 39), the
// client lying 8 right of and 31 below the window's corner.
#include "platform/kernel/kernel32.h"
#include "platform/user/user_state.h"

namespace user {
namespace {

constexpr LONG kSizeFrame = 8;
constexpr LONG kFixedFrame = 3;
constexpr LONG kThinBorder = 1;
constexpr LONG kCaption = 23;
constexpr LONG kMenu = 20;

}  // namespace

RECT FrameInsets(DWORD style) {
  LONG side = 0;
  if (style & WS_THICKFRAME)
    side = kSizeFrame;
  else if (style & WS_DLGFRAME)
    side = kFixedFrame;
  else if (style & WS_BORDER)
    side = kThinBorder;
  LONG top = side + ((style & WS_CAPTION) == WS_CAPTION ? kCaption : 0);
  return RECT{side, top, side, side};
}

}  // namespace user

using namespace user;

extern "C" BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT insets = FrameInsets(style);
  rect->left -= insets.left;
  rect->top -= insets.top + (menu ? kMenu : 0);
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  return TRUE;
}

extern "C" BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style, menu, 0);
}

extern "C" BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  auto lock = Lock();
  WindowRecord* record = CheckWindow(hwnd);
  if (!record || !rect) return FALSE;
  *rect = record->window;
  return TRUE;
}

extern "C" BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  auto lock = Lock();
  WindowRecord* record = CheckWindow(hwnd);
  if (!record || !rect) return FALSE;
  if (record->minimized)
    *rect = RECT{0, 0, 0, 0};
  else
    *rect = RECT{0, 0, record->ClientWidth(), record->ClientHeight()};
  return TRUE;
}

extern "C" BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  auto lock = Lock();
  WindowRecord* record = CheckWindow(hwnd);
  if (!record || !point) return FALSE;
  point->x += record->client.left;
  point->y += record->client.top;
  return TRUE;
}

extern "C" BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  auto lock = Lock();
  WindowRecord* record = CheckWindow(hwnd);
  if (!record || !point) return FALSE;
  point->x -= record->client.left;
  point->y -= record->client.top;
  return TRUE;
}

extern "C" HWND WindowFromPoint(POINT point) {
  auto lock = Lock();
  return WindowAtPoint(point);
}

namespace user {

// Where a screen point falls on a window. The close box is the right-most
// 46 pixels of the caption row, as on Windows 10.
LRESULT HitTest(const WindowRecord& record, POINT point) {
  constexpr LONG kCloseBoxWidth = 46;
  auto inside = [&point](const RECT& r) {
    return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
  };
  if (!inside(record.window)) return HTNOWHERE;
  if (inside(record.client)) return HTCLIENT;
  RECT insets = FrameInsets(record.style);
  RECT caption{record.window.left + insets.left, record.window.top + insets.left, record.window.right - insets.right,
               record.window.top + insets.top};
  if (!inside(caption)) return HTBORDER;
  return point.x >= caption.right - kCloseBoxWidth ? HTCLOSE : HTCAPTION;
}

}  // namespace user
