// Routing raw input to windows when a thread reads its messages: keys to the
// focus window (the active window, as SYS keys, when nothing has the focus);
// the mouse to the capture window, else to the topmost window under the
// cursor in the part the cursor is on; the wheel to the capture window, the
// window under the cursor or the focus window.
#include <cstdlib>

#include "platform/user/user_state.h"

namespace user {
namespace {

// The SYS form of a key message (WM_KEYDOWN -> WM_SYSKEYDOWN).
UINT SystemForm(UINT message) { return message == WM_KEYDOWN || message == WM_KEYUP ? message + 4 : message; }

void RouteKey(const RawInput& raw) {
  InputState& input = State().input;
  UINT message = raw.message;
  WindowRecord* record = FindWindowRecord(input.focus);
  if (!record) {
    record = FindWindowRecord(input.active);
    message = SystemForm(message);
  }
  if (record) PostInput(*record->queue, MSG{record->handle, message, raw.wParam, raw.lParam, raw.time, raw.cursor, 0});
}

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// A second press of the same button on the same part of the same window,
// soon enough and close enough to the first, is a double click (for
// CS_DBLCLKS classes); a third press starts over.
UINT ClassifyPress(const WindowRecord& target, LRESULT hit, const RawInput& raw) {
  ClickRecord& last = State().input.last_click;
  bool near = std::abs(raw.cursor.x - last.point.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
              std::abs(raw.cursor.y - last.point.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  bool soon = raw.time - last.time <= State().input.double_click_time;
  bool repeat = last.window == target.handle && last.hit == hit && last.button_down == raw.message && near && soon;
  if (repeat && (target.window_class.style & CS_DBLCLKS)) {
    last.button_down = 0;
    return raw.message + 2;  // WM_xBUTTONDBLCLK
  }
  last = ClickRecord{target.handle, hit, raw.message, raw.time, raw.cursor};
  return raw.message;
}

// Client messages carry client coordinates and the MK_ flags; non-client
// ones (WM_NCxxx, 0xA0 + the client offset) screen coordinates and the hit code.
void RouteMouse(const RawInput& raw) {
  InputState& input = State().input;
  WindowRecord* record = FindWindowRecord(input.capture);
  LRESULT hit = HTCLIENT;
  if (!record) {
    record = FindWindowRecord(WindowAtPoint(raw.cursor));
    if (record) hit = HitTest(*record, raw.cursor);
  }
  // A window tracking the leave hears once the cursor is off its client area.
  if (input.leave_tracked && (!record || record->handle != input.leave_tracked || hit != HTCLIENT)) {
    if (WindowRecord* tracked = FindWindowRecord(input.leave_tracked))
      PostToQueue(*tracked->queue, MSG{tracked->handle, WM_MOUSELEAVE, 0, 0, raw.time, raw.cursor, 0});
    input.leave_tracked = nullptr;
  }
  if (!record) return;
  UINT message = raw.message;
  if (IsButtonDown(message)) message = ClassifyPress(*record, hit, raw);
  MSG msg{record->handle, message, raw.wParam, 0, raw.time, raw.cursor, 0};
  if (hit == HTCLIENT) {
    msg.lParam = MAKELPARAM(raw.cursor.x - record->client.left, raw.cursor.y - record->client.top);
  } else {
    msg.message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    msg.wParam = WPARAM(hit);
    msg.lParam = MAKELPARAM(raw.cursor.x, raw.cursor.y);
  }
  PostInput(*record->queue, msg);
}

void RouteWheel(const RawInput& raw) {
  InputState& input = State().input;
  WindowRecord* record = FindWindowRecord(input.capture);
  if (!record) record = FindWindowRecord(WindowAtPoint(raw.cursor));
  if (!record) record = FindWindowRecord(input.focus);
  if (!record) return;
  PostInput(*record->queue,
            MSG{record->handle, raw.message, raw.wParam, MAKELPARAM(raw.cursor.x, raw.cursor.y), raw.time, raw.cursor, 0});
}

}  // namespace

void PushRawInput(const RawInput& input) {
  State().input.raw.push_back(input);
  WakeAllQueues();
}

bool RouteNextInput() {
  std::deque<RawInput>& raw = State().input.raw;
  if (raw.empty()) return false;
  RawInput next = raw.front();
  raw.pop_front();
  switch (next.kind) {
    case RawInput::Kind::Key:
      RouteKey(next);
      break;
    case RawInput::Kind::Move:
    case RawInput::Kind::Button:
      RouteMouse(next);
      break;
    case RawInput::Kind::Wheel:
      RouteWheel(next);
      break;
  }
  return true;
}

}  // namespace user
