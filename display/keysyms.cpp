// TranslateVirtualKey: the whole table of keys the display core knows.
#include <array>

#include "X11/keysym.h"
#include "display/keysyms.h"

namespace xdisplay {
namespace {

enum class KeyRule : uint8_t {
  kNone,      // not a key of the table
  kFixed,     // always `plain`
  kShifted,   // `shifted` while Shift is down, else `plain`
  kExtended,  // `shifted` when the extended-key flag is set, else `plain`
  kLetter,    // upper case when exactly one of Shift and Caps Lock holds
};

struct KeyEntry {
  KeyRule rule = KeyRule::kNone;
  KeySym plain = 0;
  KeySym shifted = 0;
};

using KeyTable = std::array<KeyEntry, 256>;

constexpr KeyTable BuildKeyTable() {
  KeyTable table{};
  auto fixed = [&](int vk, KeySym sym) { table[vk] = {KeyRule::kFixed, sym, 0}; };
  auto shifted = [&](int vk, KeySym plain, KeySym with_shift) {
    table[vk] = {KeyRule::kShifted, plain, with_shift};
  };
  fixed(VK_BACK, XK_BackSpace);
  shifted(VK_TAB, XK_Tab, XK_ISO_Left_Tab);
  table[VK_RETURN] = {KeyRule::kExtended, XK_Return, XK_KP_Enter};
  fixed(VK_SHIFT, XK_Shift_L);
  fixed(VK_CONTROL, XK_Control_L);
  fixed(VK_MENU, XK_Alt_L);
  fixed(VK_CAPITAL, XK_Caps_Lock);
  fixed(VK_ESCAPE, XK_Escape);
  fixed(VK_SPACE, XK_space);
  fixed(VK_PRIOR, XK_Page_Up);
  fixed(VK_NEXT, XK_Page_Down);
  fixed(VK_END, XK_End);
  fixed(VK_HOME, XK_Home);
  fixed(VK_LEFT, XK_Left);
  fixed(VK_UP, XK_Up);
  fixed(VK_RIGHT, XK_Right);
  fixed(VK_DOWN, XK_Down);
  fixed(VK_INSERT, XK_Insert);
  fixed(VK_DELETE, XK_Delete);
  for (int digit = '0'; digit <= '9'; ++digit) fixed(digit, KeySym(digit));
  for (int letter = 'A'; letter <= 'Z'; ++letter)
    table[letter] = {KeyRule::kLetter, KeySym(letter - 'A' + 'a'), KeySym(letter)};
  for (int vk = VK_NUMPAD0; vk <= VK_NUMPAD9; ++vk) fixed(vk, KeySym(vk + 0xFF50));
  fixed(VK_MULTIPLY, XK_KP_Multiply);
  fixed(VK_ADD, XK_KP_Add);
  fixed(VK_SUBTRACT, XK_KP_Subtract);
  fixed(VK_DECIMAL, XK_KP_Decimal);
  fixed(VK_DIVIDE, XK_KP_Divide);
  for (int vk = VK_F1; vk <= VK_F24; ++vk) fixed(vk, KeySym(vk + 0xFF4E));
  shifted(VK_OEM_1, XK_semicolon, XK_colon);
  shifted(VK_OEM_PLUS, XK_equal, XK_plus);
  shifted(VK_OEM_COMMA, XK_comma, XK_less);
  shifted(VK_OEM_MINUS, XK_minus, XK_underscore);
  shifted(VK_OEM_PERIOD, XK_period, XK_greater);
  shifted(VK_OEM_2, XK_slash, XK_question);
  shifted(VK_OEM_3, XK_grave, XK_asciitilde);
  shifted(VK_OEM_4, XK_bracketleft, XK_braceleft);
  shifted(VK_OEM_5, XK_backslash, XK_bar);
  shifted(VK_OEM_6, XK_bracketright, XK_braceright);
  shifted(VK_OEM_7, XK_apostrophe, XK_quotedbl);
  return table;
}

constexpr KeyTable kKeyTable = BuildKeyTable();

constexpr int CountKeys(const KeyTable& table) {
  int count = 0;
  for (const KeyEntry& entry : table) count += entry.rule != KeyRule::kNone;
  return count;
}
// 19 single keys, 10 digits, 26 letters, 10 keypad digits, 5 keypad
// operators, 24 function keys and 11 punctuation keys.
static_assert(CountKeys(kKeyTable) == 105);
static_assert(kKeyTable[VK_F24].plain == XK_F24 && kKeyTable[VK_NUMPAD9].plain == XK_KP_9);

bool ShiftDown() { return (uint16_t(GetKeyState(VK_SHIFT)) & 0x8000) != 0; }
bool CapsLockOn() { return (uint16_t(GetKeyState(VK_CAPITAL)) & 0x0001) != 0; }

}  // namespace

std::optional<KeySym> TranslateVirtualKey(WPARAM virtual_key, LPARAM lParam) {
  return TranslateKey(virtual_key, ShiftDown(), CapsLockOn(), (uint32_t(lParam) & (1u << 24)) != 0);
}

std::optional<KeySym> TranslateKey(WPARAM virtual_key, bool shift, bool caps_lock, bool extended) {
  if (virtual_key >= kKeyTable.size()) return std::nullopt;
  const KeyEntry& entry = kKeyTable[virtual_key];
  switch (entry.rule) {
    case KeyRule::kNone:
      return std::nullopt;
    case KeyRule::kFixed:
      return entry.plain;
    case KeyRule::kShifted:
      return shift ? entry.shifted : entry.plain;
    case KeyRule::kExtended:
      return extended ? entry.shifted : entry.plain;
    case KeyRule::kLetter:
      return shift != caps_lock ? entry.shifted : entry.plain;
  }
  return std::nullopt;
}

// A key's own symbols: Shift picks the second; Return's second symbol
// belongs to the keypad's Enter, a key of its own in X.
KeySym KeycodeKeysym(unsigned int keycode, int index) {
  if (keycode >= kKeyTable.size() || index < 0 || index > 1) return NoSymbol;
  const KeyEntry& entry = kKeyTable[keycode];
  switch (entry.rule) {
    case KeyRule::kShifted:
    case KeyRule::kLetter:
      return index == 0 ? entry.plain : entry.shifted;
    case KeyRule::kFixed:
    case KeyRule::kExtended:
      return index == 0 ? entry.plain : NoSymbol;
    case KeyRule::kNone:
      return NoSymbol;
  }
  return NoSymbol;
}

KeyCode KeysymKeycode(KeySym keysym) {
  if (keysym == NoSymbol) return 0;
  for (unsigned int keycode = 0; keycode < kKeyTable.size(); ++keycode)
    if (KeycodeKeysym(keycode, 0) == keysym || KeycodeKeysym(keycode, 1) == keysym) return KeyCode(keycode);
  return 0;
}

}  // namespace xdisplay
