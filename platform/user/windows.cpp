// Windows. (Only what the display core needs so far.)
#include "platform/kernel/kernel32.h"
#include "platform/user/user32.h"

extern "C" BOOL DestroyWindow(HWND) {
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return FALSE;
}
