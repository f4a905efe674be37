/* A child window as a button: clicking it turns it green. The click must
   reach the child, in the child's coordinates. */
#include <stdio.h>
#include <string.h>

#include <X11/Xlib.h>

#include "requests.h"

/* Clicks a child window and checks both the event it gets and the colour it takes on. The first
   Expose of the top-level window checks the background, writes the screen expectations and asks
   for the click. The ButtonPress handler then checks the target and coordinates, repaints the
   button and asks for the window to be closed, which ends the loop through WM_DELETE_WINDOW. The
   exit status is 0 only if nothing mismatched and a press arrived. */
static int failures;

static void check_pixel(Display* display, Window window, int x, int y, unsigned long expected) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  /* A failed XGetImage yields a value wider than 24 bits, which matches no expected colour and so
     counts as a failure. */
  unsigned long got = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0xFFFFFFFFul;
  if (got != expected) {
    fprintf(stderr, "pixel (%d, %d) is %06lx, expected %06lx\n", x, y, got, expected);
    ++failures;
  }
  if (image) XDestroyImage(image);
}

/* A click at (x, y) of the top-level window; with nobody at the screen the
   program gives its button the press itself. */
static void click_button(Display* display, Window button, int x, int y, int button_x, int button_y) {
  XEvent event;
  request_line("click %d %d 1", x, y);
  if (!request_nobody_at_screen()) return;
  memset(&event, 0, sizeof(event));
  event.xbutton.type = ButtonPress;
  event.xbutton.window = button;
  /* XSendEvent passes the coordinates on as they are, so the caller has to supply them relative to
     the button. */
  event.xbutton.x = button_x;
  event.xbutton.y = button_y;
  event.xbutton.button = Button1;
  event.xbutton.same_screen = True;
  XSendEvent(display, button, True, ButtonPressMask, &event);
}

int main(void) {
  Display* display = XOpenDisplay(NULL);
  int screen, asked = 0, pressed = 0;
  Window window, button;
  GC gc;
  Atom wm_delete;
  XEvent event;

  if (!display) {
    fprintf(stderr, "cannot open display\n");
    return 1;
  }
  screen = DefaultScreen(display);
  window = XCreateSimpleWindow(display, RootWindow(display, screen), 60, 60, 200, 120, 1,
                               BlackPixel(display, screen), WhitePixel(display, screen));
  /* The position is that of the border's outer corner: with a border of 2 the button's inside
     starts at (52, 42). */
  button = XCreateSimpleWindow(display, window, 50, 40, 80, 30, 2, BlackPixel(display, screen), 0xC0C0C0);
  XStoreName(display, window, "Child button");
  XSelectInput(display, window, ExposureMask);
  XSelectInput(display, button, ButtonPressMask | ExposureMask);
  wm_delete = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &wm_delete, 1);
  gc = XCreateGC(display, window, 0, NULL);
  XMapSubwindows(display, window);
  XMapWindow(display, window);

  for (;;) {
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.window == window && !asked) {
      asked = 1;
      check_pixel(display, window, 10, 10, 0xFFFFFF);
      request_window("Child button");
      request_expect(90, 55, 0xC0C0C0);
      /* (51, 41) lies on the button's black border. */
      request_expect(51, 41, 0x000000);
      /* The same point in both systems: 90 - 52 = 38 and 55 - 42 = 13. */
      click_button(display, button, 90, 55, 38, 13);
    } else if (event.type == ButtonPress) {
      if (event.xbutton.window != button || event.xbutton.x != 38 || event.xbutton.y != 13) {
        fprintf(stderr, "the press went to %lu at (%d, %d), not the button %lu at (38, 13)\n",
                (unsigned long)event.xbutton.window, event.xbutton.x, event.xbutton.y, (unsigned long)button);
        ++failures;
      }
      pressed = 1;
      XSetWindowBackground(display, button, 0x00A000);
      /* Changing the background attribute repaints nothing by itself; the clear makes the new
         colour appear. */
      XClearWindow(display, button);
      XFlush(display);
      check_pixel(display, button, 10, 10, 0x00A000);
      request_expect(90, 55, 0x00A000);
      request_close(display, window);
    } else if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == wm_delete) {
      break;
    }
  }
  XFreeGC(display, gc);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return failures || !pressed;
}
