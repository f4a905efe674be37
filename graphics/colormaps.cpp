// Colormaps on the true-colour display: every colormap shows every colour,
// read-only, so there are no cells to allocate, store into or free. New
// colormaps are numbers of their own, counted on from the default one.
#include <cstdlib>
#include <new>

#include "X11/Xlib.h"
#include "display/display_lock.h"

namespace xgraphics {
namespace {

// The default colormap is 1.
Colormap next_colormap = 2;

Colormap NewColormap() {
  xdisplay::DisplayLockGuard lock;
  return next_colormap++;
}

}  // namespace
}  // namespace xgraphics

using namespace xgraphics;

// A true-colour visual has no writable cells, so AllocAll cannot be met.
extern "C" Colormap XCreateColormap(Display*, Window, Visual*, int alloc) {
  return alloc == AllocNone ? NewColormap() : 0;
}

extern "C" Colormap XCopyColormapAndFree(Display*, Colormap) { return NewColormap(); }

extern "C" int XFreeColormap(Display*, Colormap) { return 1; }

extern "C" int XInstallColormap(Display*, Colormap) { return 1; }

extern "C" int XUninstallColormap(Display*, Colormap) { return 1; }

// The default colormap is always the installed one.
extern "C" Colormap* XListInstalledColormaps(Display* display, Window, int* num_return) {
  if (num_return) *num_return = 0;
  auto* list = static_cast<Colormap*>(std::malloc(sizeof(Colormap)));
  if (!list) throw std::bad_alloc();
  list[0] = DefaultColormap(display, 0);
  if (num_return) *num_return = 1;
  return list;
}

extern "C" int XFreeColors(Display*, Colormap, uint32_t*, int, uint32_t) { return 1; }

extern "C" int XQueryColors(Display* display, Colormap colormap, XColor* colors, int count) {
  if (count > 0 && !colors) return 0;
  for (int i = 0; i < count; ++i) XQueryColor(display, colormap, &colors[i]);
  return 1;
}

extern "C" Status XAllocColorCells(Display*, Colormap, Bool, uint32_t*, unsigned int, uint32_t*, unsigned int) {
  return 0;
}

extern "C" Status XAllocColorPlanes(Display*, Colormap, Bool, uint32_t*, int, int, int, int, uint32_t*, uint32_t*,
                                    uint32_t*) {
  return 0;
}

// Storing into a read-only cell is refused and changes nothing.
extern "C" int XStoreColor(Display*, Colormap, XColor*) { return 0; }

extern "C" int XStoreColors(Display*, Colormap, XColor*, int) { return 0; }

extern "C" int XStoreNamedColor(Display*, Colormap, const char*, uint32_t, int) { return 0; }
