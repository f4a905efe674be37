// Activation and keyboard focus.
#include "platform/kernel/kernel32.h"
#include "platform/screen/screen.h"
#include "platform/user/user_state.h"

namespace user {
namespace {

// Moves the focus; returns the window that had it.
HWND MoveFocus(HWND to) {
  HWND from;
  {
    auto lock = Lock();
    from = State().input.focus;
    if (from == to) return from;
    State().input.focus = to;
  }
  if (from) NotifyWindow(from, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0);
  if (to) NotifyWindow(to, WM_SETFOCUS, reinterpret_cast<WPARAM>(from), 0);
  return from;
}

}  // namespace

void Activate(HWND hwnd) {
  HWND previous;
  {
    auto lock = Lock();
    if (!FindWindowRecord(hwnd)) return;
    previous = State().input.active;
    if (previous == hwnd) return;
    State().input.active = hwnd;
  }
  if (previous) {
    NotifyWindow(previous, WM_NCACTIVATE, FALSE, 0);
    NotifyWindow(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
  } else {
    NotifyWindow(hwnd, WM_ACTIVATEAPP, TRUE, 0);
  }
  screen::CurrentScreen().WindowFocused(hwnd);
  NotifyWindow(hwnd, WM_NCACTIVATE, TRUE, 0);
  // DefWindowProcW gives the focus to the window on WM_ACTIVATE.
  NotifyWindow(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
}

void Deactivate(HWND hwnd) {
  {
    auto lock = Lock();
    if (State().input.active != hwnd) return;
    State().input.active = nullptr;
  }
  NotifyWindow(hwnd, WM_NCACTIVATE, FALSE, 0);
  NotifyWindow(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
  NotifyWindow(hwnd, WM_ACTIVATEAPP, FALSE, 0);
  bool had_focus;
  {
    auto lock = Lock();
    had_focus = State().input.focus == hwnd;
  }
  if (had_focus) MoveFocus(nullptr);
}

}  // namespace user

using namespace user;

extern "C" BOOL SetForegroundWindow(HWND hwnd) {
  {
    auto lock = Lock();
    if (!CheckWindow(hwnd)) return FALSE;
  }
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Activate(hwnd);
  return TRUE;
}

extern "C" HWND GetForegroundWindow(void) {
  auto lock = Lock();
  return State().input.active;
}

extern "C" HWND GetActiveWindow(void) {
  auto lock = Lock();
  HWND active = State().input.active;
  WindowRecord* record = FindWindowRecord(active);
  return record && record->queue->thread == std::this_thread::get_id() ? active : nullptr;
}

extern "C" HWND SetFocus(HWND hwnd) {
  HWND previous;
  bool active = true;
  {
    auto lock = Lock();
    if (hwnd && !CheckWindow(hwnd)) return nullptr;
    previous = State().input.focus;
    if (hwnd) active = State().input.active == hwnd;
  }
  // Focusing a window activates it first; its WM_ACTIVATE may already move the focus.
  if (!active) Activate(hwnd);
  MoveFocus(hwnd);
  return previous;
}

extern "C" HWND GetFocus(void) {
  auto lock = Lock();
  return State().input.focus;
}

// Every sound type is the screen's one bell.
extern "C" BOOL MessageBeep(UINT) {
  screen::CurrentScreen().Bell();
  return TRUE;
}
