// The keyboard mapping as Xlib shows it: keycodes are the virtual-key codes
// of the key table, each listing its key symbol without and with Shift.
#include <cstdlib>

#include "X11/XKBlib.h"
#include "display/display.h"
#include "display/errors.h"
#include "display/keysyms.h"

namespace xdisplay {
namespace {

constexpr int kMinKeycode = 8;  // VK_BACK, the first key of the table
constexpr int kMaxKeycode = 255;
constexpr int kKeysymsPerKeycode = 2;

}  // namespace
}  // namespace xdisplay

using namespace xdisplay;

extern "C" int XDisplayKeycodes(Display*, int* min_keycodes, int* max_keycodes) {
  if (min_keycodes) *min_keycodes = kMinKeycode;
  if (max_keycodes) *max_keycodes = kMaxKeycode;
  return 1;
}

extern "C" KeyCode XKeysymToKeycode(Display*, KeySym keysym) { return KeysymKeycode(keysym); }

extern "C" KeySym XKeycodeToKeysym(Display*, KeyCode keycode, int index) { return KeycodeKeysym(keycode, index); }

// One group; level 1 is the shifted symbol.
extern "C" KeySym XkbKeycodeToKeysym(Display*, KeyCode keycode, int group, int level) {
  return group == 0 ? KeycodeKeysym(keycode, level) : NoSymbol;
}

// keycode_count keycodes from first_keycode, two symbols each, in a block the
// program frees with XFree; null for a range outside the keycodes.
extern "C" KeySym* XGetKeyboardMapping(Display*, KeyCode first_keycode, int keycode_count,
                                       int* keysyms_per_keycode) {
  if (first_keycode < kMinKeycode || keycode_count <= 0 || first_keycode + keycode_count - 1 > kMaxKeycode)
    return nullptr;
  auto* keysyms = static_cast<KeySym*>(std::calloc(size_t(keycode_count) * kKeysymsPerKeycode, sizeof(KeySym)));
  if (!keysyms) return nullptr;
  for (int i = 0; i < keycode_count; ++i)
    for (int index = 0; index < kKeysymsPerKeycode; ++index)
      keysyms[i * kKeysymsPerKeycode + index] = KeycodeKeysym(unsigned(first_keycode + i), index);
  if (keysyms_per_keycode) *keysyms_per_keycode = kKeysymsPerKeycode;
  return keysyms;
}

// A held key repeats as presses without releases between them (the Win32
// way), which is what detectable auto-repeat asks for; it cannot be turned
// off.
extern "C" Bool XkbSetDetectableAutoRepeat(Display*, Bool, Bool* supported) {
  if (supported) *supported = True;
  return True;
}

// The mapping never changes, so there is nothing to read again.
extern "C" int XRefreshKeyboardMapping(XMappingEvent*) { return 0; }

// A percent outside -100..100 is refused as a server refuses it; the
// volume is the system's.
extern "C" int XBell(Display*, int percent) {
  DisplayLockGuard lock;
  if (percent < -100 || percent > 100) {
    ReportError(BadValue, XID(percent), kBellRequest);
    return 0;
  }
  MessageBeep(MB_OK);
  return 1;
}
