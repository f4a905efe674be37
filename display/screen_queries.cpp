// Screen queries: plain answers about the one display and its screen. Each
// display macro is a function under both of its names.
#include <cstdlib>
#include <iterator>

#include "display/display.h"

using namespace xdisplay;

namespace {

// Screens report their size in millimetres as a 96 dots-per-inch screen.
int Millimetres(int pixels) { return int((int64_t(pixels) * 254 + 480) / 960); }

char kVendor[] = "Marlisk";
char kNoDisplayName[] = "";

}  // namespace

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

extern "C" Window DefaultRootWindow(Display* display) { return RootWindow(display, 0); }
extern "C" int DisplayWidthMM(Display* display, int screen) { return Millimetres(DisplayWidth(display, screen)); }
extern "C" int DisplayHeightMM(Display* display, int screen) {
  return Millimetres(DisplayHeight(display, screen));
}
extern "C" int DisplayPlanes(Display* display, int screen) { return DefaultDepth(display, screen); }
extern "C" int DisplayCells(Display* display, int screen) {
  return display ? DefaultVisual(display, screen)->map_entries : 0;
}
extern "C" int ScreenCount(Display*) { return 1; }
extern "C" char* DisplayString(Display*) { return kNoDisplayName; }
// The name XOpenDisplay would be given: the argument, else DISPLAY. The
// display itself never reads it.
extern "C" char* XDisplayName(const char* display_name) {
  if (display_name && *display_name) return const_cast<char*>(display_name);
  char* variable = std::getenv("DISPLAY");
  return variable ? variable : kNoDisplayName;
}
extern "C" char* ServerVendor(Display*) { return kVendor; }
extern "C" int VendorRelease(Display*) { return 1; }
extern "C" int ProtocolVersion(Display*) { return X_PROTOCOL; }
extern "C" int ProtocolRevision(Display*) { return X_PROTOCOL_REVISION; }
extern "C" int QLength(Display* display) {
  if (!display) return 0;
  DisplayLockGuard lock;
  return int(display->event_queue.size());
}
extern "C" uint32_t NextRequest(Display* display) { return XNextRequest(display); }
extern "C" uint32_t LastKnownRequestProcessed(Display* display) {
  return display ? uint32_t(display->request_count) : 0;
}
extern "C" uint32_t XAllPlanes(void) { return AllPlanes; }
extern "C" int32_t XMaxRequestSize(Display*) { return 65535; }
extern "C" int XNoOp(Display*) { return 1; }

// Images are stored as XCreateImage lays them out: 32-bit units, least
// significant bit and byte first, rows padded to 32 bits.
extern "C" int BitmapUnit(Display*) { return 32; }
extern "C" int BitmapBitOrder(Display*) { return LSBFirst; }
extern "C" int BitmapPad(Display*) { return 32; }
extern "C" int ImageByteOrder(Display*) { return LSBFirst; }

// Every depth but 1 is stored in 32-bit pixels.
extern "C" XPixmapFormatValues* XListPixmapFormats(Display* display, int* count) {
  if (count) *count = 0;
  if (!display || !count) return nullptr;
  const size_t n = std::size(display->depths);
  auto* formats = static_cast<XPixmapFormatValues*>(std::malloc(n * sizeof(XPixmapFormatValues)));
  if (!formats) return nullptr;
  for (size_t i = 0; i < n; ++i) {
    const int depth = display->depths[i].depth;
    formats[i] = {depth, depth == 1 ? 1 : 32, 32};
  }
  *count = int(n);
  return formats;
}

extern "C" int* XListDepths(Display* display, int screen, int* count) {
  if (count) *count = 0;
  if (!display || !count || screen != 0) return nullptr;
  const size_t n = std::size(display->depths);
  auto* depths = static_cast<int*>(std::malloc(n * sizeof(int)));
  if (!depths) return nullptr;
  for (size_t i = 0; i < n; ++i) depths[i] = display->depths[i].depth;
  *count = int(n);
  return depths;
}

extern "C" int XDefaultScreen(Display* display) { return DefaultScreen(display); }
extern "C" Window XRootWindow(Display* display, int screen) { return RootWindow(display, screen); }
extern "C" Window XDefaultRootWindow(Display* display) { return DefaultRootWindow(display); }
extern "C" Colormap XDefaultColormap(Display* display, int screen) { return DefaultColormap(display, screen); }
extern "C" uint32_t XBlackPixel(Display* display, int screen) { return BlackPixel(display, screen); }
extern "C" uint32_t XWhitePixel(Display* display, int screen) { return WhitePixel(display, screen); }
extern "C" int XDefaultDepth(Display* display, int screen) { return DefaultDepth(display, screen); }
extern "C" Visual* XDefaultVisual(Display* display, int screen) { return DefaultVisual(display, screen); }
extern "C" GC XDefaultGC(Display* display, int screen) { return DefaultGC(display, screen); }
extern "C" int XDisplayWidth(Display* display, int screen) { return DisplayWidth(display, screen); }
extern "C" int XDisplayHeight(Display* display, int screen) { return DisplayHeight(display, screen); }
extern "C" int XDisplayWidthMM(Display* display, int screen) { return DisplayWidthMM(display, screen); }
extern "C" int XDisplayHeightMM(Display* display, int screen) { return DisplayHeightMM(display, screen); }
extern "C" int XDisplayPlanes(Display* display, int screen) { return DisplayPlanes(display, screen); }
extern "C" int XDisplayCells(Display* display, int screen) { return DisplayCells(display, screen); }
extern "C" int XScreenCount(Display* display) { return ScreenCount(display); }
extern "C" char* XDisplayString(Display* display) { return DisplayString(display); }
extern "C" char* XServerVendor(Display* display) { return ServerVendor(display); }
extern "C" int XVendorRelease(Display* display) { return VendorRelease(display); }
extern "C" int XProtocolVersion(Display* display) { return ProtocolVersion(display); }
extern "C" int XProtocolRevision(Display* display) { return ProtocolRevision(display); }
extern "C" int XQLength(Display* display) { return QLength(display); }
extern "C" uint32_t XLastKnownRequestProcessed(Display* display) { return LastKnownRequestProcessed(display); }
extern "C" int XBitmapUnit(Display* display) { return BitmapUnit(display); }
extern "C" int XBitmapBitOrder(Display* display) { return BitmapBitOrder(display); }
extern "C" int XBitmapPad(Display* display) { return BitmapPad(display); }
extern "C" int XImageByteOrder(Display* display) { return ImageByteOrder(display); }
