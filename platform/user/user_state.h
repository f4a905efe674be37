// USER32's state root: the window table, the z-order, the per-thread message
// queues and the system-wide input state, all behind one lock.
//
// The lock is never held while a window procedure runs: procedures re-enter
// USER32. A WindowRecord pointer is valid only while the lock is held; code
// that calls a procedure looks the window up again afterwards.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/screen/screen.h"
#include "platform/user/update_region.h"
#include "platform/user/user32.h"

namespace user {

struct ThreadQueue;

// A message sent from another thread, waiting for the owner of its window.
struct SentMessage {
  MSG msg{};
  LRESULT result = 0;
  bool done = false;
  std::shared_ptr<ThreadQueue> sender;
};

struct ThreadQueue {
  ThreadQueue();
  ~ThreadQueue();
  ThreadQueue(const ThreadQueue&) = delete;
  ThreadQueue& operator=(const ThreadQueue&) = delete;

  std::thread::id thread;
  DWORD thread_id = 0;  // GetCurrentThreadId of the owner
  bool alive = true;  // false once the thread has ended
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::deque<MSG> posted;
  std::deque<MSG> input;  // keyboard and mouse, in hardware order
  bool quit_pending = false;
  int quit_code = 0;
  // Set by anything new (post, input, invalidation, quit); cleared when the
  // thread looks at its queue. WaitMessage returns at once while it is set.
  bool changed = false;
  int wake_fd = -1;  // eventfd: wakes WaitMessage from other threads
  // epoll over wake_fd and the screen's descriptor, made on first ask
  // (GetMessageQueueDescriptor).
  int poll_fd = -1;
  int polled_screen_fd = -1;
  bool wake_signalled = false;  // written and not yet drained
  BYTE key_state[256] = {};  // synchronous: follows the messages removed
  DWORD message_time = 0;

  void Wake();
  void DrainWake();
};

struct WindowRecord {
  HWND handle = nullptr;
  std::shared_ptr<ThreadQueue> queue;  // of the owning thread
  WNDCLASSEXW window_class{};
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  RECT window{};  // outer rectangle, screen coordinates
  RECT client{};  // client area, screen coordinates
  RECT restored{};  // the outer rectangle to return to from maximised
  std::wstring text;  // UTF-16 units
  LONG_PTR user_data = 0;
  LONG_PTR id = 0;
  bool visible = false;
  bool minimized = false;
  bool ever_shown = false;
  bool destroying = false;

  UpdateRegion update;  // client coordinates
  bool erase_pending = false;

  // The screen surface: what the screen shows of the client area.
  std::unique_ptr<screen::SurfaceMemory> pixels;  // null for an empty surface
  int32_t surface_width = 0;
  int32_t surface_height = 0;
  std::vector<HDC> dcs;  // window DCs still out (GetDC, BeginPaint)

  std::map<std::wstring, HANDLE> properties;  // SetPropW
  HWND owner = nullptr;  // GWLP_HWNDPARENT of a top-level window

  LONG ClientWidth() const { return client.right - client.left; }
  LONG ClientHeight() const { return client.bottom - client.top; }
};

struct ClickRecord {
  HWND window = nullptr;
  LRESULT hit = HTNOWHERE;  // the part of the window clicked
  UINT button_down = 0;  // the WM_xBUTTONDOWN of the last click; 0 after a double click
  DWORD time = 0;
  POINT point{};
};

// Input waits here, in hardware order, until a thread reads messages; only
// then is its window chosen (focus, capture, the window under the cursor),
// as on Windows, so that a SetCapture or SetFocus made while handling one
// message already steers the input queued behind it.
struct RawInput {
  enum class Kind { Key, Move, Button, Wheel };
  Kind kind = Kind::Key;
  UINT message = 0;   // the client message: WM_KEYDOWN / WM_SYSKEYDOWN ..., WM_xBUTTONDOWN ...
  WPARAM wParam = 0;  // key: virtual key; mouse: MK_ flags (and the wheel delta)
  LPARAM lParam = 0;  // key: the keystroke flags
  POINT cursor{};
  DWORD time = 0;
};

struct InputState {
  std::deque<RawInput> raw;
  BYTE async_keys[256] = {};
  POINT cursor{0, 0};
  HWND capture = nullptr;
  HWND leave_tracked = nullptr;  // TrackMouseEvent(TME_LEAVE), until it is told
  HWND focus = nullptr;
  HWND active = nullptr;
  ClickRecord last_click;
  UINT double_click_time = 500;
};

struct UserState {
  std::mutex mutex;
  struct Slot {
    std::unique_ptr<WindowRecord> record;
    uint32_t generation = 0;
  };
  std::vector<Slot> slots;
  std::vector<HWND> z_order;  // topmost first
  InputState input;
};

UserState& State();
std::unique_lock<std::mutex> Lock();

// The calling thread's queue, made on first use.
std::shared_ptr<ThreadQueue> CurrentQueue();
// The queue of the thread with that GetCurrentThreadId, or null.
std::shared_ptr<ThreadQueue> FindThreadQueue(DWORD thread_id);

// Under the lock: the live record of hwnd, or null.
WindowRecord* FindWindowRecord(HWND hwnd);
// Under the lock: the record, or null with ERROR_INVALID_WINDOW_HANDLE set.
WindowRecord* CheckWindow(HWND hwnd);
HWND AddWindowRecord(std::unique_ptr<WindowRecord> record);
void RemoveWindowRecord(HWND hwnd);

// Under the lock: appends to the owner's queue and wakes it.
void PostToQueue(ThreadQueue& queue, const MSG& msg);
void PostInput(ThreadQueue& queue, const MSG& msg);

// Sending across threads (sent_messages.cpp). The lock is not held.
// Blocks until the owner of hwnd has run its procedure (or the window or
// that thread is gone: 0), handling messages sent to this thread meanwhile.
LRESULT SendToOtherThread(HWND hwnd, const std::shared_ptr<ThreadQueue>& target, UINT message, WPARAM wParam,
                          LPARAM lParam);
// Under the lock: queues a sent message that nobody waits for.
void NotifyOtherThread(HWND hwnd, ThreadQueue& target, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the procedures of the messages other threads sent to this one.
void DispatchIncomingSent();
// Under the lock: ends the waits of senders whose message can no longer be
// handled (its window is destroyed, or every message when hwnd is null).
void AbandonSent(ThreadQueue& queue, HWND hwnd);

// Calls the window procedure of hwnd without the lock held: directly on the
// owning thread, from any other thread as a message sent across. Returns 0
// for a window that is gone.
LRESULT SendToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The same, except that a message for another thread's window is left for
// that thread without waiting (SendNotifyMessageW). Activation, focus and
// capture changes tell the other thread's window this way, so no thread
// waits for another while it changes its own windows.
void NotifyWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Under the lock: whether hwnd belongs to another thread than the caller.
bool OwnedByOtherThread(const WindowRecord& record);

// What a screen backend reports about another thread's window is posted to
// that thread as one of these and carried out by its DispatchMessageW.
constexpr UINT kDeliverConfigureMessage = 0x03F0;
constexpr UINT kDeliverMinimizedMessage = 0x03F1;
constexpr UINT kDeliverFocusMessage = 0x03F2;
// Carries out one of the messages above; false for any other message.
bool DispatchDelivery(const MSG& msg);

// The topmost visible window containing the screen point, or null.
HWND WindowAtPoint(POINT point);

// Window sizes stay within what the 16-bit words of WM_SIZE can carry.
constexpr int kLargestWindowSide = 32767;

// Geometry of the fixed frame (platform/user/window_geometry.cpp).
RECT FrameInsets(DWORD style);
// Under the lock: the hit-test code (HTCLIENT, HTCAPTION, ...) of a screen point.
LRESULT HitTest(const WindowRecord& record, POINT point);

// Class lookup for CreateWindowExW (platform/user/window_class.cpp).
bool FindClass(LPCWSTR name, WNDCLASSEXW* out);
void ResetClasses();

// Screen surfaces (platform/user/screen_surface.cpp). ResizeSurface runs under
// the lock; NotifyPixelsChanged without it.
void ResizeSurface(WindowRecord& record);
void NotifyPixelsChanged(HWND hwnd, const RECT& rect);
// Under the lock: a DC on the window's screen surface, and its release.
HDC OpenWindowDc(WindowRecord& record);
bool CloseWindowDc(WindowRecord& record, HDC hdc);

DWORD MessageTime(DWORD time);
// Under the lock: the synchronous key state follows a removed input message (key_state.cpp).
void UpdateSyncKeyState(ThreadQueue& queue, const MSG& msg);
// A key's down/up in a 256-entry table: the key itself (by side for the
// modifiers), the generic modifier, and the toggle bit on a down transition.
void SetKey(BYTE* table, BYTE vk, BYTE scan, bool extended, bool down);

// Input turned into queued messages (keyboard_input.cpp, mouse_input.cpp).
// Called under the lock; false for input that cannot be carried out.
bool InjectKey(WORD vk, WORD scan, bool extended, bool up, DWORD time);
// A UTF-16 unit typed as a VK_PACKET key.
bool InjectCharacter(WORD unit, bool up, DWORD time);
void InjectMouseMove(POINT to, DWORD time);
// button: 0 left, 1 middle, 2 right.
void InjectMouseButton(int button, bool down, DWORD time);
void InjectWheel(int delta, bool horizontal, DWORD time);
// Under the lock: every thread's queue is woken, or given a quit request.
void WakeAllQueues();
void QuitAllQueues();
// Under the lock: appends raw input and wakes every thread, since its window
// is not known yet.
void PushRawInput(const RawInput& input);
// Under the lock: gives the oldest raw input its window and queues the
// message there (input_routing.cpp). False when there was none.
bool RouteNextInput();
std::string ToUtf8(const std::wstring& text);

// GWLP_HWNDPARENT of a top-level window: its owner, which the backend hears
// of; the previous owner (window_props.cpp).
LONG_PTR SetOwner(HWND hwnd, HWND owner);

// Window placement and activation (window_pos.cpp, activation.cpp). Each
// sends messages, so none is called with the lock held.
BOOL ApplyWindowPos(WINDOWPOS& pos);
void Activate(HWND hwnd);
void Deactivate(HWND hwnd);
LRESULT SendSizeMessage(HWND hwnd);
LRESULT SendMoveMessage(HWND hwnd);
// The defaults DefWindowProcW leaves in WM_GETMINMAXINFO, and the clamp of
// an outer size to its track sizes for the styles that have them (windows.cpp).
void FillMinMaxInfo(MINMAXINFO& info);
bool HasTrackLimits(DWORD style);
void ClampToTrackSize(const MINMAXINFO& info, int& width, int& height);
// Mouse capture (mouse_input.cpp): drops capture held by hwnd, with WM_CAPTURECHANGED.
void ReleaseCaptureOf(HWND hwnd);

}  // namespace user
