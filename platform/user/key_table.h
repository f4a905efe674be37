// The US keyboard: every key's virtual key, set-1 scan code, extended bit and
// Linux evdev code (an X keycode is the evdev code + 8).
#pragma once

#include <cstdint>
#include <span>

#include "platform/win32_types.h"

namespace user {

struct KeyRow {
  BYTE vk;  // side-specific for Shift, Ctrl and Alt (VK_LSHIFT ...)
  BYTE scan;
  bool extended;
  uint16_t evdev;
};

std::span<const KeyRow> KeyTable();
// The row of an evdev code; with Num Lock off the keypad digits and point
// give the navigation keys (not extended) instead. Null when unknown.
const KeyRow* KeyByEvdev(uint32_t evdev, bool num_lock, KeyRow* scratch);
// The row of a scan code and extended bit, or null.
const KeyRow* KeyByScan(BYTE scan, bool extended);
// The first row of a virtual key (generic modifier codes give the left key), or null.
const KeyRow* KeyByVk(BYTE vk);

// The side-specific code of a modifier from its generic code and scan/extended
// bits (VK_SHIFT + scan 0x36 -> VK_RSHIFT); other keys are returned as given.
BYTE SideKey(BYTE vk, BYTE scan, bool extended);
// The generic code of a side-specific modifier (VK_RSHIFT -> VK_SHIFT).
BYTE GenericKey(BYTE vk);

}  // namespace user
