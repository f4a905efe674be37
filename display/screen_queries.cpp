// Screen queries: plain answers about the one screen, taking no lock.
#include "display/display.h"

extern "C" int DefaultScreen(Display*) { return 0; }
extern "C" Window RootWindow(Display*, int) { return 1; }
extern "C" Colormap DefaultColormap(Display*, int) { return 1; }
extern "C" uint32_t BlackPixel(Display*, int) { return 0; }
extern "C" uint32_t WhitePixel(Display*, int) { return 0xFFFFFF; }
extern "C" int DefaultDepth(Display*, int) { return 32; }
extern "C" Visual* DefaultVisual(Display* display, int) { return reinterpret_cast<Visual*>(display); }
extern "C" GC DefaultGC(Display* display, int) { return display ? display->default_gc : nullptr; }
extern "C" int DisplayWidth(Display*, int) { return GetSystemMetrics(SM_CXSCREEN); }
extern "C" int DisplayHeight(Display*, int) { return GetSystemMetrics(SM_CYSCREEN); }
