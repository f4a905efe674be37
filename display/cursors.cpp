// Cursors.
#include "display/windows.h"

namespace xdisplay {

void DefineWindowCursor(Window window, Cursor cursor) {
  if (DrawableRecord* record = AnyLiveWindow(window)) record->window_state.cursor = cursor;
}

}  // namespace xdisplay
