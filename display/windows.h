// What the window calls share.
#pragma once

#include "display/display.h"
#include "platform/win32.h"

namespace xdisplay {

// The record of a window that still has its Win32 window, or null. Called
// with DisplayLock held.
DrawableRecord* LiveWindow(Window window);

// The outer size of a top-level window whose client area is width x height:
// the client grown by the frame of WS_OVERLAPPEDWINDOW without a menu.
SIZE OuterWindowSize(int32_t width, int32_t height);

}  // namespace xdisplay
