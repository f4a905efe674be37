// Keyboard input: key events become WM_KEYDOWN / WM_KEYUP (or the SYS forms),
// and TranslateMessage adds the characters.
#include "platform/user/key_table.h"
#include "platform/user/user_state.h"

namespace user {
namespace {

constexpr BYTE kDown = 0x80;

// The keystroke flags of lParam: repeat count 1, scan code, extended bit,
// Alt context, previous state, transition. Built unsigned so that bit 31
// does not spread into the upper half.
LPARAM KeyLParam(WORD scan, bool extended, bool alt, bool was_down, bool up) {
  uint32_t bits = 1u | (uint32_t(scan & 0xFF) << 16) | (extended ? 1u << 24 : 0) | (alt ? 1u << 29 : 0) |
                  (was_down ? 1u << 30 : 0) | (up ? 1u << 31 : 0);
  return LPARAM(bits);
}

// SYS messages while Alt is held without Ctrl, for the release of Alt
// itself, and for F10.
bool IsSystemKey(BYTE generic, bool up, const BYTE* keys) {
  bool alt = keys[VK_MENU] & kDown, control = keys[VK_CONTROL] & kDown;
  return (alt && !control) || (generic == VK_MENU && up) || generic == VK_F10;
}

}  // namespace

bool InjectKey(WORD vk, WORD scan, bool extended, bool up, DWORD time) {
  if (vk == 0 || vk > 0xFF) return false;
  InputState& input = State().input;
  BYTE side = SideKey(BYTE(vk), BYTE(scan), extended);
  bool was_down = input.async_keys[side] & kDown;
  SetKey(input.async_keys, BYTE(vk), BYTE(scan), extended, !up);
  BYTE generic = GenericKey(side);
  bool alt = input.async_keys[VK_MENU] & kDown;
  bool system = IsSystemKey(generic, up, input.async_keys);
  RawInput raw;
  raw.kind = RawInput::Kind::Key;
  raw.message = system ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
  raw.wParam = generic;
  raw.lParam = KeyLParam(scan, extended, alt, was_down || up, up);
  raw.cursor = input.cursor;
  raw.time = MessageTime(time);
  PushRawInput(raw);
  return true;
}

bool InjectCharacter(WORD unit, bool up, DWORD time) {
  RawInput raw;
  raw.kind = RawInput::Kind::Key;
  raw.message = up ? WM_KEYUP : WM_KEYDOWN;
  raw.wParam = VK_PACKET;
  // A packet's lParam holds the UTF-16 unit in its upper half.
  raw.lParam = LPARAM((uint32_t(unit) << 16) | 1u);
  raw.cursor = State().input.cursor;
  raw.time = MessageTime(time);
  PushRawInput(raw);
  return true;
}

}  // namespace user

using namespace user;

extern "C" BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  UINT message = msg->message;
  if (message == WM_KEYUP || message == WM_SYSKEYUP) return TRUE;
  if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return FALSE;
  WCHAR text[4];
  int count;
  if (msg->wParam == VK_PACKET) {
    text[0] = WCHAR(HIWORD(msg->lParam));
    count = 1;
  } else {
    BYTE keys[256];
    GetKeyboardState(keys);
    count = ToUnicodeEx(UINT(msg->wParam), UINT((msg->lParam >> 16) & 0xFF), keys, text, 4, 0, GetKeyboardLayout(0));
  }
  auto lock = Lock();
  WindowRecord* record = FindWindowRecord(msg->hwnd);
  if (!record) return TRUE;
  UINT char_message = message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  for (int i = 0; i < count; ++i)
    PostToQueue(*record->queue, MSG{msg->hwnd, char_message, WPARAM(uint16_t(text[i])), msg->lParam, msg->time,
                                    msg->pt, 0});
  return TRUE;
}
