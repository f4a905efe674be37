// Where windows appear. USER32 keeps every window's state (geometry, z-order,
// focus, its screen surface of client pixels); a backend only mirrors that
// state on some output and feeds what happens there back into USER32.
//
// Two directions:
// - USER32 -> backend: the ScreenBackend calls below, made without USER32's
//   lock held, on the thread that changed the window.
// - backend -> USER32: the Deliver* functions (platform/user/backend_sink.cpp),
//   called by the backend from PumpEvents, which USER32 calls from
//   PeekMessageW and WaitMessage on the thread that reads messages. They post
//   input, invalidate, and run the SetWindowPos and close paths, so they may
//   call window procedures (on the owning thread: from any other, the
//   messages are sent across and wait for it).
//
// Waiting: WaitMessage polls EventDescriptor() (when it is not -1) together
// with its own cross-thread wake-up, then calls PumpEvents.
//
// Backends are tried in the order of the table in screen.cpp; the headless one
// always works and is the last row.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/win32_types.h"

namespace screen {

// The memory of one window's screen surface. A backend may hand out memory
// that its output reads in place, so that showing a change takes no copy.
class SurfaceMemory {
 public:
  virtual ~SurfaceMemory() = default;
  virtual uint32_t* Pixels() = 0;
};

// `count` zeroed pixels on the heap.
std::unique_ptr<SurfaceMemory> HeapSurfaceMemory(size_t count);

// The IDC_ numbers of the system cursors LoadCursorW gives.
inline constexpr std::array kSystemCursorIds{32512, 32513, 32514, 32515, 32516, 32642, 32643,
                                             32644, 32645, 32646, 32648, 32649, 32650, 32651};

// A cursor as USER32 holds it: a system cursor by its IDC_ number, or a
// monochrome picture with the planes of CreateCursor.
struct CursorPicture {
  uint32_t serial = 0;  // one for every cursor ever made, never reused
  int system_id = 0;    // 0 for a picture
  int32_t width = 0, height = 0;
  int32_t hot_x = 0, hot_y = 0;
  std::vector<uint8_t> and_plane, xor_plane;
};

class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;

  // `client` is the client area in screen coordinates; titles are UTF-8.
  // A window is created hidden.
  virtual void WindowCreated(HWND, const RECT& /*client*/, const std::string& /*title*/) {}
  virtual void WindowDestroyed(HWND) {}
  virtual void WindowShown(HWND, bool /*visible*/) {}
  // The program minimised or restored the window.
  virtual void WindowMinimized(HWND, bool /*minimized*/) {}
  virtual void WindowMoved(HWND, POINT /*client_origin*/) {}
  virtual void WindowResized(HWND, int32_t /*width*/, int32_t /*height*/) {}
  virtual void WindowRetitled(HWND, const std::string& /*title*/) {}
  // A window property (SetPropW) whose data is a global memory block: its
  // name and bytes, or null bytes when it was removed.
  virtual void WindowPropertyChanged(HWND, const std::string& /*name*/, const std::string* /*bytes*/) {}
  // The owner of a top-level window (GWLP_HWNDPARENT), or null.
  virtual void WindowOwnerChanged(HWND, HWND /*owner*/) {}
  // The client sizes the frame allows, from WM_GETMINMAXINFO; a side of 0
  // means no limit of that kind.
  virtual void WindowSizeLimits(HWND, SIZE /*min_client*/, SIZE /*max_client*/) {}
  virtual void WindowRaised(HWND) {}
  virtual void WindowLowered(HWND) {}
  virtual void WindowFocused(HWND) {}
  // The pointer belongs to `capture` wherever it is (SetCapture), or again to
  // the window under it when null.
  virtual void CaptureChanged(HWND /*capture*/) {}
  // The program moved the pointer to a screen point (SetCursorPos).
  virtual void PointerWarped(POINT /*point*/) {}
  // SetCursor chose the cursor shown while the pointer is over the window.
  virtual void CursorChanged(HWND, const CursorPicture& /*shape*/) {}
  virtual void CursorDestroyed(uint32_t /*serial*/) {}

  // The window's screen surface changed inside `rect` (client coordinates,
  // already clipped to the surface). The surface stays valid until the
  // window is resized or destroyed, both of which the backend hears about.
  virtual void PixelsChanged(HWND, const gdi::PixelSurface& /*surface*/, const RECT& /*rect*/) {}
  // Memory for a surface of `count` zeroed pixels; asked for under USER32's
  // lock, so the backend calls nothing of USER32 here.
  virtual std::unique_ptr<SurfaceMemory> NewSurfaceMemory(size_t count) { return HeapSurfaceMemory(count); }
  // A DC is about to be opened on the window's surface that writes only
  // inside `rect` (client coordinates): the backend must be done reading
  // that part of the surface's memory for what it was told before.
  virtual void SurfaceWillChange(HWND, const RECT& /*rect*/) {}
  virtual void Flush() {}
  // The system sound (MessageBeep); the headless screen has none.
  virtual void Bell() {}

  // A descriptor that becomes readable when the backend has events, or -1.
  virtual int EventDescriptor() const { return -1; }
  // Hands every pending event to the Deliver* functions; never blocks.
  virtual void PumpEvents() {}
};

// The backend in use, chosen at first use.
ScreenBackend& CurrentScreen();
// For tests: puts `backend` in place of the one in use and returns that one.
// Not safe while other threads use the screen.
std::unique_ptr<ScreenBackend> ReplaceScreen(std::unique_ptr<ScreenBackend> backend);

// The virtual screen in memory: 1920 x 1080, or MARLISK_SCREEN_SIZE=WxH.
std::unique_ptr<ScreenBackend> CreateHeadlessScreen();

// --- backend -> USER32 ------------------------------------------------------
// Times are message times in milliseconds (0: the tick count now).

// A key by Linux evdev code (X keycode - 8); USER32 picks the virtual key,
// scan code and extended bit from its US key table (and its own Num Lock
// state for the keypad). Unknown codes are ignored.
void DeliverEvdevKey(uint32_t evdev_code, bool up, bool repeat, DWORD time);
// The cursor moved to `point` (screen coordinates).
void DeliverMouseMove(POINT point, DWORD time);
// button: 0 left, 1 middle, 2 right.
void DeliverMouseButton(int button, bool down, POINT point, DWORD time);
// Signed delta in WHEEL_DELTA units (120 a notch); horizontal for WM_MOUSEHWHEEL.
void DeliverWheel(int delta, bool horizontal, POINT point, DWORD time);
// Part of the client area must be painted again (client coordinates).
void DeliverExpose(HWND hwnd, const RECT& rect);
// The window's client area now lies at `client` (screen coordinates); runs
// the SetWindowPos chain, so WM_MOVE and WM_SIZE follow.
void DeliverConfigure(HWND hwnd, const RECT& client);
// The close box: posts WM_SYSCOMMAND(SC_CLOSE).
void DeliverCloseRequest(HWND hwnd);
void DeliverMinimized(HWND hwnd, bool minimized);
void DeliverFocus(HWND hwnd, bool focused);
// The server sent a key to this window: without a window manager the focus
// follows the pointer, so a window that lost the focus to one that has gone
// gets keys again without a click. The focus moves there first.
void DeliverKeyboardTarget(HWND hwnd);
// The output is gone: WM_QUIT is posted once to every queue.
void DeliverBroken();

}  // namespace screen
