// Keeps USER32's key state in step with the modifiers the X server reports.
// Keys pressed while another program had the keyboard, or Caps Lock toggled
// there, reach us only as bits in the next event's state; the difference is
// delivered as key presses of our own before that event.
#pragma once

#include <cstdint>
#include <set>

#include "platform/win32_types.h"

namespace screen::x11 {

class ModifierSync {
 public:
  // `x_state` is the X modifier mask as it stood before the event at `time`,
  // which is about the key `evdev_code` (0 for none). A lock key's own
  // events are left out: the server changes its lock on the press or on the
  // release, so the state they carry is halfway.
  void Sync(uint16_t x_state, DWORD time, uint32_t evdev_code = 0);
  // Delivers a key by evdev code and remembers what it did to the modifiers.
  void Key(uint32_t evdev_code, bool up, bool repeat, DWORD time);

 private:
  struct Held {
    uint32_t x_mask;
    uint32_t left, right;  // evdev codes
  };
  void SyncHeld(const Held& modifier, uint16_t x_state, DWORD time);
  void SyncToggle(bool& on, uint32_t evdev_code, bool x_on, DWORD time);

  std::set<uint32_t> down_;
  bool caps_on_ = false;
  bool num_on_ = false;
};

}  // namespace screen::x11
