// The window procedure of the class "TavrinXWin32": Win32 messages become X
// events here.
//
// It runs only on the thread that created the window, and takes DisplayLock
// (recursively: usually its caller, the message pump or a Win32 call made
// under the lock, already holds it; a thread waiting for messages does not).
#pragma once

#include <functional>
#include <string>

#include "platform/win32.h"

namespace xdisplay {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Runs `work`, Win32 calls that send messages to `hwnd`, on the window's own
// thread: at once when that is the caller, else from that thread's next
// pump, so the caller never waits for another thread while it holds
// DisplayLock. DisplayLock held.
void RunOnWindowThread(HWND hwnd, std::function<void()> work);

// The Win32 window calls that send the window messages, through
// RunOnWindowThread: the library's window calls use these.
void ShowWindowOnOwner(HWND hwnd, int command);
void UpdateWindowOnOwner(HWND hwnd);
void SetWindowPosOnOwner(HWND hwnd, HWND insert_after, int x, int y, int width, int height, UINT flags);
void SetForegroundWindowOnOwner(HWND hwnd);
void SetWindowTextOnOwner(HWND hwnd, std::wstring text);
void DestroyWindowOnOwner(HWND hwnd);

// Posted to a window whose thread has work waiting for it.
constexpr UINT kRunWindowWorkMessage = WM_APP + 1;
// Runs the work waiting for hwnd; drops it when the window is destroyed.
void RunWindowWork(HWND hwnd);
void ForgetWindowWork(HWND hwnd);

}  // namespace xdisplay
