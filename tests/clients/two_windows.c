/* Two top-level windows, each repainted on its own Expose in its own
   colour; the program ends when both have been closed. */
#include <stdio.h>

#include <X11/Xlib.h>

#include "requests.h"

static int failures;

/* Reads one pixel back from the server. If the image cannot be had, got becomes 0xFFFFFFFF, which
   no 24-bit colour equals, so that counts as a failure too. */
static void check_pixel(Display* display, Window window, int x, int y, unsigned long expected) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  unsigned long got = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0xFFFFFFFFul;
  if (got != expected) {
    fprintf(stderr, "pixel (%d, %d) is %06lx, expected %06lx\n", x, y, got, expected);
    ++failures;
  }
  if (image) XDestroyImage(image);
}

int main(void) {
  Display* display = XOpenDisplay(NULL);
  const char* titles[2] = {"First of two", "Second of two"};
  const unsigned long colours[2] = {0xC00000, 0x00A000};
  Window windows[2];
  int asked[2] = {0, 0}, open = 2, screen, i;
  GC gc;
  Atom wm_delete;
  XEvent event;

  if (!display) {
    fprintf(stderr, "cannot open display\n");
    return 1;
  }
  screen = DefaultScreen(display);
  wm_delete = XInternAtom(display, "WM_DELETE_WINDOW", False);
  for (i = 0; i < 2; ++i) {
    /* The windows start at x = 20 and x = 280 and are 200 wide, so as placed here they do not
       cover each other's pixels. */
    windows[i] = XCreateSimpleWindow(display, RootWindow(display, screen), 20 + 260 * i, 20, 200, 120, 1,
                                     BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, windows[i], titles[i]);
    XSelectInput(display, windows[i], ExposureMask | StructureNotifyMask);
    XSetWMProtocols(display, windows[i], &wm_delete, 1);
    XMapWindow(display, windows[i]);
  }
  /* One GC serves both windows because they share the root's depth; its foreground is therefore
     set again before each fill. */
  gc = XCreateGC(display, windows[0], 0, NULL);

  while (open > 0) {
    XNextEvent(display, &event);
    for (i = 0; i < 2; ++i) {
      if (event.xany.window != windows[i]) continue;
      /* A count of 0 marks the last Expose of a run, so one fill answers the whole run. */
      if (event.type == Expose && event.xexpose.count == 0) {
        XSetForeground(display, gc, colours[i]);
        XFillRectangle(display, windows[i], gc, 10, 10, 100, 60);
        if (!asked[i]) {
          asked[i] = 1;
          /* The fill covers x 10 to 109 and y 10 to 69: (50, 40) lies inside it, while (150, 100)
             must still show the white background. */
          check_pixel(display, windows[i], 50, 40, colours[i]);
          check_pixel(display, windows[i], 150, 100, 0xFFFFFF);
          request_window(titles[i]);
          request_expect(50, 40, colours[i]);
          request_expect(150, 100, 0xFFFFFF);
          request_close(display, windows[i]);
        }
      } else if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == wm_delete) {
        /* The window is not counted as gone here; open falls only when its DestroyNotify arrives,
           which StructureNotifyMask asks for. */
        XDestroyWindow(display, windows[i]);
      } else if (event.type == DestroyNotify) {
        --open;
      }
    }
  }
  XFreeGC(display, gc);
  XCloseDisplay(display);
  return failures || !asked[0] || !asked[1];
}
