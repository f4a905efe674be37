// Key state. Two tables: the asynchronous one follows input as it is
// injected; each thread's synchronous one follows the key and mouse
// messages the thread removes from its queue, so a window procedure sees the
// state including the message it is handling.
#include <algorithm>

#include "platform/user/key_table.h"
#include "platform/user/user_state.h"

namespace user {
namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

bool IsKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

void SetButton(BYTE* table, int vk, bool down) {
  if (down && !(table[vk] & kDown)) table[vk] ^= kToggled;
  table[vk] = BYTE(down ? table[vk] | kDown : table[vk] & ~kDown);
}

}  // namespace

void SetKey(BYTE* table, BYTE vk, BYTE scan, bool extended, bool down) {
  BYTE side = SideKey(vk, scan, extended);
  SetButton(table, side, down);
  BYTE generic = GenericKey(side);
  if (generic == side) return;
  // The generic modifier is down while either side is.
  BYTE left = generic == VK_SHIFT ? VK_LSHIFT : generic == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
  bool either = ((table[left] | table[left + 1]) & kDown) != 0;
  SetButton(table, generic, either);
}

void UpdateSyncKeyState(ThreadQueue& queue, const MSG& msg) {
  if (IsKeyMessage(msg.message)) {
    bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
    BYTE scan = BYTE((msg.lParam >> 16) & 0xFF);
    bool extended = (msg.lParam >> 24) & 1;
    // A packet is a character, not a key of the keyboard.
    if (msg.wParam <= 0xFF && msg.wParam != VK_PACKET) SetKey(queue.key_state, BYTE(msg.wParam), scan, extended, !up);
    return;
  }
  if (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST) return;
  WPARAM keys = GET_KEYSTATE_WPARAM(msg.wParam);
  SetButton(queue.key_state, VK_LBUTTON, keys & MK_LBUTTON);
  SetButton(queue.key_state, VK_RBUTTON, keys & MK_RBUTTON);
  SetButton(queue.key_state, VK_MBUTTON, keys & MK_MBUTTON);
}

}  // namespace user

using namespace user;

extern "C" SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 0xFF) return 0;
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  auto lock = Lock();
  BYTE value = queue->key_state[virtualKey];
  // Down reads as the byte 0x80 widened with its sign.
  return SHORT(((value & kDown) ? 0xFF80 : 0) | (value & kToggled));
}

extern "C" SHORT GetAsyncKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 0xFF) return 0;
  auto lock = Lock();
  return (State().input.async_keys[virtualKey] & kDown) ? SHORT(0x8000) : SHORT(0);
}

extern "C" BOOL GetKeyboardState(BYTE* keyState) {
  if (!keyState) return FALSE;
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  auto lock = Lock();
  std::copy_n(queue->key_state, 256, keyState);
  return TRUE;
}

extern "C" BOOL SetKeyboardState(BYTE* keyState) {
  if (!keyState) return FALSE;
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  auto lock = Lock();
  std::copy_n(keyState, 256, queue->key_state);
  return TRUE;
}
