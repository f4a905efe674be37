/* Makes its window with XCreateWindow and a set of attributes, tells the
   window manager its size limits, names and class, and checks what it
   reads back before it draws on Expose. */
#include <stdio.h>
#include <string.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "requests.h"

/* Creates a window with explicit attributes and window manager properties, then checks that they
   can be read back. Those checks run before the window is mapped; the pixel checks wait for the
   first complete Expose, which also writes the screen expectations and asks for the close.
   Mismatches are counted rather than fatal, so one run can report several. The exit status is 0
   only if the count is zero and an Expose was handled. */
static int failures;

static void check(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "%s\n", what);
    ++failures;
  }
}

static void check_pixel(Display* display, Window window, int x, int y, unsigned long expected) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  /* Without an image the value is 0xFFFFFFFF, which equals no 24-bit colour, so a failed read is
     reported too. */
  unsigned long got = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0xFFFFFFFFul;
  if (got != expected) {
    fprintf(stderr, "pixel (%d, %d) is %06lx, expected %06lx\n", x, y, got, expected);
    ++failures;
  }
  if (image) XDestroyImage(image);
}

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(NULL);
  int screen, asked = 0;
  Window window;
  XSetWindowAttributes attributes;
  XWindowAttributes read;
  XSizeHints* size_hints;
  XWMHints* wm_hints;
  XClassHint* class_hint;
  XTextProperty window_name, icon_name;
  char* title = "Hinted window";
  char* icon = "hinted";
  char* fetched = NULL;
  XSizeHints read_hints;
  int32_t supplied = 0;
  GC gc;
  Atom wm_delete;
  XEvent event;

  if (!display) {
    fprintf(stderr, "cannot open display\n");
    return 1;
  }
  screen = DefaultScreen(display);
  /* The structure starts uninitialized. XCreateWindow reads just the fields named in its value
     mask, so a field set here needs its CW bit there, and the other way round. */
  attributes.background_pixel = 0x2060A0;
  attributes.border_pixel = BlackPixel(display, screen);
  attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask;
  attributes.bit_gravity = NorthWestGravity;
  attributes.backing_store = WhenMapped;
  /* The 220 x 140 size leaves out the 2-pixel border, and XGetWindowAttributes reports it the same
     way. */
  window = XCreateWindow(display, RootWindow(display, screen), 30, 40, 220, 140, 2, CopyFromParent, InputOutput,
                         CopyFromParent, CWBackPixel | CWBorderPixel | CWEventMask | CWBitGravity | CWBackingStore,
                         &attributes);
  check(window != 0, "XCreateWindow failed");

  size_hints = XAllocSizeHints();
  /* The flags say which fields hold values; a field without its flag is ignored by readers of the
     hints. */
  size_hints->flags = PPosition | PSize | PMinSize | PMaxSize;
  size_hints->x = 30;
  size_hints->y = 40;
  size_hints->width = 220;
  size_hints->height = 140;
  size_hints->min_width = 160;
  size_hints->min_height = 100;
  size_hints->max_width = 500;
  size_hints->max_height = 400;
  wm_hints = XAllocWMHints();
  wm_hints->flags = InputHint | StateHint;
  wm_hints->input = True;
  wm_hints->initial_state = NormalState;
  class_hint = XAllocClassHint();
  /* These point at string literals, so freeing the hint later releases just the structure. */
  class_hint->res_name = "hinted";
  class_hint->res_class = "Hinted";
  if (!XStringListToTextProperty(&title, 1, &window_name) || !XStringListToTextProperty(&icon, 1, &icon_name)) {
    fprintf(stderr, "XStringListToTextProperty failed\n");
    return 1;
  }
  /* The values are stored as properties of the window, which is why the local copies can be freed
     right after. */
  XSetWMProperties(display, window, &window_name, &icon_name, argv, argc, size_hints, wm_hints, class_hint);
  XFree(window_name.value);
  XFree(icon_name.value);
  XFree(size_hints);
  XFree(wm_hints);
  XFree(class_hint);
  wm_delete = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &wm_delete, 1);

  /* Read before XMapWindow, so a window manager has had no occasion to resize the window. */
  check(XGetWindowAttributes(display, window, &read) && read.width == 220 && read.height == 140,
        "the window is not 220 x 140");
  check(read.bit_gravity == NorthWestGravity && read.backing_store == WhenMapped,
        "the attributes did not stay");
  /* The order matters: strcmp runs only after the call has succeeded and given a non-null name. */
  check(XFetchName(display, window, &fetched) && fetched && strcmp(fetched, "Hinted window") == 0,
        "XFetchName does not give the title");
  if (fetched) XFree(fetched);
  check(XGetWMNormalHints(display, window, &read_hints, &supplied) && (read_hints.flags & PMinSize) &&
            read_hints.min_width == 160 && read_hints.max_height == 400,
        "the size hints did not stay");

  gc = XCreateGC(display, window, 0, NULL);
  XMapWindow(display, window);
  for (;;) {
    XNextEvent(display, &event);
    /* A count above zero means more Expose events of the same run follow; drawing waits for the
       last, since it repaints everything. */
    if (event.type == Expose && event.xexpose.count == 0) {
      XSetForeground(display, gc, 0xFFFF00);
      XFillRectangle(display, window, gc, 40, 40, 50, 50);
      if (!asked) {
        asked = 1;
        check_pixel(display, window, 60, 60, 0xFFFF00);
        /* The rectangle covers 40 to 89 both ways, so (150, 100) still shows the background from
           the creation attributes. */
        check_pixel(display, window, 150, 100, 0x2060A0);
        request_window("Hinted window");
        request_expect(60, 60, 0xFFFF00);
        request_expect(150, 100, 0x2060A0);
        /* The loop goes on until the close comes back as a WM_DELETE_WINDOW message. */
        request_close(display, window);
      }
    } else if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == wm_delete) {
      break;
    }
  }
  XFreeGC(display, gc);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return failures || !asked;
}
