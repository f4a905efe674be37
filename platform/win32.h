// The one header through which the display core and the graphics code reach
// Win32. On Windows it is the system's own; elsewhere it is our platform
// layer, which keeps the same names, signatures and behaviour.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/win32_types.h"
#include "platform/kernel/kernel32.h"
#include "platform/gdi/gdi32.h"
#include "platform/user/user32.h"
#endif
