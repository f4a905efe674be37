// What the window calls share.
#pragma once

#include "display/display.h"
#include "platform/win32.h"

namespace xdisplay {

// The record of a window that still has its Win32 window, or null. Called
// with DisplayLock held.
DrawableRecord* LiveWindow(Window window);
// The X window a top-level window's handle stands for; None for null.
Window WindowOfHandle(HWND hwnd);
// The top-level window at a point of the screen, or None.
Window TopLevelAt(POINT screen);

// The outer size of a top-level window whose client area is width x height:
// the client grown by the frame of WS_OVERLAPPEDWINDOW without a menu.
SIZE OuterWindowSize(int32_t width, int32_t height);
// The same for a window of the given style (pop-ups have no frame).
SIZE OuterWindowSize(DWORD style, int32_t width, int32_t height);

// What a new window is made with.
struct WindowRequest {
  int32_t x = 0, y = 0;
  int32_t width = 0, height = 0;
  uint32_t border_width = 0;
  uint32_t border_pixel = 0;
  uint32_t background = 0;
  bool override_redirect = false;
};
// A top-level window when `parent` is the root or names no window, else a
// child of it. The new XID, or 0. Called with DisplayLock held.
Window CreateXWindow(Window parent, const WindowRequest& request);

// --- the window tree (display/windows_tree.cpp) ---------------------------
// A child window is a record with a backing store and no Win32 window; its
// top-level window shows it on the screen over its own picture.

bool IsChild(const DrawableRecord& record);
// The record of a child window not yet destroyed, or null.
DrawableRecord* LiveChild(Window window);
// A top-level window with its handle, or a child not yet destroyed.
DrawableRecord* AnyLiveWindow(Window window);
// The top-level window a window lies in (itself for a top-level one), or 0.
Window TopLevelOf(Window window);
// Where the child's inside begins in its top-level window's client area.
POINT ChildOrigin(Window window);
// Mapped, and every ancestor mapped up to a mapped top-level window.
bool WindowViewable(Window window);
// Draws the mapped children of a top-level window, with their borders, over
// its picture on `target` (a DC on its client area).
void PresentChildren(const DrawableRecord& top, HDC target);
// Copies a top-level window and its children to the screen now.
void ShowTopLevel(DrawableRecord& top);
// The deepest viewable window under a point of a top-level window's client
// area, and the point in that window. Returns the top-level window itself
// when no child is there.
Window ChildAt(Window top, POINT& point);
// The window a pointer event at `point` (in the top-level window's client
// area) goes to: the deepest window there that selected `mask`, else the
// nearest ancestor that did, else the top-level window, which takes input
// events whatever its mask. `point` becomes the receiver's coordinates and
// `subwindow` its child the pointer is in (None when it is the deepest).
// None when a window on the way up stops the event (do_not_propagate_mask).
Window RouteInput(Window top, int32_t mask, POINT& point, Window* subwindow);

// Children of top-level or child windows (display/windows_children.cpp):
// what the window calls do for a window without a Win32 window.
int MapChild(Window window);
int UnmapChild(Window window);
// Destroys the window's children, inferiors first, with their events.
void DestroyChildren(DrawableRecord& record);
void DestroyChild(Window window);
void MoveResizeChild(Window window, int32_t x, int32_t y, int32_t width, int32_t height);
void RestackChild(Window window, bool to_top);

// --- cursors (display/cursors.cpp) ----------------------------------------
// Gives the window the cursor (None: its parent's, the arrow for a top-level
// window), shown whenever the pointer is over it.
void DefineWindowCursor(Window window, Cursor cursor);
// The cursor the window shows, or null for the class cursor (the arrow).
HCURSOR WindowCursor(Window window);

// --- structure events (display/windows_notify.cpp) ------------------------
// Queues `event` (its type and type-specific fields set) to the window
// itself when it selected StructureNotifyMask and to its parent when that
// selected SubstructureNotifyMask, with `event` naming the receiver.
void QueueStructureEvent(Window window, XEvent event);
void QueueMapNotify(Window window);
void QueueUnmapNotify(Window window);
void QueueDestroyNotify(Window window);
// A ConfigureNotify of the window's geometry; `event` is left for the
// receiver.
XEvent ConfigureEvent(Window window, int32_t x, int32_t y, int32_t width, int32_t height, int border_width,
                      Bool override_redirect);
// The window's geometry as XGetWindowAttributes reports it.
void QueueConfigureNotify(Window window);
// An Expose of the whole window for each viewable window from `window` down
// that selected ExposureMask.
void QueueExposeTree(Window window);
// The same for each child of a top-level window that lies in `painted` (a
// rectangle of its client area).
void QueueChildExposes(Window top, const RECT& painted);

}  // namespace xdisplay
