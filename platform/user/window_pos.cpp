// Placing windows: the SetWindowPos chain (WM_WINDOWPOSCHANGING,
// WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, whose default handling sends WM_MOVE
// and WM_SIZE) and SetWindowPos itself.
#include <algorithm>

#include "platform/kernel/kernel32.h"
#include "platform/screen/screen.h"
#include "platform/user/user_state.h"

namespace user {
namespace {

bool SameSize(const RECT& a, const RECT& b) {
  return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

void Restack(HWND hwnd, HWND after) {
  std::vector<HWND>& order = State().z_order;
  std::erase(order, hwnd);
  auto at = order.begin();
  if (after == HWND_BOTTOM)
    at = order.end();
  else if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
    at = std::find(order.begin(), order.end(), after);
    if (at != order.end()) ++at;
  }
  order.insert(at, hwnd);
}

// After a size change: with CS_HREDRAW / CS_VREDRAW the whole client, else
// only what was not there before.
void InvalidateAfterResize(WindowRecord& record, const RECT& old_client) {
  LONG width = record.ClientWidth(), height = record.ClientHeight();
  LONG old_width = old_client.right - old_client.left, old_height = old_client.bottom - old_client.top;
  UINT redraw = record.window_class.style;
  bool whole = ((redraw & CS_HREDRAW) && width != old_width) || ((redraw & CS_VREDRAW) && height != old_height);
  if (whole) {
    record.update.Add(RECT{0, 0, width, height});
  } else {
    record.update.Add(RECT{old_width, 0, width, height});
    record.update.Add(RECT{0, old_height, width, height});
  }
  record.update.Intersect(RECT{0, 0, width, height});
  if (!record.update.Empty()) {
    record.erase_pending = true;
    record.queue->Wake();
  }
}

struct Outcome {
  bool moved = false, resized = false, raised = false, lowered = false, shown = false, hidden = false;
  RECT client{};
};

// Under the lock: moves the record to the new rectangle and z position.
Outcome Commit(WindowRecord& record, const WINDOWPOS& pos, const RECT& new_client) {
  Outcome outcome;
  RECT old_client = record.client;
  record.window = RECT{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
  record.client = new_client;
  outcome.client = new_client;
  outcome.moved = new_client.left != old_client.left || new_client.top != old_client.top;
  outcome.resized = !SameSize(new_client, old_client);
  if (outcome.resized) {
    ResizeSurface(record);
    InvalidateAfterResize(record, old_client);
  }
  if (!(pos.flags & SWP_NOZORDER)) {
    Restack(record.handle, pos.hwndInsertAfter);
    outcome.raised = pos.hwndInsertAfter == HWND_TOP || pos.hwndInsertAfter == HWND_TOPMOST;
    outcome.lowered = pos.hwndInsertAfter == HWND_BOTTOM;
  }
  if ((pos.flags & SWP_SHOWWINDOW) && !record.visible) {
    outcome.shown = record.visible = true;
    record.update.Add(RECT{0, 0, record.ClientWidth(), record.ClientHeight()});
    record.erase_pending = true;
    record.queue->Wake();
  }
  if ((pos.flags & SWP_HIDEWINDOW) && record.visible) {
    record.visible = false;
    outcome.hidden = true;
    record.update.Clear();
  }
  return outcome;
}

void Notify(HWND hwnd, const Outcome& outcome) {
  screen::ScreenBackend& backend = screen::CurrentScreen();
  if (outcome.moved) backend.WindowMoved(hwnd, POINT{outcome.client.left, outcome.client.top});
  if (outcome.resized)
    backend.WindowResized(hwnd, outcome.client.right - outcome.client.left, outcome.client.bottom - outcome.client.top);
  if (outcome.raised) backend.WindowRaised(hwnd);
  if (outcome.lowered) backend.WindowLowered(hwnd);
  if (outcome.shown) backend.WindowShown(hwnd, true);
  if (outcome.hidden) backend.WindowShown(hwnd, false);
}

// A changed frame may come with new limits: the backend hears the client
// sizes WM_GETMINMAXINFO now allows, where they differ from the defaults.
void ReportSizeLimits(HWND hwnd) {
  RECT insets;
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || !HasTrackLimits(record->style)) return;
    insets = FrameInsets(record->style);
  }
  MINMAXINFO defaults{};
  FillMinMaxInfo(defaults);
  MINMAXINFO info = defaults;
  SendToWindow(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  LONG frame_width = insets.left + insets.right, frame_height = insets.top + insets.bottom;
  auto client = [&](POINT outer, POINT standard) {
    if (outer.x == standard.x && outer.y == standard.y) return SIZE{0, 0};
    return SIZE{std::max<LONG>(1, outer.x - frame_width), std::max<LONG>(1, outer.y - frame_height)};
  };
  screen::CurrentScreen().WindowSizeLimits(hwnd, client(info.ptMinTrackSize, defaults.ptMinTrackSize),
                                           client(info.ptMaxTrackSize, defaults.ptMaxTrackSize));
}

}  // namespace

BOOL ApplyWindowPos(WINDOWPOS& pos) {
  HWND hwnd = pos.hwnd;
  RECT old_window, old_client;
  {
    auto lock = Lock();
    WindowRecord* record = CheckWindow(hwnd);
    if (!record) return FALSE;
    old_window = record->window;
    old_client = record->client;
  }
  if (pos.flags & SWP_NOMOVE) pos.x = old_window.left, pos.y = old_window.top;
  if (pos.flags & SWP_NOSIZE)
    pos.cx = old_window.right - old_window.left, pos.cy = old_window.bottom - old_window.top;
  if (!(pos.flags & SWP_NOSENDCHANGING)) SendToWindow(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  pos.cx = std::clamp(pos.cx, 0, kLargestWindowSide);
  pos.cy = std::clamp(pos.cy, 0, kLargestWindowSide);
  RECT new_window{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
  RECT new_client{old_client.left + pos.x - old_window.left, old_client.top + pos.y - old_window.top,
                  old_client.right + pos.x - old_window.left, old_client.bottom + pos.y - old_window.top};
  if (!SameSize(new_window, old_window) || (pos.flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS params{{new_window, old_window, old_client}, &pos};
    SendToWindow(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    new_client = params.rgrc[0];
  }
  Outcome outcome;
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record) return FALSE;
    outcome = Commit(*record, pos, new_client);
  }
  if (!outcome.resized) pos.flags |= SWP_NOCLIENTSIZE;
  if (!outcome.moved) pos.flags |= SWP_NOCLIENTMOVE;
  Notify(hwnd, outcome);
  if (pos.flags & SWP_FRAMECHANGED) ReportSizeLimits(hwnd);
  SendToWindow(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  return TRUE;
}

LRESULT SendSizeMessage(HWND hwnd) {
  WPARAM type = SIZE_RESTORED;
  LONG width = 0, height = 0;
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record) return 0;
    if (record->minimized) {
      type = SIZE_MINIMIZED;
    } else {
      if (record->style & WS_MAXIMIZE) type = SIZE_MAXIMIZED;
      width = record->ClientWidth();
      height = record->ClientHeight();
    }
  }
  return SendToWindow(hwnd, WM_SIZE, type, MAKELPARAM(width, height));
}

LRESULT SendMoveMessage(HWND hwnd) {
  POINT origin;
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record) return 0;
    origin = POINT{record->client.left, record->client.top};
  }
  return SendToWindow(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

}  // namespace user

using namespace user;

extern "C" BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  {
    auto lock = Lock();
    if (!CheckWindow(hwnd)) return FALSE;
  }
  WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags & ~(SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE)};
  if (!ApplyWindowPos(pos)) return FALSE;
  if ((flags & SWP_SHOWWINDOW) && !(flags & SWP_NOACTIVATE)) Activate(hwnd);
  return TRUE;
}

extern "C" BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, HWND_TOP, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}
