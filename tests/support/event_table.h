// The events a program gets for what a person does, one row per action, the
// same on every screen backend: tests/display runs the table on the headless
// screen with SendInput, tests/x11 on an X server with real input. A row
// names its action, the mask its window selects, what to do first (its
// events are dropped) and the action, and the events as Describe writes
// them. To add a row, add it to Rows(); an action the Actor cannot do yet
// needs a member here and in both actors.
//
// Include after GoogleTest: the X headers define None.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "X11/Xlib.h"
#include "X11/Xutil.h"

namespace event_table {

// What a person does to the window under test. Positions are in the
// window's client area.
class Actor {
 public:
  virtual ~Actor() = default;
  // The program and its window under test, for rows where the program acts.
  Display* display = nullptr;
  Window window = None;
  // The window is mapped and has had its first Expose.
  virtual void Attach(Display* display, Window window) = 0;
  virtual void Key(const std::string& keys) = 0;  // "a", "shift+a", "Escape"
  virtual void MovePointer(int x, int y) = 0;
  virtual void MovePointerAway() = 0;  // off every window
  virtual void Click(int button) = 0;  // 1 to 3, and 4 and 5 for the wheel
  virtual void CloseBox() = 0;
  virtual void ResizeFromOutside(int width, int height) = 0;
};

struct Row {
  const char* action;
  int32_t mask;
  std::function<void(Actor&)> prepare;
  std::function<void(Actor&)> act;
  std::vector<std::string> events;
};

inline std::string Describe(XEvent& event) {
  char text[160];
  switch (event.type) {
    case KeyPress:
    case KeyRelease: {
      KeySym keysym = XLookupKeysym(&event.xkey, 0);
      const char* name = XKeysymToString(keysym);
      char number[16];
      std::snprintf(number, sizeof(number), "0x%x", unsigned(keysym));
      std::snprintf(text, sizeof(text), "%s %s keycode %u", event.type == KeyPress ? "KeyPress" : "KeyRelease",
                    name ? name : number, event.xkey.keycode);
      break;
    }
    case ButtonPress:
    case ButtonRelease:
      std::snprintf(text, sizeof(text), "%s %u (%d,%d)", event.type == ButtonPress ? "ButtonPress" : "ButtonRelease",
                    event.xbutton.button, event.xbutton.x, event.xbutton.y);
      break;
    case MotionNotify:
      std::snprintf(text, sizeof(text), "MotionNotify (%d,%d)", event.xmotion.x, event.xmotion.y);
      break;
    case EnterNotify:
      std::snprintf(text, sizeof(text), "EnterNotify (%d,%d)", event.xcrossing.x, event.xcrossing.y);
      break;
    case LeaveNotify:  // where the pointer went differs from screen to screen
      std::snprintf(text, sizeof(text), "LeaveNotify");
      break;
    case ConfigureNotify:
      std::snprintf(text, sizeof(text), "ConfigureNotify %dx%d", event.xconfigure.width, event.xconfigure.height);
      break;
    case MapNotify:
    case UnmapNotify:
    case DestroyNotify:
      std::snprintf(text, sizeof(text), "%s%s",
                    event.type == MapNotify ? "MapNotify" : event.type == UnmapNotify ? "UnmapNotify" : "DestroyNotify",
                    event.xmap.event != event.xmap.window ? " of a child" : "");
      break;
    case ClientMessage: {
      char* name = XGetAtomName(event.xany.display, Atom(event.xclient.data.l[0]));
      std::snprintf(text, sizeof(text), "ClientMessage %s", name ? name : "?");
      XFree(name);
      break;
    }
    default:
      std::snprintf(text, sizeof(text), "event type %d", event.type);
  }
  return text;
}

inline const std::vector<Row>& Rows() {
  auto nothing = [](Actor&) {};
  static const std::vector<Row> rows = {
      {"key a", KeyPressMask | KeyReleaseMask, nothing, [](Actor& a) { a.Key("a"); },
       {"KeyPress a keycode 65", "KeyRelease a keycode 65"}},
      {"shift+a", KeyPressMask | KeyReleaseMask, nothing, [](Actor& a) { a.Key("shift+a"); },
       {"KeyPress 0xffe1 keycode 16", "KeyPress A keycode 65", "KeyRelease A keycode 65",
        "KeyRelease 0xffe1 keycode 16"}},
      {"Escape", KeyPressMask, nothing, [](Actor& a) { a.Key("Escape"); },
       {"KeyPress Escape keycode 27", "KeyRelease Escape keycode 27"}},
      {"left click", ButtonPressMask | ButtonReleaseMask, [](Actor& a) { a.MovePointer(10, 20); },
       [](Actor& a) { a.Click(1); }, {"ButtonPress 1 (10,20)", "ButtonRelease 1 (10,20)"}},
      {"right click", ButtonPressMask | ButtonReleaseMask, [](Actor& a) { a.MovePointer(30, 5); },
       [](Actor& a) { a.Click(3); }, {"ButtonPress 3 (30,5)", "ButtonRelease 3 (30,5)"}},
      {"wheel away from the user", ButtonPressMask | ButtonReleaseMask, [](Actor& a) { a.MovePointer(12, 12); },
       [](Actor& a) { a.Click(4); }, {"ButtonPress 4 (12,12)", "ButtonRelease 4 (12,12)"}},
      {"wheel towards the user", ButtonPressMask | ButtonReleaseMask, [](Actor& a) { a.MovePointer(12, 12); },
       [](Actor& a) { a.Click(5); }, {"ButtonPress 5 (12,12)", "ButtonRelease 5 (12,12)"}},
      {"pointer motion", PointerMotionMask, [](Actor& a) { a.MovePointer(5, 5); },
       [](Actor& a) { a.MovePointer(40, 30); }, {"MotionNotify (40,30)"}},
      {"pointer comes in", EnterWindowMask | PointerMotionMask, [](Actor& a) { a.MovePointerAway(); },
       [](Actor& a) { a.MovePointer(40, 30); }, {"EnterNotify (40,30)", "MotionNotify (40,30)"}},
      {"pointer goes out", LeaveWindowMask | PointerMotionMask, [](Actor& a) { a.MovePointer(40, 30); },
       [](Actor& a) { a.MovePointerAway(); }, {"LeaveNotify"}},
      {"close box", NoEventMask, nothing, [](Actor& a) { a.CloseBox(); }, {"ClientMessage WM_DELETE_WINDOW"}},
      {"resized from outside", StructureNotifyMask, nothing, [](Actor& a) { a.ResizeFromOutside(300, 200); },
       {"ConfigureNotify 300x200"}},
      // What the program's own window calls give.
      {"the program unmaps its window", StructureNotifyMask, nothing,
       [](Actor& a) { XUnmapWindow(a.display, a.window); }, {"UnmapNotify"}},
      {"the program maps its window again", StructureNotifyMask, [](Actor& a) { XUnmapWindow(a.display, a.window); },
       [](Actor& a) { XMapWindow(a.display, a.window); }, {"MapNotify"}},
      {"the program moves its window", StructureNotifyMask, nothing,
       [](Actor& a) { XMoveWindow(a.display, a.window, 150, 120); }, {"ConfigureNotify 200x150"}},
      {"the program resizes its window", StructureNotifyMask, nothing,
       [](Actor& a) { XResizeWindow(a.display, a.window, 240, 160); }, {"ConfigureNotify 240x160"}},
      {"the program destroys its window", StructureNotifyMask, nothing,
       [](Actor& a) { XDestroyWindow(a.display, a.window); }, {"UnmapNotify", "DestroyNotify"}},
      {"a child is made, mapped and destroyed", SubstructureNotifyMask, nothing,
       [](Actor& a) {
         Window child = XCreateSimpleWindow(a.display, a.window, 10, 10, 40, 30, 1, 0, 0);
         XMapWindow(a.display, child);
         XDestroyWindow(a.display, child);
       },
       {"MapNotify of a child", "UnmapNotify of a child", "DestroyNotify of a child"}},
  };
  return rows;
}

// Runs a row in a fresh 200 x 150 window: the events after the action, read
// until as many as the row expects have come and a little longer, so that
// an extra one shows too.
inline std::vector<std::string> Run(const Row& row, Actor& actor) {
  using Clock = std::chrono::steady_clock;
  Display* display = XOpenDisplay(nullptr);
  Window window = XCreateSimpleWindow(display, RootWindow(display, 0), 100, 100, 200, 150, 0, 0, 0xFFFFFF);
  XStoreName(display, window, "Event table");
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  XEvent event;
  XWindowEvent(display, window, ExposureMask, &event);
  actor.display = display;
  actor.window = window;
  actor.Attach(display, window);
  XSelectInput(display, window, row.mask);
  auto drain = [&](std::chrono::milliseconds quiet, size_t wanted, std::vector<std::string>* out) {
    auto deadline = Clock::now() + std::chrono::seconds(3);
    auto quiet_until = Clock::now() + quiet;
    while (Clock::now() < deadline && ((out && out->size() < wanted) || Clock::now() < quiet_until)) {
      if (!XPending(display)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      XNextEvent(display, &event);
      if (event.type == Expose) continue;
      if (out) out->push_back(Describe(event));
      quiet_until = Clock::now() + quiet;
    }
  };
  row.prepare(actor);
  drain(std::chrono::milliseconds(100), 0, nullptr);
  std::vector<std::string> events;
  row.act(actor);
  drain(std::chrono::milliseconds(100), row.events.size(), &events);
  XDestroyWindow(display, window);
  XSync(display, True);
  return events;
}

}  // namespace event_table
