// The window procedure of the class "TavrinXWin32": Win32 messages become X
// events here.
#pragma once

#include "platform/win32.h"

namespace xdisplay {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace xdisplay
