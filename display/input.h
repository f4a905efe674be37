// Keyboard focus, the pointer and grabs: what the input calls share with the
// window procedure.
#pragma once

#include "X11/Xlib.h"

namespace xdisplay {

// While the program holds a pointer grab, a button release does not end the
// capture. DisplayLock held.
bool PointerGrabbed();

}  // namespace xdisplay
