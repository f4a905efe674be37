#include "display/window_proc.h"

namespace xdisplay {

LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

}  // namespace xdisplay
