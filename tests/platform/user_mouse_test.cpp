#include "tests/platform/user_test_support.h"

namespace user_test {
namespace {

class UserMouseTest : public UserTest {
 protected:
  // Sends and dispatches; returns the mouse messages the procedures saw.
  std::vector<Seen> Click(std::vector<INPUT> inputs) {
    Record().seen.clear();
    EXPECT_EQ(Send(inputs), inputs.size());
    Drain();
    std::vector<Seen> out;
    for (const Seen& s : Record().seen)
      if ((s.message >= WM_MOUSEFIRST && s.message <= WM_MOUSELAST) ||
          (s.message >= WM_NCMOUSEMOVE && s.message <= WM_NCMBUTTONDBLCLK) || s.message == WM_CAPTURECHANGED)
        out.push_back(s);
    return out;
  }

  static std::vector<UINT> Kinds(const std::vector<Seen>& seen) {
    std::vector<UINT> out;
    for (const Seen& s : seen) out.push_back(s.message);
    return out;
  }
};

TEST_F(UserMouseTest, ButtonsCarryClientCoordinatesAndTheStateAfterTheEvent) {
  HWND hwnd = ShownWindow(0, 0, 200, 100);
  auto seen = Click({MoveTo(58, 81), Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP)});
  ASSERT_EQ(Kinds(seen), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(seen[0].hwnd, hwnd);
  EXPECT_EQ(seen[0].lParam, MAKELPARAM(50, 50));
  EXPECT_EQ(seen[1].wParam, WPARAM(MK_LBUTTON));
  EXPECT_EQ(seen[2].wParam, 0u);
  POINT cursor;
  ASSERT_TRUE(GetCursorPos(&cursor));
  EXPECT_EQ(cursor.x, 58);
  EXPECT_EQ(cursor.y, 81);

  seen = Click({Mouse(MOUSEEVENTF_RIGHTDOWN), Mouse(MOUSEEVENTF_MIDDLEDOWN), Mouse(MOUSEEVENTF_MIDDLEUP),
                Mouse(MOUSEEVENTF_RIGHTUP)});
  ASSERT_EQ(Kinds(seen), (std::vector<UINT>{WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_RBUTTONUP}));
  EXPECT_EQ(seen[1].wParam, WPARAM(MK_RBUTTON | MK_MBUTTON));
  EXPECT_EQ(seen[2].wParam, WPARAM(MK_RBUTTON));
}

TEST_F(UserMouseTest, MovesCoalesceIntoTheLatestPosition) {
  ShownWindow(0, 0, 200, 100);
  auto seen = Click({MoveTo(20, 40), MoveTo(30, 50), Mouse(MOUSEEVENTF_MOVE, 5, 5)});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].lParam, MAKELPARAM(27, 24));
}

TEST_F(UserMouseTest, ATrackedWindowHearsOnceTheCursorLeavesItsClientArea) {
  HWND left = ShownWindow(0, 0, 200, 100);
  HWND right = ShownWindow(300, 0, 200, 100);
  auto leaves = [] {
    int count = 0;
    for (const Seen& s : Record().seen) count += s.message == WM_MOUSELEAVE;
    return count;
  };
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, left, 0};
  Click({MoveTo(50, 50)});
  ASSERT_TRUE(TrackMouseEvent(&track));
  Click({MoveTo(60, 50)});
  EXPECT_EQ(leaves(), 0) << "still inside";
  Click({MoveTo(350, 50)});
  ASSERT_EQ(leaves(), 1);
  EXPECT_EQ(Find(WM_MOUSELEAVE)->hwnd, left);
  Click({MoveTo(1000, 900), MoveTo(50, 50), MoveTo(1000, 900)});
  EXPECT_EQ(leaves(), 0) << "once per TrackMouseEvent";

  track.hwndTrack = right;
  Click({MoveTo(350, 50)});
  ASSERT_TRUE(TrackMouseEvent(&track));
  track.dwFlags = TME_LEAVE | TME_CANCEL;
  ASSERT_TRUE(TrackMouseEvent(&track));
  Click({MoveTo(1000, 900)});
  EXPECT_EQ(leaves(), 0) << "cancelled";
  track.cbSize = 0;
  EXPECT_FALSE(TrackMouseEvent(&track));
}

TEST_F(UserMouseTest, DoubleClicks) {
  struct Case {
    const char* name;
    LPCWSTR window_class;
    DWORD second_time;
    int second_x;
    UINT second_press;
  };
  const Case cases[] = {
      {"quick and close", L"RecordingWindow", 1400, 52, WM_LBUTTONDBLCLK},
      {"too late", L"RecordingWindow", 1501, 50, WM_LBUTTONDOWN},
      {"too far", L"RecordingWindow", 1100, 53, WM_LBUTTONDOWN},
      {"class without CS_DBLCLKS", L"PlainWindow", 1100, 50, WM_LBUTTONDOWN},
  };
  for (const Case& c : cases) {
    SetUp();
    ShownWindow(0, 0, 200, 100, c.window_class);
    auto seen = Click({MoveTo(50, 80), Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 1000),
                       Mouse(MOUSEEVENTF_LEFTUP, 0, 0, 0, 1010), MoveTo(c.second_x, 80),
                       Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, c.second_time),
                       Mouse(MOUSEEVENTF_LEFTUP, 0, 0, 0, c.second_time + 10)});
    std::vector<UINT> presses;
    for (const Seen& s : seen)
      if (s.message != WM_MOUSEMOVE) presses.push_back(s.message);
    EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, c.second_press, WM_LBUTTONUP})) << c.name;
  }
}

TEST_F(UserMouseTest, ThirdClickStartsOver) {
  ShownWindow(0, 0, 200, 100);
  std::vector<INPUT> inputs{MoveTo(50, 80)};
  for (DWORD t : {1000u, 1100u, 1200u}) {
    inputs.push_back(Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, t));
    inputs.push_back(Mouse(MOUSEEVENTF_LEFTUP, 0, 0, 0, t + 10));
  }
  auto seen = Click(inputs);
  std::vector<UINT> presses;
  for (const Seen& s : seen)
    if (s.message != WM_MOUSEMOVE && s.message != WM_LBUTTONUP) presses.push_back(s.message);
  EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(UserMouseTest, CaptureKeepsMessagesWhenTheCursorLeaves) {
  HWND hwnd = ShownWindow(0, 0, 200, 100);
  Record().handlers[WM_LBUTTONDOWN] = [](HWND h, WPARAM, LPARAM) -> LRESULT {
    SetCapture(h);
    return 0;
  };
  Record().handlers[WM_LBUTTONUP] = [](HWND, WPARAM w, LPARAM) -> LRESULT {
    if (!(w & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) ReleaseCapture();
    return 0;
  };
  // Sent together: the capture taken while handling the press already steers the release.
  auto seen = Click({MoveTo(58, 81), Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 1000), MoveTo(1000, 900),
                     Mouse(MOUSEEVENTF_LEFTUP, 0, 0, 0, 1010)});
  ASSERT_EQ(Kinds(seen),
            (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_CAPTURECHANGED}));
  EXPECT_EQ(seen[3].hwnd, hwnd);
  EXPECT_EQ(seen[3].lParam, MAKELPARAM(992, 869));
  EXPECT_EQ(seen[4].lParam, 0);
  EXPECT_EQ(GetCapture(), nullptr);

  // Without capture, the same release outside reaches nobody.
  Record().handlers.clear();
  seen = Click({MoveTo(58, 81), Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 9000), MoveTo(1000, 900),
                Mouse(MOUSEEVENTF_LEFTUP, 0, 0, 0, 9010)});
  EXPECT_EQ(Kinds(seen), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN}));
}

TEST_F(UserMouseTest, SetCaptureReturnsThePreviousWindow) {
  HWND a = ShownWindow(0, 0);
  HWND b = ShownWindow(300, 0);
  EXPECT_EQ(SetCapture(a), nullptr);
  EXPECT_EQ(SetCapture(a), a);
  Record().seen.clear();
  EXPECT_EQ(SetCapture(b), a);
  const Seen* changed = Find(WM_CAPTURECHANGED);
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->hwnd, a);
  EXPECT_EQ(changed->lParam, reinterpret_cast<LPARAM>(b));
  EXPECT_EQ(GetCapture(), b);
  DestroyWindow(b);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(UserMouseTest, WheelCarriesScreenCoordinatesAndSignedDelta) {
  HWND hwnd = ShownWindow(0, 0, 200, 100);
  for (int delta : {-360, 120, 30, -15}) {
    auto seen = Click({MoveTo(60, 70), Mouse(MOUSEEVENTF_WHEEL, 0, 0, DWORD(delta))});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].message, UINT(WM_MOUSEWHEEL));
    EXPECT_EQ(seen[1].hwnd, hwnd);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(seen[1].wParam), delta);
    EXPECT_EQ(seen[1].lParam, MAKELPARAM(60, 70));
  }
  auto seen = Click({Mouse(MOUSEEVENTF_HWHEEL, 0, 0, DWORD(-120))});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, UINT(WM_MOUSEHWHEEL));
}

TEST_F(UserMouseTest, FrameAndCaptionGetNonClientMessages) {
  HWND hwnd = ShownWindow(100, 100, 300, 200);
  auto seen = Click({MoveTo(200, 115), Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP)});
  ASSERT_EQ(Kinds(seen), (std::vector<UINT>{WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP}));
  EXPECT_EQ(seen[1].wParam, WPARAM(HTCAPTION));
  EXPECT_EQ(seen[1].lParam, MAKELPARAM(200, 115));
  EXPECT_TRUE(IsWindow(hwnd));

  // The close box: right end of the caption.
  Click({MoveTo(100 + 316 - 8 - 10, 115), Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP)});
  EXPECT_NE(Find(WM_CLOSE), nullptr);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(UserMouseTest, DoubleClickOnTheCaptionMaximisesAndRestores) {
  HWND hwnd = ShownWindow(100, 100, 300, 200);
  auto seen = Click({MoveTo(200, 115), Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 1000),
                     Mouse(MOUSEEVENTF_LEFTUP, 0, 0, 0, 1010), Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 1100),
                     Mouse(MOUSEEVENTF_LEFTUP, 0, 0, 0, 1110)});
  std::vector<UINT> kinds = Kinds(seen);
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), UINT(WM_NCLBUTTONDBLCLK)), kinds.end());
  RECT window;
  GetWindowRect(hwnd, &window);
  EXPECT_EQ(window.left, -8);
  ShowWindow(hwnd, SW_RESTORE);
  GetWindowRect(hwnd, &window);
  EXPECT_EQ(window.left, 100);
}

TEST_F(UserMouseTest, TheTopmostWindowUnderTheCursorGetsTheClick) {
  HWND below = ShownWindow(0, 0, 300, 300);
  HWND above = ShownWindow(100, 100, 300, 300);
  auto seen = Click({MoveTo(150, 150), Mouse(MOUSEEVENTF_LEFTDOWN)});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].hwnd, above);
  SetForegroundWindow(below);
  seen = Click({Mouse(MOUSEEVENTF_LEFTUP)});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].hwnd, below);
  EXPECT_EQ(WindowFromPoint(POINT{150, 150}), below);
  EXPECT_EQ(WindowFromPoint(POINT{1900, 1000}), nullptr);
}

TEST_F(UserMouseTest, ClickingAnInactiveWindowActivatesIt) {
  HWND left = ShownWindow(0, 0, 200, 100);
  HWND right = ShownWindow(400, 0, 200, 100);
  ASSERT_EQ(GetForegroundWindow(), right);
  auto seen = Click({MoveTo(58, 81), Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP)});
  EXPECT_EQ(GetForegroundWindow(), left);
  EXPECT_EQ(GetFocus(), left);
  const Seen* asked = Find(WM_MOUSEACTIVATE);
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->hwnd, left);
  EXPECT_EQ(asked->lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));

  Record().handlers[WM_MOUSEACTIVATE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return MA_NOACTIVATE; };
  Click({MoveTo(458, 81), Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP)});
  EXPECT_EQ(GetForegroundWindow(), left);
}

TEST_F(UserMouseTest, DoubleClickTimeIsBounded) {
  EXPECT_EQ(GetDoubleClickTime(), 500u);
  SetDoubleClickTime(9000);
  EXPECT_EQ(GetDoubleClickTime(), 5000u);
  SetDoubleClickTime(0);
  EXPECT_EQ(GetDoubleClickTime(), 500u);
}

}  // namespace
}  // namespace user_test
