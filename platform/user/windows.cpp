// Creating and destroying windows.
#include <algorithm>

#include "platform/gdi/device_context.h"
#include "platform/kernel/kernel32.h"
#include "platform/screen/screen.h"
#include "platform/user/user_state.h"

namespace user {
namespace {

// Windows are created and destroyed here as a fixed sequence of table updates and messages.
// Creation adds a record, then sends WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE;
// destruction sends WM_DESTROY and WM_NCDESTROY and ends in ForgetWindow, which a failed creation
// also uses. The lock guards the records but is let go before a message is sent, because the
// procedure may call back into these functions. For the same reason a record pointer is not kept
// across a send; the handle is looked up again.
constexpr LONG kMinTrackWidth = 136;
constexpr LONG kMinTrackHeight = 39;

// The default placement for CW_USEDEFAULT: the corner, three quarters of the screen.
void ApplyDefaultPlacement(int& x, int& y, int& width, int& height) {
  // The default in x replaces y too, and the default in width replaces height, whatever the caller
  // gave for them. On a 1920 x 1080 screen the size becomes 1440 x 810.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    width = GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
    height = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
  }
}

// Sends WM_GETMINMAXINFO and clamps the outer size to the track limits.
void ClampToTrackLimits(HWND hwnd, DWORD style, int& width, int& height) {
  MINMAXINFO info{};
  // Filled before the send, so a procedure that leaves the structure alone still yields usable
  // limits.
  FillMinMaxInfo(info);
  SendToWindow(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  if (HasTrackLimits(style)) ClampToTrackSize(info, width, height);
}

std::unique_ptr<WindowRecord> NewRecord(const WNDCLASSEXW& window_class, DWORD ex_style, DWORD style, HMENU menu) {
  auto record = std::make_unique<WindowRecord>();
  record->queue = CurrentQueue();
  record->window_class = window_class;
  record->procedure = window_class.lpfnWndProc;
  // Visibility is kept in the record's own flag, so the bit is left out here; CreateWindowExW acts
  // on the caller's style at its end.
  record->style = style & ~WS_VISIBLE;
  record->ex_style = ex_style;
  record->id = LONG_PTR(reinterpret_cast<uintptr_t>(menu));
  return record;
}

// Takes the window out of every table; its DCs stop working.
void ForgetWindow(HWND hwnd) {
  std::vector<HDC> dcs;
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record) return;
    // Copied because the record is gone by the time the DCs are destroyed, after the lock is
    // released.
    dcs = record->dcs;
    auto mine = [hwnd](const MSG& m) { return m.hwnd == hwnd; };
    // Messages still waiting for this window go with it, so the queue does not deliver them to a
    // handle without a record.
    std::erase_if(record->queue->posted, mine);
    std::erase_if(record->queue->input, mine);
    AbandonSent(*record->queue, hwnd);
    InputState& input = State().input;
    if (input.focus == hwnd) input.focus = nullptr;
    if (input.active == hwnd) input.active = nullptr;
    if (input.last_click.window == hwnd) input.last_click = ClickRecord{};
    RemoveWindowRecord(hwnd);
  }
  for (HDC dc : dcs) gdi::DestroyDc(dc);
  screen::CurrentScreen().WindowDestroyed(hwnd);
}

// Creation failed after WM_NCCREATE was sent.
HWND Abandon(HWND hwnd, bool created) {
  // A refused WM_NCCREATE is followed by WM_NCDESTROY alone; WM_DESTROY is added when WM_CREATE
  // was the message that failed.
  if (created) SendToWindow(hwnd, WM_DESTROY, 0, 0);
  SendToWindow(hwnd, WM_NCDESTROY, 0, 0);
  ForgetWindow(hwnd);
  return nullptr;
}

}  // namespace

// WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so both must be present; a window
// with just a border has no track limits.
bool HasTrackLimits(DWORD style) { return (style & WS_THICKFRAME) || (style & WS_CAPTION) == WS_CAPTION; }

void ClampToTrackSize(const MINMAXINFO& info, int& width, int& height) {
  // std::clamp needs its lower bound not to exceed the upper one, and a procedure may answer with
  // any numbers. With a minimum of 136 and a maximum of 100 the range becomes 136 to 136: the
  // minimum wins.
  width = std::clamp<int>(width, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
  height = std::clamp<int>(height, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
}

void FillMinMaxInfo(MINMAXINFO& info) {
  LONG width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  // Eight pixels hang over each screen edge: at 1920 wide, a maximized window runs from -8 to
  // 1928.
  info.ptMaxSize = POINT{width + 16, height + 16};
  info.ptMaxPosition = POINT{-8, -8};
  info.ptMinTrackSize = POINT{kMinTrackWidth, kMinTrackHeight};
  info.ptMaxTrackSize = POINT{width + 16, height + 16};
}

}  // namespace user

using namespace user;

extern "C" HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                                int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                                LPVOID param) {
  WNDCLASSEXW window_class;
  if (!FindClass(className, &window_class)) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  ApplyDefaultPlacement(x, y, width, height);
  width = std::clamp(width, 0, kLargestWindowSide);
  height = std::clamp(height, 0, kLargestWindowSide);
  HWND hwnd;
  {
    auto lock = Lock();
    auto record = NewRecord(window_class, exStyle, style, menu);
    record->window = RECT{x, y, x + width, y + height};
    // The record enters the table before the first message, so the procedure can already use its
    // handle.
    hwnd = AddWindowRecord(std::move(record));
    State().z_order.insert(State().z_order.begin(), hwnd);
  }
  ClampToTrackLimits(hwnd, style, width, height);
  // Built after the clamping, so the procedure sees the final size. The structure's order puts
  // height before width and y before x.
  CREATESTRUCTW create{param, instance, menu, parent, height, width, y, x, LONG(style), windowName, className, exStyle};
  if (!SendToWindow(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) return Abandon(hwnd, false);
  // Starts as the whole outer rectangle; the WM_NCCALCSIZE handler cuts it down in place to the
  // client area.
  RECT client{x, y, x + width, y + height};
  SendToWindow(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  std::string title;
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    // The procedure may have destroyed the window during the messages above.
    if (!record) return nullptr;
    record->window = RECT{x, y, x + width, y + height};
    record->client = client;
    ResizeSurface(*record);
    title = ToUtf8(record->text);
  }
  // The backend hears of the window before WM_CREATE, whose handler may
  // already show it.
  screen::CurrentScreen().WindowCreated(hwnd, client, title);
  if (SendToWindow(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) return Abandon(hwnd, true);
  // A WM_CREATE handler can destroy the window and still report success.
  if (!IsWindow(hwnd)) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

extern "C" BOOL DestroyWindow(HWND hwnd) {
  {
    auto lock = Lock();
    WindowRecord* record = CheckWindow(hwnd);
    if (!record) return FALSE;
    // Just the thread whose queue the window belongs to may destroy it.
    if (record->queue->thread != std::this_thread::get_id()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // A procedure that destroys its window again while it is being destroyed.
    if (record->destroying) return TRUE;
    // Set under the same lock as the test above, so a nested call returns early and the messages
    // are not sent twice.
    record->destroying = true;
  }
  ShowWindow(hwnd, SW_HIDE);
  ReleaseCaptureOf(hwnd);
  SendToWindow(hwnd, WM_DESTROY, 0, 0);
  SendToWindow(hwnd, WM_NCDESTROY, 0, 0);
  // Comes last, since the steps above still need the handle to find its record.
  ForgetWindow(hwnd);
  return TRUE;
}

extern "C" BOOL IsWindow(HWND hwnd) {
  auto lock = Lock();
  return FindWindowRecord(hwnd) != nullptr;
}

extern "C" DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  auto lock = Lock();
  WindowRecord* record = CheckWindow(hwnd);
  if (!record) return 0;
  if (processId) *processId = GetCurrentProcessId();
  return record->queue->thread_id;
}

extern "C" BOOL IsWindowVisible(HWND hwnd) {
  auto lock = Lock();
  WindowRecord* record = FindWindowRecord(hwnd);
  return record && record->visible;
}

extern "C" BOOL IsIconic(HWND hwnd) {
  auto lock = Lock();
  WindowRecord* record = FindWindowRecord(hwnd);
  return record && record->minimized;
}
