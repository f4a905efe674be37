// The event table on the X server: input given by xdotool and by a probe
// acting as the window manager.
#include <gtest/gtest.h>

#include "x11/x_server.h"

#include "support/event_table.h"

namespace {

using x11_tests::Xdotool;

class X11Actor : public event_table::Actor {
 public:
  void Attach(Display*, Window) override {
    window_ = probe_.AwaitWindow("Event table");
    id_ = std::to_string(window_);
    ASSERT_EQ(Xdotool({"windowfocus", "--sync", id_}), 0);
  }
  // Shift is let go last, as a person does it.
  void Key(const std::string& keys) override {
    if (keys.rfind("shift+", 0) == 0) {
      ASSERT_EQ(Xdotool({"keydown", "Shift_L", "key", keys.substr(6), "keyup", "Shift_L"}), 0);
      return;
    }
    ASSERT_EQ(Xdotool({"key", keys}), 0);
  }
  // Without --sync, which waits for a motion that a move to where the
  // pointer already is never gives; the table reads the events anyway.
  void MovePointer(int x, int y) override {
    ASSERT_EQ(Xdotool({"mousemove", "--window", id_, std::to_string(x), std::to_string(y)}), 0);
  }
  void MovePointerAway() override { ASSERT_EQ(Xdotool({"mousemove", "1270", "1010"}), 0); }
  void Click(int button) override { ASSERT_EQ(Xdotool({"click", std::to_string(button)}), 0); }
  void CloseBox() override { probe_.SendDeleteWindow(window_); }
  void ResizeFromOutside(int width, int height) override { probe_.Resize(window_, width, height); }

 private:
  x11_tests::Probe probe_;
  uint32_t window_ = 0;
  std::string id_;
};

TEST(EventTableOnX11, EveryRowGivesTheSameEventsAsOnTheHeadlessScreen) {
  X11Actor actor;
  for (const event_table::Row& row : event_table::Rows()) {
    SCOPED_TRACE(row.action);
    EXPECT_EQ(event_table::Run(row, actor), row.events);
  }
  XCloseDisplay(XOpenDisplay(nullptr));
}

}  // namespace
