// Fonts for the toolkit: XLoadQueryFont behind a process-wide cache keyed
// by (display, name).
#pragma once

#include <string_view>

#include "X11/Xlib.h"

// The font that the name gives on the display, or null. The font belongs to
// the display's font table and is shared by every caller that asks for the
// same name on the same display; a font freed with XFreeFont or by
// XCloseDisplay is never handed out again, the name is loaded afresh.
XFontStruct* LoadFontCached(Display* display, std::string_view name);
