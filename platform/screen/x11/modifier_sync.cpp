#include "platform/screen/x11/modifier_sync.h"

#include "platform/screen/screen.h"

namespace screen::x11 {
namespace {

constexpr uint16_t kShiftMask = 1 << 0, kLockMask = 1 << 1, kControlMask = 1 << 2, kMod1Mask = 1 << 3,
                   kMod2Mask = 1 << 4;
constexpr uint32_t kLeftShift = 42, kRightShift = 54, kLeftCtrl = 29, kRightCtrl = 97, kLeftAlt = 56,
                   kRightAlt = 100, kCapsLock = 58, kNumLock = 69;

}  // namespace

void ModifierSync::Sync(uint16_t x_state, DWORD time, uint32_t evdev_code) {
  SyncHeld({kShiftMask, kLeftShift, kRightShift}, x_state, time);
  SyncHeld({kControlMask, kLeftCtrl, kRightCtrl}, x_state, time);
  SyncHeld({kMod1Mask, kLeftAlt, kRightAlt}, x_state, time);
  // Num Lock is Mod2 on the servers we meet; the keypad's virtual keys
  // follow USER32's own toggle, so it has to match.
  if (evdev_code != kCapsLock) SyncToggle(caps_on_, kCapsLock, x_state & kLockMask, time);
  if (evdev_code != kNumLock) SyncToggle(num_on_, kNumLock, x_state & kMod2Mask, time);
}

void ModifierSync::Key(uint32_t evdev_code, bool up, bool repeat, DWORD time) {
  if (up) {
    down_.erase(evdev_code);
  } else {
    down_.insert(evdev_code);
    if (!repeat && evdev_code == kCapsLock) caps_on_ = !caps_on_;
    if (!repeat && evdev_code == kNumLock) num_on_ = !num_on_;
  }
  DeliverEvdevKey(evdev_code, up, repeat, time);
}

void ModifierSync::SyncHeld(const Held& modifier, uint16_t x_state, DWORD time) {
  bool x_down = x_state & modifier.x_mask;
  bool ours = down_.count(modifier.left) || down_.count(modifier.right);
  if (x_down && !ours) Key(modifier.left, false, false, time);
  if (!x_down && ours) {
    for (uint32_t code : {modifier.left, modifier.right})
      if (down_.count(code)) Key(code, true, false, time);
  }
}

void ModifierSync::SyncToggle(bool& on, uint32_t evdev_code, bool x_on, DWORD time) {
  if (on == x_on) return;
  Key(evdev_code, false, false, time);
  Key(evdev_code, true, false, time);
}

}  // namespace screen::x11
