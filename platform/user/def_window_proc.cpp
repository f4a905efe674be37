// DefWindowProcW: the default handling of every message, one small function per case.
#include <algorithm>

#include "platform/gdi/gdi32.h"
#include "platform/screen/screen.h"
#include "platform/user/user_state.h"

namespace user {
namespace {

void StoreText(HWND hwnd, LPCWSTR text) {
  std::string title;
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record) return;
    record->text = text ? std::wstring(text) : std::wstring();
    title = ToUtf8(record->text);
  }
  screen::CurrentScreen().WindowRetitled(hwnd, title);
}

LRESULT OnNcCreate(HWND hwnd, LPARAM lParam) {
  auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
  std::wstring text = create && create->lpszName ? create->lpszName : L"";
  auto lock = Lock();
  if (WindowRecord* record = FindWindowRecord(hwnd)) record->text = text;
  return TRUE;
}

LRESULT OnNcCalcSize(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (!lParam) return 0;
  RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  DWORD style;
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record) return 0;
    style = record->style;
  }
  RECT insets = FrameInsets(style);
  rect->left += insets.left;
  rect->top += insets.top;
  rect->right = std::max(rect->left, rect->right - insets.right);
  rect->bottom = std::max(rect->top, rect->bottom - insets.bottom);
  return 0;
}

LRESULT OnWindowPosChanging(HWND hwnd, LPARAM lParam) {
  auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
  if (!pos || (pos->flags & SWP_NOSIZE)) return 0;
  DWORD style;
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record) return 0;
    style = record->style;
  }
  if (!HasTrackLimits(style)) return 0;
  MINMAXINFO info{};
  FillMinMaxInfo(info);
  SendToWindow(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  ClampToTrackSize(info, pos->cx, pos->cy);
  return 0;
}

LRESULT OnWindowPosChanged(HWND hwnd, LPARAM lParam) {
  auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
  if (!pos) return 0;
  if (!(pos->flags & SWP_NOCLIENTMOVE)) SendMoveMessage(hwnd);
  if (!(pos->flags & SWP_NOCLIENTSIZE)) SendSizeMessage(hwnd);
  return 0;
}

LRESULT OnGetText(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  auto* buffer = reinterpret_cast<WCHAR*>(lParam);
  if (!buffer || wParam == 0) return 0;
  auto lock = Lock();
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) {
    buffer[0] = 0;
    return 0;
  }
  size_t count = std::min<size_t>(record->text.size(), size_t(wParam) - 1);
  std::copy_n(record->text.begin(), count, buffer);
  buffer[count] = 0;
  return LRESULT(count);
}

LRESULT OnGetTextLength(HWND hwnd) {
  auto lock = Lock();
  WindowRecord* record = FindWindowRecord(hwnd);
  return record ? LRESULT(record->text.size()) : 0;
}

LRESULT OnPaint(HWND hwnd) {
  PAINTSTRUCT paint;
  if (BeginPaint(hwnd, &paint)) EndPaint(hwnd, &paint);
  return 0;
}

LRESULT OnEraseBackground(HWND hwnd, WPARAM wParam) {
  HBRUSH brush;
  RECT client;
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record) return 0;
    brush = record->window_class.hbrBackground;
    client = RECT{0, 0, record->ClientWidth(), record->ClientHeight()};
  }
  if (!brush) return 0;
  return FillRect(reinterpret_cast<HDC>(wParam), &client, brush) ? 1 : 0;
}

LRESULT OnActivate(HWND hwnd, WPARAM wParam) {
  if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd)) SetFocus(hwnd);
  return 0;
}

// Over the client area the class cursor, elsewhere the arrow.
LRESULT OnSetCursor(HWND hwnd, LPARAM lParam) {
  HCURSOR cursor = LoadCursorW(nullptr, IDC_ARROW);
  if (LOWORD(lParam) == HTCLIENT) {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    cursor = record ? record->window_class.hCursor : nullptr;
  }
  if (!cursor) return FALSE;
  SetCursor(cursor);
  return TRUE;
}

LRESULT OnNcHitTest(HWND hwnd, LPARAM lParam) {
  auto lock = Lock();
  WindowRecord* record = FindWindowRecord(hwnd);
  return record ? HitTest(*record, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) : HTNOWHERE;
}

LRESULT OnSysCommand(HWND hwnd, WPARAM wParam) {
  switch (wParam & 0xFFF0) {
    case SC_CLOSE:
      return SendMessageW(hwnd, WM_CLOSE, 0, 0);
    case SC_MINIMIZE:
      ShowWindow(hwnd, SW_MINIMIZE);
      return 0;
    case SC_MAXIMIZE:
      ShowWindow(hwnd, SW_MAXIMIZE);
      return 0;
    case SC_RESTORE:
      ShowWindow(hwnd, SW_RESTORE);
      return 0;
    default:
      // Menu mode and the move and size loops have no counterpart here.
      return 0;
  }
}

LRESULT OnSysKeyDown(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  constexpr LPARAM kAltDown = LPARAM(1) << 29;
  if (wParam == VK_F4 && (lParam & kAltDown)) SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  return 0;
}

LRESULT OnNcLeftButtonUp(HWND hwnd, WPARAM wParam) {
  if (wParam == HTCLOSE) SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  return 0;
}

// A double click on the caption maximises, or restores a maximised window.
LRESULT OnNcLeftButtonDoubleClick(HWND hwnd, WPARAM wParam) {
  if (wParam != HTCAPTION) return 0;
  bool maximized = GetWindowLongPtrW(hwnd, GWL_STYLE) & LONG_PTR(WS_MAXIMIZE);
  SendMessageW(hwnd, WM_SYSCOMMAND, maximized ? SC_RESTORE : SC_MAXIMIZE, 0);
  return 0;
}

}  // namespace
}  // namespace user

using namespace user;

extern "C" LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      return OnNcCreate(hwnd, lParam);
    case WM_NCCALCSIZE:
      return OnNcCalcSize(hwnd, wParam, lParam);
    case WM_WINDOWPOSCHANGING:
      return OnWindowPosChanging(hwnd, lParam);
    case WM_WINDOWPOSCHANGED:
      return OnWindowPosChanged(hwnd, lParam);
    case WM_SETTEXT:
      StoreText(hwnd, reinterpret_cast<LPCWSTR>(lParam));
      return TRUE;
    case WM_GETTEXT:
      return OnGetText(hwnd, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return OnGetTextLength(hwnd);
    case WM_PAINT:
      return OnPaint(hwnd);
    case WM_ERASEBKGND:
      return OnEraseBackground(hwnd, wParam);
    case WM_ACTIVATE:
      return OnActivate(hwnd, wParam);
    case WM_NCACTIVATE:
      return TRUE;
    case WM_MOUSEACTIVATE:
      return MA_ACTIVATE;
    case WM_NCHITTEST:
      return OnNcHitTest(hwnd, lParam);
    case WM_SETCURSOR:
      return OnSetCursor(hwnd, lParam);
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      return OnSysCommand(hwnd, wParam);
    case WM_SYSKEYDOWN:
      return OnSysKeyDown(hwnd, wParam, lParam);
    case WM_NCLBUTTONUP:
      return OnNcLeftButtonUp(hwnd, wParam);
    case WM_NCLBUTTONDBLCLK:
      return OnNcLeftButtonDoubleClick(hwnd, wParam);
    default:
      return 0;
  }
}

extern "C" LRESULT CallWindowProcW(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure ? procedure(hwnd, message, wParam, lParam) : 0;
}
