// Mouse input: the cursor, the buttons and the wheel as raw input; the
// capture and the double-click time.
#include <algorithm>

#include "platform/kernel/kernel32.h"
#include "platform/screen/screen.h"
#include "platform/user/user_state.h"

namespace user {
namespace {

constexpr BYTE kDown = 0x80;
constexpr UINT kDefaultDoubleClickTime = 500;
constexpr UINT kLongestDoubleClickTime = 5000;
// Button number -> its virtual key and its WM_xBUTTONDOWN.
constexpr BYTE kButtonKeys[] = {VK_LBUTTON, VK_MBUTTON, VK_RBUTTON};
constexpr UINT kButtonDown[] = {WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};

WPARAM MouseKeys(const BYTE* keys) {
  WPARAM flags = 0;
  if (keys[VK_LBUTTON] & kDown) flags |= MK_LBUTTON;
  if (keys[VK_RBUTTON] & kDown) flags |= MK_RBUTTON;
  if (keys[VK_MBUTTON] & kDown) flags |= MK_MBUTTON;
  if (keys[VK_SHIFT] & kDown) flags |= MK_SHIFT;
  if (keys[VK_CONTROL] & kDown) flags |= MK_CONTROL;
  return flags;
}

RawInput MouseInput(RawInput::Kind kind, UINT message, WPARAM wParam, DWORD time) {
  RawInput raw;
  raw.kind = kind;
  raw.message = message;
  raw.wParam = wParam;
  raw.cursor = State().input.cursor;
  raw.time = MessageTime(time);
  return raw;
}

}  // namespace

void InjectMouseMove(POINT to, DWORD time) {
  InputState& input = State().input;
  input.cursor = POINT{std::clamp<LONG>(to.x, 0, GetSystemMetrics(SM_CXSCREEN) - 1),
                       std::clamp<LONG>(to.y, 0, GetSystemMetrics(SM_CYSCREEN) - 1)};
  RawInput raw = MouseInput(RawInput::Kind::Move, WM_MOUSEMOVE, MouseKeys(input.async_keys), time);
  // Moves coalesce: a move behind a move replaces it.
  if (!input.raw.empty() && input.raw.back().kind == RawInput::Kind::Move)
    input.raw.back() = raw;
  else
    PushRawInput(raw);
}

void InjectMouseButton(int button, bool down, DWORD time) {
  if (button < 0 || button > 2) return;
  InputState& input = State().input;
  SetKey(input.async_keys, kButtonKeys[button], 0, false, down);
  UINT message = down ? kButtonDown[button] : kButtonDown[button] + 1;
  PushRawInput(MouseInput(RawInput::Kind::Button, message, MouseKeys(input.async_keys), time));
}

void InjectWheel(int delta, bool horizontal, DWORD time) {
  InputState& input = State().input;
  WPARAM wParam = MAKEWPARAM(WORD(MouseKeys(input.async_keys)), WORD(int16_t(delta)));
  PushRawInput(MouseInput(RawInput::Kind::Wheel, horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, wParam, time));
}

void ReleaseCaptureOf(HWND hwnd) {
  {
    auto lock = Lock();
    if (State().input.capture != hwnd || !hwnd) return;
    State().input.capture = nullptr;
  }
  screen::CurrentScreen().CaptureChanged(nullptr);
  NotifyWindow(hwnd, WM_CAPTURECHANGED, 0, 0);
}

}  // namespace user

using namespace user;

extern "C" BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  auto lock = Lock();
  *point = State().input.cursor;
  return TRUE;
}

extern "C" BOOL SetCursorPos(int x, int y) {
  {
    auto lock = Lock();
    InjectMouseMove(POINT{x, y}, 0);
  }
  screen::CurrentScreen().PointerWarped(POINT{x, y});
  return TRUE;
}

extern "C" BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto lock = Lock();
  InputState& input = State().input;
  if (!(track->dwFlags & TME_LEAVE)) return TRUE;
  if (track->dwFlags & TME_CANCEL) {
    if (input.leave_tracked == track->hwndTrack) input.leave_tracked = nullptr;
    return TRUE;
  }
  if (!CheckWindow(track->hwndTrack)) return FALSE;
  input.leave_tracked = track->hwndTrack;
  return TRUE;
}

extern "C" HWND SetCapture(HWND hwnd) {
  HWND previous;
  {
    auto lock = Lock();
    if (!CheckWindow(hwnd)) return nullptr;
    previous = State().input.capture;
    if (previous == hwnd) return previous;
    State().input.capture = hwnd;
  }
  screen::CurrentScreen().CaptureChanged(hwnd);
  if (previous) NotifyWindow(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return previous;
}

extern "C" BOOL ReleaseCapture(void) {
  HWND previous;
  {
    auto lock = Lock();
    previous = State().input.capture;
  }
  ReleaseCaptureOf(previous);
  return TRUE;
}

extern "C" HWND GetCapture(void) {
  auto lock = Lock();
  HWND capture = State().input.capture;
  WindowRecord* record = FindWindowRecord(capture);
  return record && record->queue->thread == std::this_thread::get_id() ? capture : nullptr;
}

extern "C" UINT GetDoubleClickTime(void) {
  auto lock = Lock();
  return State().input.double_click_time;
}

extern "C" BOOL SetDoubleClickTime(UINT milliseconds) {
  auto lock = Lock();
  State().input.double_click_time =
      milliseconds == 0 ? kDefaultDoubleClickTime : std::min(milliseconds, kLongestDoubleClickTime);
  return TRUE;
}
