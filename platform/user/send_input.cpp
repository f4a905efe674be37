// SendInput: keyboard and mouse events inserted into the input stream in
// order. The asynchronous key state changes at once; each event waits until
// a thread reads its messages, which is when it gets its window.
#include "platform/kernel/kernel32.h"
#include "platform/user/key_table.h"
#include "platform/user/user_state.h"

namespace user {
namespace {

bool InsertKeyboard(const KEYBDINPUT& key) {
  if (key.dwFlags & KEYEVENTF_UNICODE) {
    // A packet carries a character, not a key: only the release flag goes with it.
    if (key.wVk != 0 || (key.dwFlags & ~(KEYEVENTF_UNICODE | KEYEVENTF_KEYUP))) return false;
    return InjectCharacter(key.wScan, key.dwFlags & KEYEVENTF_KEYUP, key.time);
  }
  bool extended = key.dwFlags & KEYEVENTF_EXTENDEDKEY;
  bool up = key.dwFlags & KEYEVENTF_KEYUP;
  WORD vk = key.wVk;
  if (key.dwFlags & KEYEVENTF_SCANCODE) {
    const KeyRow* row = KeyByScan(BYTE(key.wScan), extended);
    if (!row) return false;
    vk = row->vk;
  }
  return InjectKey(vk, key.wScan, extended, up, key.time);
}

struct ButtonFlag {
  DWORD flag;
  int button;
  bool down;
};
constexpr ButtonFlag kButtonFlags[] = {
    {MOUSEEVENTF_LEFTDOWN, 0, true},   {MOUSEEVENTF_LEFTUP, 0, false},  {MOUSEEVENTF_RIGHTDOWN, 2, true},
    {MOUSEEVENTF_RIGHTUP, 2, false},   {MOUSEEVENTF_MIDDLEDOWN, 1, true}, {MOUSEEVENTF_MIDDLEUP, 1, false},
};

bool InsertMouse(const MOUSEINPUT& mouse) {
  if (mouse.dwFlags & MOUSEEVENTF_MOVE) {
    POINT to = State().input.cursor;
    if (mouse.dwFlags & MOUSEEVENTF_ABSOLUTE) {
      // 0..65535 spans the screen; the pixel is rounded down.
      to.x = LONG(int64_t(mouse.dx) * GetSystemMetrics(SM_CXSCREEN) / 65536);
      to.y = LONG(int64_t(mouse.dy) * GetSystemMetrics(SM_CYSCREEN) / 65536);
    } else {
      to.x += mouse.dx;
      to.y += mouse.dy;
    }
    InjectMouseMove(to, mouse.time);
  }
  for (const ButtonFlag& button : kButtonFlags)
    if (mouse.dwFlags & button.flag) InjectMouseButton(button.button, button.down, mouse.time);
  int delta = int(int32_t(mouse.mouseData));
  if (mouse.dwFlags & MOUSEEVENTF_WHEEL) InjectWheel(delta, false, mouse.time);
  if (mouse.dwFlags & MOUSEEVENTF_HWHEEL) InjectWheel(delta, true, mouse.time);
  return true;
}

}  // namespace
}  // namespace user

using namespace user;

extern "C" UINT SendInput(UINT count, LPINPUT inputs, int size) {
  if (!inputs || size != int(sizeof(INPUT))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto lock = Lock();
  UINT inserted = 0;
  for (; inserted < count; ++inserted) {
    const INPUT& input = inputs[inserted];
    bool ok = input.type == INPUT_KEYBOARD ? InsertKeyboard(input.ki)
              : input.type == INPUT_MOUSE  ? InsertMouse(input.mi)
                                           : false;
    if (!ok) {
      SetLastError(ERROR_INVALID_PARAMETER);
      break;
    }
  }
  return inserted;
}
