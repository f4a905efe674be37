// The one header through which the display core and the graphics code reach
// Win32. On Windows it is the system's own; elsewhere it is our platform
// layer, which keeps the same names, signatures and behaviour.
#pragma once

#ifdef _WIN32
// std::min and std::max stay callable.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// The system's generic-text macros for DrawStateW and ReplaceFileW would
// rename the graphics layer's DrawState record and the demo's ReplaceFile;
// nothing here calls those functions.
#undef DrawState
#undef ReplaceFile
// Left over from 16-bit pointers and empty; they would swallow ordinary
// names (a variable called far).
#undef near
#undef far
// Ours, not Win32's: a Windows message queue has no descriptor to wait on.
inline int GetMessageQueueDescriptor(void) { return -1; }
#else
#include "platform/win32_types.h"
#include "platform/kernel/kernel32.h"
#include "platform/gdi/gdi32.h"
#include "platform/user/user32.h"
#endif
