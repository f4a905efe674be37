// ShowWindow: showing, hiding, minimising and restoring, with the message
// sequences of Windows.
#include "platform/kernel/kernel32.h"
#include "platform/screen/screen.h"
#include "platform/user/user_state.h"

namespace user {
namespace {

struct Shown {
  bool ok = false;
  bool visible = false;
  bool minimized = false;
};

Shown Look(HWND hwnd) {
  auto lock = Lock();
  WindowRecord* record = CheckWindow(hwnd);
  if (!record) return {};
  return Shown{true, record->visible, record->minimized};
}

bool IsActive(HWND hwnd) {
  auto lock = Lock();
  return State().input.active == hwnd;
}

// The background erase of a show: WM_ERASEBKGND on a window DC. When the
// procedure erased, BeginPaint need not ask again.
void EraseBackground(HWND hwnd) {
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  LRESULT erased = SendToWindow(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  ReleaseDC(hwnd, dc);
  auto lock = Lock();
  if (WindowRecord* record = FindWindowRecord(hwnd); record && erased) record->erase_pending = false;
}

void SendFirstSize(HWND hwnd) {
  bool first;
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record) return;
    first = !record->ever_shown;
    record->ever_shown = true;
  }
  // A window that was never sized hears its size and place from its first show.
  if (!first) return;
  SendSizeMessage(hwnd);
  SendMoveMessage(hwnd);
}

void Show(HWND hwnd, bool activate) {
  SendToWindow(hwnd, WM_SHOWWINDOW, TRUE, 0);
  UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE | SWP_NOZORDER);
  RECT window;
  if (!GetWindowRect(hwnd, &window)) return;
  WINDOWPOS pos{hwnd, HWND_TOP, window.left, window.top, window.right - window.left, window.bottom - window.top, flags};
  // The chain is the SetWindowPos one, with activation, frame and
  // background painted between its two halves.
  SendToWindow(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  // The visible flag first, so that activation and the erase see a shown window.
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record) return;
    record->visible = true;
    record->update.Add(RECT{0, 0, record->ClientWidth(), record->ClientHeight()});
    record->erase_pending = true;
    record->queue->Wake();
    if (activate) {
      std::erase(State().z_order, hwnd);
      State().z_order.insert(State().z_order.begin(), hwnd);
    }
  }
  screen::CurrentScreen().WindowShown(hwnd, true);
  if (activate) Activate(hwnd);
  SendToWindow(hwnd, WM_NCPAINT, 1, 0);
  EraseBackground(hwnd);
  pos.flags |= SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE;
  SendToWindow(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  SendFirstSize(hwnd);
}

void Hide(HWND hwnd) {
  SendToWindow(hwnd, WM_SHOWWINDOW, FALSE, 0);
  WINDOWPOS pos{hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW};
  ApplyWindowPos(pos);
  if (IsActive(hwnd)) Deactivate(hwnd);
}

void SetMinimized(HWND hwnd, bool minimized) {
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record) return;
    record->minimized = minimized;
    record->update.Clear();
    if (!minimized) {
      // Restoring shows the whole client again.
      record->update.Add(RECT{0, 0, record->ClientWidth(), record->ClientHeight()});
      record->erase_pending = true;
    }
    record->queue->Wake();
  }
  screen::CurrentScreen().WindowMinimized(hwnd, minimized);
  WINDOWPOS pos{hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE};
  ApplyWindowPos(pos);
  SendSizeMessage(hwnd);
}

void Minimize(HWND hwnd, const Shown& before) {
  if (!before.visible) Show(hwnd, false);
  if (before.minimized) return;
  if (IsActive(hwnd)) Deactivate(hwnd);
  SetMinimized(hwnd, true);
}

// Back from maximised to the rectangle the window had before.
void Unmaximize(HWND hwnd) {
  RECT normal;
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || !(record->style & WS_MAXIMIZE)) return;
    record->style &= ~WS_MAXIMIZE;
    normal = record->restored;
  }
  SetWindowPos(hwnd, HWND_TOP, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
               SWP_NOZORDER);
}

// From minimised the window returns to what it was, maximised or not; from
// maximised to its earlier rectangle.
void Restore(HWND hwnd, const Shown& before, bool activate) {
  if (!before.visible) Show(hwnd, activate);
  if (before.minimized) {
    SetMinimized(hwnd, false);
    if (activate) Activate(hwnd);
  } else {
    Unmaximize(hwnd);
  }
}

void Maximize(HWND hwnd, const Shown& before) {
  if (before.minimized) SetMinimized(hwnd, false);
  if (!before.visible) Show(hwnd, true);
  MINMAXINFO info{};
  FillMinMaxInfo(info);
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || (record->style & WS_MAXIMIZE)) return;
    record->style |= WS_MAXIMIZE;
    record->restored = record->window;
  }
  SetWindowPos(hwnd, HWND_TOP, info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxSize.x, info.ptMaxSize.y,
               SWP_NOZORDER);
}

}  // namespace
}  // namespace user

using namespace user;

extern "C" BOOL ShowWindow(HWND hwnd, int command) {
  Shown before = Look(hwnd);
  if (!before.ok) return FALSE;
  switch (command) {
    case SW_HIDE:
      if (before.visible) Hide(hwnd);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      Restore(hwnd, before, true);
      break;
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
      if (!before.visible) Show(hwnd, command == SW_SHOW);
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      Minimize(hwnd, before);
      break;
    case SW_MAXIMIZE:
      Maximize(hwnd, before);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  return before.visible ? TRUE : FALSE;
}
