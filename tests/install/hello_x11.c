/* A typical small Xlib program, built against the installed library with
   nothing but what pkg-config or find_package gives: a window, a GC, a
   filled rectangle, read back. */
#include <stdio.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <X11/Xos.h>
#include <X11/Xresource.h>
#include <X11/keysym.h>

int main(void) {
  Display* display = XOpenDisplay(NULL);
  int screen;
  Window window;
  GC gc;
  XImage* image;
  unsigned long inside, outside;
  if (!display) {
    fprintf(stderr, "cannot open display\n");
    return 1;
  }
  screen = DefaultScreen(display);
  window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 40, 30, 1, BlackPixel(display, screen),
                               WhitePixel(display, screen));
  XStoreName(display, window, "hello");
  XSelectInput(display, window, ExposureMask | KeyPressMask);
  XMapWindow(display, window);

  gc = XCreateGC(display, window, 0, NULL);
  XSetForeground(display, gc, 0x2060A0);
  XFillRectangle(display, window, gc, 10, 5, 20, 10);
  XFlush(display);

  image = XGetImage(display, window, 0, 0, 40, 30, AllPlanes, ZPixmap);
  if (!image) {
    fprintf(stderr, "no image\n");
    return 1;
  }
  inside = XGetPixel(image, 15, 10);
  outside = XGetPixel(image, 35, 25);
  XDestroyImage(image);
  XFreeGC(display, gc);
  XCloseDisplay(display);

  if (inside != 0x2060A0 || outside != 0xFFFFFF || XK_Escape != 0xff1b || XA_WM_NAME != 39) {
    fprintf(stderr, "pixels %06lx %06lx\n", inside, outside);
    return 1;
  }
  return 0;
}
