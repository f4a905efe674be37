// What a screen backend reports, carried out by USER32.
#include "platform/kernel/kernel32.h"
#include "platform/screen/screen.h"
#include "platform/user/key_table.h"
#include "platform/user/user_state.h"

namespace screen {

using namespace user;

namespace {

// A window procedure runs on its own thread only, and the thread that pumps
// the screen must not wait for another: what concerns another thread's window
// is posted to it. True when it was.
bool PostedToOwner(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto lock = Lock();
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !OwnedByOtherThread(*record)) return false;
  PostToQueue(*record->queue, MSG{hwnd, message, wParam, lParam, GetTickCount(), State().input.cursor, 0});
  return true;
}

// A rectangle in two pointer-sized words, 32 bits per coordinate.
WPARAM PackPair(LONG a, LONG b) { return WPARAM(uint32_t(a)) | WPARAM(uint32_t(b)) << 32; }
LONG FirstOf(uint64_t word) { return LONG(int32_t(uint32_t(word))); }
LONG SecondOf(uint64_t word) { return LONG(int32_t(uint32_t(word >> 32))); }
static_assert(sizeof(WPARAM) == 8 && sizeof(LPARAM) == 8);

}  // namespace

void DeliverEvdevKey(uint32_t evdev_code, bool up, bool, DWORD time) {
  auto lock = Lock();
  // An auto-repeat press is a press of a key that is already down, which
  // the previous-state bit shows on its own.
  bool num_lock = State().input.async_keys[VK_NUMLOCK] & 0x01;
  KeyRow scratch;
  const KeyRow* row = KeyByEvdev(evdev_code, num_lock, &scratch);
  if (row) InjectKey(row->vk, row->scan, row->extended, up, time);
}

void DeliverMouseMove(POINT point, DWORD time) {
  auto lock = Lock();
  InjectMouseMove(point, time);
}

void DeliverMouseButton(int button, bool down, POINT point, DWORD time) {
  auto lock = Lock();
  if (point.x != State().input.cursor.x || point.y != State().input.cursor.y) InjectMouseMove(point, time);
  InjectMouseButton(button, down, time);
}

void DeliverWheel(int delta, bool horizontal, POINT point, DWORD time) {
  auto lock = Lock();
  if (point.x != State().input.cursor.x || point.y != State().input.cursor.y) InjectMouseMove(point, time);
  InjectWheel(delta, horizontal, time);
}

void DeliverExpose(HWND hwnd, const RECT& rect) { InvalidateRect(hwnd, &rect, TRUE); }

void DeliverConfigure(HWND hwnd, const RECT& client) {
  if (PostedToOwner(hwnd, kDeliverConfigureMessage, PackPair(client.left, client.top),
                    LPARAM(PackPair(client.right, client.bottom))))
    return;
  RECT outer;
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record) return;
    RECT insets = FrameInsets(record->style);
    outer = RECT{client.left - insets.left, client.top - insets.top, client.right + insets.right,
                 client.bottom + insets.bottom};
  }
  // The backend hears the same placement back through WindowMoved and
  // WindowResized; asking for the geometry it already has is harmless.
  SetWindowPos(hwnd, HWND_TOP, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void DeliverCloseRequest(HWND hwnd) { PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); }

void DeliverMinimized(HWND hwnd, bool minimized) {
  if (PostedToOwner(hwnd, kDeliverMinimizedMessage, minimized, 0)) return;
  if (minimized != bool(IsIconic(hwnd))) ShowWindow(hwnd, minimized ? SW_MINIMIZE : SW_RESTORE);
}

void DeliverFocus(HWND hwnd, bool focused) {
  if (PostedToOwner(hwnd, kDeliverFocusMessage, focused, 0)) return;
  if (focused)
    SetFocus(hwnd);
  else
    Deactivate(hwnd);
}

void DeliverKeyboardTarget(HWND hwnd) {
  {
    auto lock = Lock();
    if (State().input.focus == hwnd) return;
  }
  DeliverFocus(hwnd, true);
}

void DeliverBroken() {
  auto lock = Lock();
  QuitAllQueues();
}

}  // namespace screen

namespace user {

bool DispatchDelivery(const MSG& msg) {
  switch (msg.message) {
    case kDeliverConfigureMessage:
      screen::DeliverConfigure(msg.hwnd, RECT{screen::FirstOf(msg.wParam), screen::SecondOf(msg.wParam),
                                              screen::FirstOf(uint64_t(msg.lParam)),
                                              screen::SecondOf(uint64_t(msg.lParam))});
      return true;
    case kDeliverMinimizedMessage:
      screen::DeliverMinimized(msg.hwnd, msg.wParam != 0);
      return true;
    case kDeliverFocusMessage:
      screen::DeliverFocus(msg.hwnd, msg.wParam != 0);
      return true;
    default:
      return false;
  }
}

}  // namespace user
