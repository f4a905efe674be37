/* Draws on every Expose and never calls XFlush: the event loop's own wait
   must put the drawing on the screen. */
#include <stdio.h>

#include <X11/Xlib.h>

#include "requests.h"

/* Repaints a red rectangle and a blue line on each completed Expose, and checks the result once.
   The first such event compares pixels read from the window, writes the same three points as
   screen expectations and asks for the close; the loop then returns to XNextEvent until
   WM_DELETE_WINDOW arrives. The exit status is 0 only if no pixel differed and an Expose came. */
static int failures;

static void check_pixel(Display* display, Window window, int x, int y, unsigned long expected) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  /* A missing image becomes 0xFFFFFFFF, outside the 24-bit range, so it cannot pass as a match. */
  unsigned long got = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0xFFFFFFFFul;
  if (got != expected) {
    fprintf(stderr, "pixel (%d, %d) is %06lx, expected %06lx\n", x, y, got, expected);
    ++failures;
  }
  if (image) XDestroyImage(image);
}

static void draw(Display* display, Window window, GC gc) {
  XSetForeground(display, gc, 0xFF0000);
  /* Covers x 20 to 79 and y 20 to 59, so (30, 30) is red. */
  XFillRectangle(display, window, gc, 20, 20, 60, 40);
  XSetForeground(display, gc, 0x0000FF);
  XDrawLine(display, window, gc, 0, 90, 199, 90);
}

int main(void) {
  Display* display = XOpenDisplay(NULL);
  int screen, asked = 0;
  Window window;
  GC gc;
  Atom wm_delete;
  XEvent event;

  if (!display) {
    fprintf(stderr, "cannot open display\n");
    return 1;
  }
  screen = DefaultScreen(display);
  window = XCreateSimpleWindow(display, RootWindow(display, screen), 10, 10, 200, 120, 1,
                               BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, "Expose draw");
  XSelectInput(display, window, ExposureMask | KeyPressMask);
  wm_delete = XInternAtom(display, "WM_DELETE_WINDOW", False);
  /* Registering the protocol makes a close request arrive as a ClientMessage, the loop's only way
     out. */
  XSetWMProtocols(display, window, &wm_delete, 1);
  gc = XCreateGC(display, window, 0, NULL);
  XMapWindow(display, window);

  for (;;) {
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      draw(display, window, gc);
      if (!asked) {
        asked = 1;
        check_pixel(display, window, 30, 30, 0xFF0000);
        check_pixel(display, window, 100, 90, 0x0000FF);
        /* Right of the rectangle and above the line at y 90, so the white background must remain. */
        check_pixel(display, window, 150, 30, 0xFFFFFF);
        request_window("Expose draw");
        request_expect(30, 30, 0xFF0000);
        request_expect(100, 90, 0x0000FF);
        request_expect(150, 30, 0xFFFFFF);
        request_close(display, window);
      }
    } else if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == wm_delete) {
      break;
    }
  }
  XFreeGC(display, gc);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  if (!asked) fprintf(stderr, "no Expose arrived\n");
  return failures || !asked;
}
