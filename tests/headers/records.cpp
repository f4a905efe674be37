// C++ programs name the members `class` and `new` as c_class and c_new, and
// see the same layouts as C programs do.
#include <cstddef>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xresource.h>

static_assert(offsetof(Visual, c_class) == sizeof(VisualID), "class follows visualid");
static_assert(offsetof(XWindowAttributes, c_class) > offsetof(XWindowAttributes, root), "class follows root");
static_assert(offsetof(XColormapEvent, c_new) > offsetof(XColormapEvent, colormap), "new follows colormap");
static_assert(offsetof(XVisualInfo, c_class) > offsetof(XVisualInfo, depth), "class follows depth");
static_assert(sizeof(XEvent) == 24 * 4, "every event fits the padding");
