// Screen queries: plain answers about the one screen, taking no lock.
#include "display/display.h"

extern "C" int DefaultScreen(Display*) { return 0; }
extern "C" Window RootWindow(Display*, int) { return 1; }
extern "C" Colormap DefaultColormap(Display*, int) { return 1; }
extern "C" uint32_t BlackPixel(Display*, int) { return 0; }
extern "C" uint32_t WhitePixel(Display*, int) { return 0xFFFFFF; }
extern "C" int DefaultDepth(Display*, int) { return 32; }
extern "C" Visual* DefaultVisual(Display* display, int) { return reinterpret_cast<Visual*>(display); }
// The one query that follows the pointer: a display that was closed is not
// read, and the lock keeps XCloseDisplay from freeing it meanwhile.
extern "C" GC DefaultGC(Display* display, int) {
  xdisplay::DisplayLockGuard lock;
  return display && display == xdisplay::CurrentDisplay() ? display->default_gc : nullptr;
}
extern "C" int DisplayWidth(Display*, int) { return GetSystemMetrics(SM_CXSCREEN); }
extern "C" int DisplayHeight(Display*, int) { return GetSystemMetrics(SM_CYSCREEN); }
