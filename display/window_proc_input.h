// The window procedure's input messages: keys, buttons, motion and the
// wheel. Each queues its events whether or not the window has a record;
// `xid` is the window's stored XID as read.
#pragma once

#include "X11/Xlib.h"
#include "platform/win32.h"

namespace xdisplay {

// A key of the table is queued and consumed (returns 0); any other key goes
// to DefWindowProcW, whose result is returned, and queues nothing.
LRESULT OnKey(HWND hwnd, Window xid, UINT message, WPARAM wParam, LPARAM lParam);
void OnMouseMove(HWND hwnd, Window xid, LPARAM lParam);
void OnButtonDown(HWND hwnd, Window xid, UINT message, LPARAM lParam);
void OnButtonUp(HWND hwnd, Window xid, UINT message, WPARAM wParam, LPARAM lParam);
void OnMouseWheel(HWND hwnd, Window xid, WPARAM wParam, LPARAM lParam);

// Focus, crossing and visibility (display/window_proc_focus.cpp).
// FocusIn or FocusOut, and KeymapNotify after a FocusIn.
void OnFocusChange(Window xid, bool focused);
// VisibilityNotify: unobscured when shown, fully obscured when minimised,
// unobscured again when restored.
void OnShowWindow(Window xid, bool shown);
void OnSizeVisibility(Window xid, WPARAM size_type);
// LeaveNotify and EnterNotify when the motion at `client` (in the top-level
// window's client area) is in another window than the last.
void TrackPointerCrossing(HWND hwnd, Window top, POINT client);
// LeaveNotify when the pointer has gone off the top-level window to no
// window of the program's (WM_MOUSELEAVE).
void OnPointerLeft(HWND hwnd, Window top);
// Drops what these remember of a window that is destroyed.
void ForgetWindowPointerState(Window xid);

}  // namespace xdisplay
