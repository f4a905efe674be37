// What a program hears from the X server within a while, for tests that
// wait on what the server or another client does.
//
// Include after GoogleTest: the X headers define None.
#pragma once

#include <chrono>
#include <thread>
#include <vector>

#include "X11/Xlib.h"

namespace testsupport {

// Every event that arrives within the time, in order.
inline std::vector<XEvent> DrainEvents(Display* display,
                                       std::chrono::milliseconds time = std::chrono::milliseconds(150)) {
  std::vector<XEvent> events;
  auto deadline = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      events.push_back(event);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return events;
}

}  // namespace testsupport
