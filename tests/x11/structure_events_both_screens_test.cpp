// The structure events a program hears for the same calls, on the X
// server and on the headless screen: one table, both screens.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/screen/screen.h"
#include "x11/x_server.h"

// Last: the X headers define names such as None.
#include <X11/Xlib.h>

namespace {

struct Row {
  std::string name;
  std::function<void(Display*, Window)> act;
  std::vector<int> expected;
};

// The events after the window was made, mapped and its map heard, while
// the calls of the row run: every one that comes within a short time.
std::vector<int> Heard(const Row& row) {
  Display* display = XOpenDisplay(nullptr);
  Window window = XCreateSimpleWindow(display, RootWindow(display, 0), 30, 30, 160, 90, 0, 0, 0xFFFFFF);
  XSelectInput(display, window, StructureNotifyMask | SubstructureNotifyMask);
  XMapWindow(display, window);
  XEvent event;
  do XNextEvent(display, &event);
  while (event.type != MapNotify);
  row.act(display, window);
  XSync(display, False);
  std::vector<int> types;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(display)) {
      XNextEvent(display, &event);
      types.push_back(event.type);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  XCloseDisplay(display);
  return types;
}

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"unmap", [](Display* d, Window w) { XUnmapWindow(d, w); }, {UnmapNotify}},
      {"unmap and map",
       [](Display* d, Window w) {
         XUnmapWindow(d, w);
         XMapWindow(d, w);
       },
       {UnmapNotify, MapNotify}},
      {"move", [](Display* d, Window w) { XMoveWindow(d, w, 200, 150); }, {ConfigureNotify}},
      {"resize", [](Display* d, Window w) { XResizeWindow(d, w, 240, 120); }, {ConfigureNotify}},
      {"destroy", [](Display* d, Window w) { XDestroyWindow(d, w); }, {UnmapNotify, DestroyNotify}},
      {"child made, mapped, destroyed",
       [](Display* d, Window w) {
         Window child = XCreateSimpleWindow(d, w, 5, 5, 20, 20, 1, 0, 0);
         XMapWindow(d, child);
         XDestroyWindow(d, child);
       },
       {MapNotify, UnmapNotify, DestroyNotify}},
  };
  return rows;
}

TEST(StructureEventsOnBothScreens, TheSameCallsGiveTheSameEvents) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Heard(row), row.expected) << "on the X server";
  }
  std::unique_ptr<screen::ScreenBackend> x_server = screen::ReplaceScreen(screen::CreateHeadlessScreen());
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Heard(row), row.expected) << "on the headless screen";
  }
  screen::ReplaceScreen(std::move(x_server));
}

}  // namespace
