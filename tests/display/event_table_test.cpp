// The event table on the headless screen: input given the Win32 way.
#include "x_window_fixture.h"

#include "support/event_table.h"

namespace {

class HeadlessActor : public event_table::Actor {
 public:
  void Attach(Display* display, Window window) override {
    // The handle comes from the drawable record, because the Win32 calls below need the HWND and
    // not the X id. It must be mapped before the other methods run, since they all act on the
    // window attached last.
    hwnd_ = xdisplay::LookupDrawable(window)->window;
    origin_ = POINT{0, 0};
    // Turns client point (0, 0) into its screen position, so MovePointer can add window
    // coordinates to it. The origin is read once, so a window moved later needs a new Attach.
    ClientToScreen(hwnd_, &origin_);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
  }
  void Key(const std::string& keys) override {
    // "shift+a" becomes shift = true and key = "a"; Shift goes down before the tap and up after
    // it.
    bool shift = keys.rfind("shift+", 0) == 0;
    std::string key = shift ? keys.substr(6) : keys;
    if (shift) xtest::SendKey(VK_SHIFT, 0x2A, false);
    if (key == "a") xtest::TapKey('A', 0x1E);
    if (key == "Escape") xtest::TapKey(VK_ESCAPE, 0x01);
    if (shift) xtest::SendKey(VK_SHIFT, 0x2A, true);
  }
  void MovePointer(int x, int y) override { xtest::MoveMouse(origin_.x + x, origin_.y + y); }
  void MovePointerAway() override { xtest::MoveMouse(1900, 1070); }
  void Click(int button) override {
    switch (button) {
      case 1:
        xtest::SendMouse(MOUSEEVENTF_LEFTDOWN);
        xtest::SendMouse(MOUSEEVENTF_LEFTUP);
        break;
      case 3:
        xtest::SendMouse(MOUSEEVENTF_RIGHTDOWN);
        xtest::SendMouse(MOUSEEVENTF_RIGHTUP);
        break;
      case 4:
      case 5:
        // The wheel amount travels as a DWORD, so -WHEEL_DELTA wraps and is read back as signed.
        xtest::SendMouse(MOUSEEVENTF_WHEEL, DWORD(button == 4 ? WHEEL_DELTA : -WHEEL_DELTA));
        break;
    }
  }
  // What the screen does with a click on the close box.
  void CloseBox() override { PostMessageW(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0); }
  // What the screen does when the frame is dragged to a new size.
  void ResizeFromOutside(int width, int height) override {
    RECT outer{0, 0, width, height};
    // Grows the client size to the outer size; left and top turn negative, hence the subtractions
    // below.
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

 private:
  HWND hwnd_ = nullptr;
  POINT origin_{};
};

class EventTableTest : public xtest::XWindowTest {};

TEST_F(EventTableTest, EveryRowGivesItsEventsOnTheHeadlessScreen) {
  HeadlessActor actor;
  for (const event_table::Row& row : event_table::Rows()) {
    SCOPED_TRACE(row.action);
    EXPECT_EQ(event_table::Run(row, actor), row.events);
  }
}

}  // namespace
