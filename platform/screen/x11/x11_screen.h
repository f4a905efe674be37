// Windows shown on a real X server through xcb.
#pragma once

#include <memory>

#include "platform/screen/screen.h"

namespace screen {

// Null unless DISPLAY names a reachable server whose screen takes our pixels.
std::unique_ptr<ScreenBackend> CreateX11Screen();

}  // namespace screen
