/* Waits for MapNotify before its first drawing, as many tutorials do, and
   draws once: no Expose handler repaints it. */
#include <stdio.h>

#include <X11/Xlib.h>

#include "requests.h"

/* Draws a line and a rectangle once the window is mapped, reads three pixels back from the server,
   then prints the same three as requests and waits to be closed. Mismatches only add to failures,
   so the program runs to its end and reports them in the exit status. */
static int failures;

/* Reads a 1 x 1 image and compares its low 24 bits. If XGetImage fails, got becomes 0xFFFFFFFF,
   which no masked pixel can equal, so the failure is counted too. */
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
  int screen;
  Window window;
  GC gc;
  Atom wm_delete;
  XEvent event;

  if (!display) {
    fprintf(stderr, "cannot open display\n");
    return 1;
  }
  screen = DefaultScreen(display);
  window = XCreateSimpleWindow(display, RootWindow(display, screen), 50, 50, 180, 100, 1,
                               BlackPixel(display, screen), BlackPixel(display, screen));
  XStoreName(display, window, "Map then draw");
  XSelectInput(display, window, StructureNotifyMask | KeyPressMask);
  wm_delete = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &wm_delete, 1);
  gc = XCreateGC(display, window, 0, NULL);
  XSetForeground(display, gc, WhitePixel(display, screen));
  XMapWindow(display, window);

  for (;;) {
    XNextEvent(display, &event);
    if (event.type == MapNotify) break;
  }
  /* StructureNotifyMask was selected on the window itself, so both fields must name it; a parent's
     selection would put the parent in event. */
  if (event.xmap.window != window || event.xmap.event != window) {
    fprintf(stderr, "MapNotify names window %lu for %lu\n", (unsigned long)event.xmap.window,
            (unsigned long)window);
    ++failures;
  }
  XDrawLine(display, window, gc, 10, 60, 170, 60);
  XFillRectangle(display, window, gc, 10, 10, 40, 30);
  XFlush(display);
  /* (20, 20) is inside the rectangle, (100, 60) is on the line, and (100, 30) is right of one and
     above the other, so it stays black. */
  check_pixel(display, window, 20, 20, 0xFFFFFF);
  check_pixel(display, window, 100, 60, 0xFFFFFF);
  check_pixel(display, window, 100, 30, 0x000000);
  request_window("Map then draw");
  request_expect(20, 20, 0xFFFFFF);
  request_expect(100, 60, 0xFFFFFF);
  request_expect(100, 30, 0x000000);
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
