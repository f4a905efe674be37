/* What a client program asks of the person at the screen.

   Every tests/clients/NAME.c is a complete Xlib program that exits 0 when its
   own checks pass and prints what failed on stderr otherwise. It runs twice:

   - headless (ctest runs it with DISPLAY unset): nobody is at the screen, so
     each request below that needs a person is carried out by the program
     itself with XSendEvent, and `expect` is left to the program's own
     XGetImage checks;
   - on an X server (tests/x11/clients_on_x11_test.cpp): the program's
     requests arrive on its standard output, one line each, and the test
     carries them out with real input and reads the window back from the
     server.

   The requests, in the order the program prints them:
     window TITLE        the following requests are about the top-level window
                         of that title (waited for);
     expect X Y RRGGBB   the window shows that colour at (X, Y) (waited for);
     key NAME            press and release the key of that keysym name;
     click X Y BUTTON    press and release a button at (X, Y) in the window;
     close               click the window's close box (WM_DELETE_WINDOW).
   Other lines are ignored. A program asks only when it is ready: after its
   picture is drawn, typically from its Expose handler, and keeps reading
   events until it has what it asked for; then it exits by itself. */
#pragma once

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

static inline int request_nobody_at_screen(void) {
  const char* name = getenv("DISPLAY");
  return !name || !*name;
}

static inline void request_line(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  vprintf(format, arguments);
  va_end(arguments);
  putchar('\n');
  fflush(stdout);
}

static inline void request_window(const char* title) { request_line("window %s", title); }

static inline void request_expect(int x, int y, unsigned long rgb) {
  request_line("expect %d %d %06lx", x, y, rgb & 0xFFFFFFul);
}

static inline void request_key(Display* display, Window window, const char* name) {
  XEvent event;
  request_line("key %s", name);
  if (!request_nobody_at_screen()) return;
  memset(&event, 0, sizeof(event));
  event.xkey.type = KeyPress;
  event.xkey.window = window;
  event.xkey.root = RootWindow(display, DefaultScreen(display));
  event.xkey.keycode = XKeysymToKeycode(display, XStringToKeysym(name));
  event.xkey.same_screen = True;
  XSendEvent(display, window, True, KeyPressMask, &event);
  event.xkey.type = KeyRelease;
  XSendEvent(display, window, True, KeyReleaseMask, &event);
}

static inline void request_click(Display* display, Window window, int x, int y, unsigned int button) {
  XEvent event;
  request_line("click %d %d %u", x, y, button);
  if (!request_nobody_at_screen()) return;
  memset(&event, 0, sizeof(event));
  event.xbutton.type = ButtonPress;
  event.xbutton.window = window;
  event.xbutton.root = RootWindow(display, DefaultScreen(display));
  event.xbutton.x = x;
  event.xbutton.y = y;
  event.xbutton.button = button;
  event.xbutton.same_screen = True;
  XSendEvent(display, window, True, ButtonPressMask, &event);
  event.xbutton.type = ButtonRelease;
  XSendEvent(display, window, True, ButtonReleaseMask, &event);
}

static inline void request_close(Display* display, Window window) {
  XEvent event;
  request_line("close");
  if (!request_nobody_at_screen()) return;
  memset(&event, 0, sizeof(event));
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSendEvent(display, window, False, NoEventMask, &event);
}
