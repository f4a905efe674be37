/* The keyboard extension calls that ordinary programs use. The keyboard has
   one group; see XGetKeyboardMapping for its levels. */
#pragma once

#include "X11/Xlib.h"

#ifdef __cplusplus
extern "C" {
#endif

KeySym XkbKeycodeToKeysym(Display* display, KeyCode keycode, int group, int level);
Bool XkbSetDetectableAutoRepeat(Display* display, Bool detectable, Bool* supported);

#ifdef __cplusplus
}
#endif
