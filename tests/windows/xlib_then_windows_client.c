/* A plain C Windows client that includes the Xlib headers first and
   <windows.h> after them, and uses names of both: the Windows build fails
   when the two stop compiling together in this order. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <windows.h>

#include <stdio.h>

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) return 1;
  Window window = XCreateSimpleWindow(display, RootWindow(display, 0), 0, 0, 40, 30, 1, 0, 0xFFFFFF);
  unsigned int modifiers = ShiftMask | ControlMask;
  RECT client;
  const BOOL ok = window != None && GetClientRect(GetDesktopWindow(), &client) && modifiers == 5;
  XCloseDisplay(display);
  if (!ok) printf("the window or the desktop's client rectangle failed\n");
  return ok ? 0 : 1;
}
