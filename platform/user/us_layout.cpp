// The US keyboard layout (00000409): the characters of ToUnicodeEx and the
// code conversions of MapVirtualKeyW. The layout has no dead keys, so no
// call ever returns a negative count.
#include "platform/kernel/kernel32.h"
#include "platform/user/key_table.h"
#include "platform/user/user_state.h"

namespace user {
namespace {

constexpr int kNone = -1;

// One key's characters. Caps Lock swaps plain and shifted for letters only.
struct CharRow {
  BYTE vk;
  int plain;
  int shifted;
  int control;        // Ctrl without Shift
  int control_shift;  // Ctrl with Shift
};

constexpr CharRow kChars[] = {
    {VK_BACK, 0x08, 0x08, 0x7F, 0x7F},       {VK_TAB, 0x09, 0x09, kNone, kNone},
    {VK_RETURN, 0x0D, 0x0D, 0x0A, 0x0A},     {VK_ESCAPE, 0x1B, 0x1B, 0x1B, 0x1B},
    {VK_SPACE, 0x20, 0x20, 0x20, 0x20},      {'0', '0', ')', kNone, kNone},
    {'1', '1', '!', kNone, kNone},           {'2', '2', '@', kNone, 0x00},
    {'3', '3', '#', kNone, kNone},           {'4', '4', '$', kNone, kNone},
    {'5', '5', '%', kNone, kNone},           {'6', '6', '^', kNone, 0x1E},
    {'7', '7', '&', kNone, kNone},           {'8', '8', '*', kNone, kNone},
    {'9', '9', '(', kNone, kNone},           {VK_MULTIPLY, '*', '*', kNone, kNone},
    {VK_ADD, '+', '+', kNone, kNone},        {VK_SUBTRACT, '-', '-', kNone, kNone},
    {VK_DECIMAL, '.', '.', kNone, kNone},    {VK_DIVIDE, '/', '/', kNone, kNone},
    {VK_OEM_1, ';', ':', kNone, kNone},      {VK_OEM_PLUS, '=', '+', kNone, kNone},
    {VK_OEM_COMMA, ',', '<', kNone, kNone},  {VK_OEM_MINUS, '-', '_', kNone, 0x1F},
    {VK_OEM_PERIOD, '.', '>', kNone, kNone}, {VK_OEM_2, '/', '?', kNone, kNone},
    {VK_OEM_3, '`', '~', kNone, kNone},      {VK_OEM_4, '[', '{', 0x1B, 0x1B},
    {VK_OEM_5, '\\', '|', 0x1C, 0x1C},       {VK_OEM_6, ']', '}', 0x1D, 0x1D},
    {VK_OEM_7, '\'', '"', kNone, kNone},
};
static_assert(std::size(kChars) == 31);

bool Down(const BYTE* state, int vk) { return (state[vk] & 0x80) != 0; }

bool AnyDown(const BYTE* state, int generic, int left, int right) {
  return Down(state, generic) || Down(state, left) || Down(state, right);
}

// The character of a key in a keyboard state, or kNone.
int CharacterOf(UINT vk, const BYTE* state) {
  bool shift = AnyDown(state, VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
  bool control = AnyDown(state, VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
  bool alt = AnyDown(state, VK_MENU, VK_LMENU, VK_RMENU);
  bool caps = (state[VK_CAPITAL] & 0x01) != 0;
  // Ctrl+Alt is AltGr, which has no characters on this layout.
  if (control && alt) return kNone;
  if (vk >= 'A' && vk <= 'Z') {
    if (control) return int(vk - 'A' + 1);
    return (shift != caps) ? int(vk) : int(vk - 'A' + 'a');
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return control ? kNone : int('0' + vk - VK_NUMPAD0);
  for (const CharRow& row : kChars) {
    if (row.vk != vk) continue;
    if (control) return shift ? row.control_shift : row.control;
    return shift ? row.shifted : row.plain;
  }
  return kNone;
}

}  // namespace
}  // namespace user

using namespace user;

extern "C" HKL GetKeyboardLayout(DWORD) { return reinterpret_cast<HKL>(uintptr_t(0x04090409)); }

extern "C" int ToUnicodeEx(UINT virtualKey, UINT scanCode, const BYTE* keyState, LPWSTR buffer, int bufferSize,
                           UINT, HKL) {
  if (!keyState || virtualKey > 0xFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A release gives no character.
  if (scanCode & 0x8000) return 0;
  int character = CharacterOf(virtualKey, keyState);
  if (character == kNone || !buffer || bufferSize < 1) return 0;
  buffer[0] = WCHAR(character);
  if (bufferSize > 1) buffer[1] = 0;
  return 1;
}

extern "C" int ToUnicode(UINT virtualKey, UINT scanCode, const BYTE* keyState, LPWSTR buffer, int bufferSize,
                         UINT flags) {
  return ToUnicodeEx(virtualKey, scanCode, keyState, buffer, bufferSize, flags, GetKeyboardLayout(0));
}

extern "C" UINT MapVirtualKeyW(UINT code, UINT mapType) {
  switch (mapType) {
    case MAPVK_VK_TO_VSC:
    case MAPVK_VK_TO_VSC_EX: {
      const KeyRow* row = code <= 0xFF ? KeyByVk(BYTE(code)) : nullptr;
      if (!row) return 0;
      return (mapType == MAPVK_VK_TO_VSC_EX && row->extended) ? 0xE000u | row->scan : row->scan;
    }
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX: {
      bool extended = (code & 0xFF00) == 0xE000;
      if (code > 0xFF && !extended) return 0;
      const KeyRow* row = KeyByScan(BYTE(code & 0xFF), extended);
      if (!row) return 0;
      // The keypad's scan codes name their navigation keys, as with Num Lock off.
      KeyRow scratch;
      if (!extended) row = KeyByEvdev(row->evdev, false, &scratch);
      return mapType == MAPVK_VSC_TO_VK ? GenericKey(row->vk) : row->vk;
    }
    case MAPVK_VK_TO_CHAR: {
      if (code >= 'A' && code <= 'Z') return code;
      BYTE none[256] = {};
      int character = code <= 0xFF ? CharacterOf(code, none) : -1;
      return character > 0 ? UINT(character) : 0;
    }
    default:
      return 0;
  }
}
