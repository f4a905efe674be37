// Window text and window longs.
#include <utility>

#include "platform/kernel/kernel32.h"
#include "platform/user/user_state.h"

using namespace user;

namespace {

// Text calls become window messages, while window longs are read or swapped directly in the
// window's record. The three text functions confirm the handle under the lock, let the lock go,
// and then send the message that does the work. The two long functions look the record up and use
// it under one hold of the lock; an index they don't handle sets ERROR_INVALID_INDEX and gives 0.
bool OwnWindow(HWND hwnd) {
  auto lock = Lock();
  return CheckWindow(hwnd) != nullptr;
}

}  // namespace

extern "C" BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  if (!OwnWindow(hwnd)) return FALSE;
  return SendToWindow(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

extern "C" int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount) {
  if (!OwnWindow(hwnd)) return 0;
  // Refused before the cast below, where a count of -1 would turn into the largest WPARAM and
  // describe a huge buffer.
  if (!buffer || maxCount <= 0) return 0;
  return int(SendToWindow(hwnd, WM_GETTEXT, WPARAM(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

extern "C" int GetWindowTextLengthW(HWND hwnd) {
  if (!OwnWindow(hwnd)) return 0;
  return int(SendToWindow(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

extern "C" LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  // Answered before the lock is taken, so SetOwner is not called with it held here.
  if (index == GWLP_HWNDPARENT) return SetOwner(hwnd, reinterpret_cast<HWND>(value));
  auto lock = Lock();
  WindowRecord* record = CheckWindow(hwnd);
  if (!record) return 0;
  LONG_PTR previous = 0;
  switch (index) {
    case GWLP_USERDATA:
      previous = std::exchange(record->user_data, value);
      break;
    case GWLP_WNDPROC:
      // A null procedure is refused and the current one stays in place.
      if (!value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      previous = reinterpret_cast<LONG_PTR>(record->procedure);
      record->procedure = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_ID:
      previous = std::exchange(record->id, value);
      break;
    case GWL_EXSTYLE:
      previous = std::exchange(record->ex_style, DWORD(value));
      break;
    default:
      // Styles change visibility and the frame; they are set at creation.
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
  return previous;
}

extern "C" LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  auto lock = Lock();
  WindowRecord* record = CheckWindow(hwnd);
  if (!record) return 0;
  switch (index) {
    case GWLP_USERDATA:
      return record->user_data;
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(record->procedure);
    case GWLP_ID:
      return record->id;
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(record->window_class.hInstance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(record->owner);
    case GWL_STYLE:
      // The visible and minimized flags supply their style bits: a visible WS_CAPTION window reads
      // as 0x10C00000.
      return LONG_PTR(record->style | (record->visible ? WS_VISIBLE : 0) | (record->minimized ? WS_MINIMIZE : 0));
    case GWL_EXSTYLE:
      return record->ex_style;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}
