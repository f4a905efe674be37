/* The X11 headers before <windows.h>: no name of one may break the other. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <X11/Xos.h>
#include <X11/Xresource.h>

#include <windows.h>

typedef char masks_keep_their_values[(ControlMask == 4 && Button5Mask == 4096) ? 1 : -1];
