// The window procedure of the class "TavrinXWin32": Win32 messages become X
// events here.
//
// It takes no lock: it runs only on the thread that created the windows,
// inside a library call that already holds DisplayLock (the message pump, or
// a Win32 call made under the lock that sends messages synchronously).
#pragma once

#include "platform/win32.h"

namespace xdisplay {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace xdisplay
