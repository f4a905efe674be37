/* Xlib utilities: key lookup. */
#pragma once

#include "X11/Xlib.h"

typedef struct _XComposeStatus {
  XPointer compose_ptr;
  int chars_matched;
} XComposeStatus;

#ifdef __cplusplus
extern "C" {
#endif

int XLookupString(XKeyEvent* event, char* buffer, int bytes, KeySym* keysym, XComposeStatus* status);

#ifdef __cplusplus
}
#endif
