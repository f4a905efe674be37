/* Moves and resizes itself and prints every ConfigureNotify it hears (on
   standard error: standard output carries the requests); the last one must
   say where the window ended and how large it is. */
#include <stdio.h>

#include <X11/Xlib.h>

#include "requests.h"

/* Maps a window, changes its place and size three times, and compares the last ConfigureNotify
   values with what XGetWindowAttributes says. It then paints in the area gained by growing, so the
   pixel requests also depend on the new size. Failed comparisons are counted and the program goes
   on until it is closed. */
static int failures;

int main(void) {
  Display* display = XOpenDisplay(NULL);
  int screen, seen = 0, last_x = -1, last_y = -1, last_width = -1, last_height = -1;
  Window window;
  XWindowAttributes attributes;
  GC gc;
  Atom wm_delete;
  XEvent event;

  if (!display) {
    fprintf(stderr, "cannot open display\n");
    return 1;
  }
  screen = DefaultScreen(display);
  window = XCreateSimpleWindow(display, RootWindow(display, screen), 40, 40, 160, 100, 1,
                               BlackPixel(display, screen), 0x808080);
  XStoreName(display, window, "Move and resize");
  XSelectInput(display, window, StructureNotifyMask | ExposureMask);
  wm_delete = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &wm_delete, 1);
  XMapWindow(display, window);
  for (;;) {
    XNextEvent(display, &event);
    if (event.type == MapNotify) break;
  }

  /* The last request sets both place and size, so the earlier two may be overtaken but the end
     must be 260 x 170. */
  XMoveWindow(display, window, 120, 90);
  XResizeWindow(display, window, 240, 150);
  XMoveResizeWindow(display, window, 200, 160, 260, 170);
  /* XSync returns after the server has handled the requests, so their events are queued and the
     XPending loop can drain them without blocking. */
  XSync(display, False);
  while (XPending(display)) {
    XNextEvent(display, &event);
    if (event.type != ConfigureNotify) continue;
    ++seen;
    fprintf(stderr, "ConfigureNotify x %d y %d width %d height %d\n", event.xconfigure.x, event.xconfigure.y,
           event.xconfigure.width, event.xconfigure.height);
    /* A resize alone reports no position. */
    if (event.xconfigure.x != 0 || event.xconfigure.y != 0) {
      /* Events at (0, 0) skip this, which keeps the last real position; the size below is taken
         from every ConfigureNotify. */
      last_x = event.xconfigure.x;
      last_y = event.xconfigure.y;
    }
    last_width = event.xconfigure.width;
    last_height = event.xconfigure.height;
  }
  XGetWindowAttributes(display, window, &attributes);
  /* Both the last event and the server's answer must give the final size. With no event at all,
     last_width is still -1 and the check fails as well. */
  if (!seen || last_width != 260 || last_height != 170 || attributes.width != 260 || attributes.height != 170) {
    fprintf(stderr, "the window should be 260 x 170: heard %d x %d, is %d x %d\n", last_width, last_height,
            attributes.width, attributes.height);
    ++failures;
  }
  if (last_x != attributes.x || last_y != attributes.y) {
    fprintf(stderr, "the last place heard (%d, %d) is not the window's (%d, %d)\n", last_x, last_y, attributes.x,
            attributes.y);
    ++failures;
  }

  gc = XCreateGC(display, window, 0, NULL);
  XSetForeground(display, gc, 0x0000FF);
  /* The rectangle covers x 200 to 249 and y 120 to 159, wholly outside the first 160 x 100 area.
     The pixel at (230, 150) can be blue only if the window grew, while (20, 20) keeps the grey
     background. */
  XFillRectangle(display, window, gc, 200, 120, 50, 40);
  XFlush(display);
  request_window("Move and resize");
  request_expect(230, 150, 0x0000FF);
  request_expect(20, 20, 0x808080);
  request_close(display, window);
  for (;;) {
    XNextEvent(display, &event);
    if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == wm_delete) break;
  }
  XFreeGC(display, gc);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return failures != 0;
}
