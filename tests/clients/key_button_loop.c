/* The classic input loop: a click marks the window where it landed, keys
   are read with XLookupString, and Escape ends the program. */
#include <stdio.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "requests.h"

/* Walks a chain in which each handled event prints the next request: the first Expose asks for a
   click at (60, 40), that click draws a square and asks for the key a, and a asks for Escape,
   which leaves the loop. A wrong button, place or key returns 1 at once. The flags clicked and
   typed_a also decide the exit status, so an Escape that comes too early fails. */
#define TITLE "Key and button loop"

int main(void) {
  Display* display = XOpenDisplay(NULL);
  int screen, asked = 0, clicked = 0, typed_a = 0;
  Window window;
  GC gc;
  XEvent event;

  if (!display) {
    fprintf(stderr, "cannot open display\n");
    return 1;
  }
  screen = DefaultScreen(display);
  window = XCreateSimpleWindow(display, RootWindow(display, screen), 50, 50, 240, 160, 1,
                               BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, TITLE);
  XSelectInput(display, window, ExposureMask | KeyPressMask | ButtonPressMask);
  gc = XCreateGC(display, window, 0, NULL);
  XSetForeground(display, gc, 0x00AA00);
  XMapWindow(display, window);

  for (;;) {
    XNextEvent(display, &event);
    /* Expose can arrive more than once; asked keeps a repaint from requesting a second click. */
    if (event.type == Expose && !asked) {
      asked = 1;
      request_window(TITLE);
      request_click(display, window, 60, 40, 1);
    } else if (event.type == ButtonPress) {
      if (event.xbutton.button != 1 || event.xbutton.x != 60 || event.xbutton.y != 40) {
        fprintf(stderr, "button %u at (%d, %d), expected 1 at (60, 40)\n", event.xbutton.button, event.xbutton.x,
                event.xbutton.y);
        return 1;
      }
      if (!clicked) {
        clicked = 1;
        /* The square covers x 55 to 64 and y 35 to 44, so the pixel at (60, 40) expected next lies
           inside it. */
        XFillRectangle(display, window, gc, event.xbutton.x - 5, event.xbutton.y - 5, 10, 10);
        request_expect(60, 40, 0x00AA00);
        request_key(display, window, "a");
      }
    } else if (event.type == KeyPress) {
      char text[8];
      KeySym keysym = 0;
      /* XLookupString does not terminate the text, so length is tested before text[0] is read. */
      int length = XLookupString(&event.xkey, text, sizeof(text), &keysym, NULL);
      if (keysym == XK_Escape) break;
      if (keysym == XK_a && length == 1 && text[0] == 'a' && !typed_a) {
        typed_a = 1;
        request_key(display, window, "Escape");
      } else {
        fprintf(stderr, "unexpected key: keysym 0x%lx, %d bytes\n", (unsigned long)keysym, length);
        return 1;
      }
    }
  }
  XFreeGC(display, gc);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  if (!clicked || !typed_a) {
    fprintf(stderr, "Escape came before the click and the key a\n");
    return 1;
  }
  return 0;
}
