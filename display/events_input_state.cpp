// The modifier and button mask of key, button and motion events.
#include <iterator>

#include "display/events.h"
#include "platform/win32.h"

namespace xdisplay {
namespace {

struct ModifierSource {
  int virtual_key;
  unsigned int mask;
  bool toggle;  // Caps Lock counts by its toggle, the others by being down
};

// In the order the keys are asked about.
constexpr ModifierSource kModifierSources[] = {
    {VK_SHIFT, ShiftMask, false},     {VK_CONTROL, ControlMask, false}, {VK_MENU, Mod1Mask, false},
    {VK_CAPITAL, LockMask, true},     {VK_LBUTTON, Button1Mask, false}, {VK_MBUTTON, Button2Mask, false},
    {VK_RBUTTON, Button3Mask, false},
};
static_assert(std::size(kModifierSources) == 7);

}  // namespace

unsigned int ModifierState() {
  unsigned int state = 0;
  for (const ModifierSource& source : kModifierSources) {
    uint16_t answer = uint16_t(GetKeyState(source.virtual_key));
    bool counts = source.toggle ? (answer & 0x0001) != 0 : (answer & 0x8000) != 0;
    if (counts) state |= source.mask;
  }
  return state;
}

}  // namespace xdisplay
