// USER32 windows shown on the X server: what the server sees, and what the
// server's events become.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/win32.h"
#include "support/dib_canvas.h"
#include "x11/x_server.h"

namespace {

using x11_tests::Probe;

struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

std::vector<Seen>* seen = nullptr;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (seen) seen->push_back({message, wParam, lParam});
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class User32OnX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = RecordingProc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"X11TestWindow";
      return RegisterClassExW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    seen = &messages_;
    hwnd_ = CreateWindowExW(0, L"X11TestWindow", L"user32 on x11", WS_OVERLAPPEDWINDOW, 100, 80, 216, 139,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hwnd_, nullptr);
    ShowWindow(hwnd_, SW_SHOW);
    Pump();
    xid_ = probe_.AwaitWindow("user32 on x11");
    ASSERT_NE(xid_, 0u);
  }
  void TearDown() override {
    if (hwnd_) DestroyWindow(hwnd_);
    Pump();
    seen = nullptr;
  }

  // Reads messages until `done` holds or the time has passed.
  template <typename Done>
  bool PumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  void Pump() {
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
  }
  bool PumpUntilSeen(UINT message) {
    return PumpUntil([&] {
      for (const Seen& s : messages_)
        if (s.message == message) return true;
      return false;
    });
  }
  std::vector<Seen> Only(UINT message) const {
    std::vector<Seen> out;
    for (const Seen& s : messages_)
      if (s.message == message) out.push_back(s);
    return out;
  }

  Probe probe_;
  std::vector<Seen> messages_;
  HWND hwnd_ = nullptr;
  uint32_t xid_ = 0;
};

TEST_F(User32OnX11Test, TheClientAreaIsTheXWindow) {
  EXPECT_TRUE(PumpUntil([&] { return probe_.Mapped(xid_); }));
  EXPECT_EQ(probe_.Property(xid_, "_NET_WM_NAME"), "user32 on x11");
  RECT client;
  GetClientRect(hwnd_, &client);
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 100);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
}

TEST_F(User32OnX11Test, BlitsIntoTheWindowReachTheServer) {
  testing_support::DibCanvas canvas(200, 100);
  for (int i = 0; i < 200 * 100; ++i) canvas.pixels()[i] = uint32_t(i * 40503u) & 0xFFFFFF;
  HDC window = GetDC(hwnd_);
  BitBlt(window, 0, 0, 200, 100, canvas.dc(), 0, 0, SRCCOPY);
  ReleaseDC(hwnd_, window);
  GdiFlush();
  // The flush sends the pixels; the probe's own connection may still be
  // answered first, so it looks until they are there.
  EXPECT_TRUE(PumpUntil([&] { return probe_.Pixels(xid_, 0, 0, 200, 100) == canvas.Words(); }));
}

TEST_F(User32OnX11Test, TheCloseBoxBecomesWmClose) {
  probe_.SendDeleteWindow(xid_);
  ASSERT_TRUE(PumpUntilSeen(WM_CLOSE));
  // DefWindowProcW destroyed the window, and the X window went with it.
  hwnd_ = nullptr;
  // The library's destroy request may reach the server after the probe's
  // own requests: look until it has.
  bool gone = false;
  for (int tries = 0; tries < 300 && !(gone = probe_.FindWindow("user32 on x11") == 0); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(gone);
}

TEST_F(User32OnX11Test, AServerResizeBecomesWmSize) {
  probe_.Resize(xid_, 300, 150);
  ASSERT_TRUE(PumpUntil([&] {
    for (const Seen& s : Only(WM_SIZE))
      if (s.lParam == MAKELPARAM(300, 150)) return true;
    return false;
  }));
  RECT client;
  GetClientRect(hwnd_, &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 150);
}

TEST_F(User32OnX11Test, ServerKeysBecomeKeyMessages) {
  SetForegroundWindow(hwnd_);
  Pump();
  ASSERT_EQ(x11_tests::Xdotool({"key", "--clearmodifiers", "shift+equal", "Escape", "KP_Add"}), 0);
  ASSERT_TRUE(PumpUntil([&] { return Only(WM_KEYUP).size() >= 4; }));
  std::vector<Seen> downs = Only(WM_KEYDOWN);
  ASSERT_GE(downs.size(), 4u);
  EXPECT_EQ(downs[0].wParam, WPARAM(VK_SHIFT));
  EXPECT_EQ(downs[0].lParam, LPARAM(0x002A0001));
  EXPECT_EQ(downs[1].wParam, WPARAM(VK_OEM_PLUS));
  EXPECT_EQ(downs[1].lParam, LPARAM(0x000D0001));
  EXPECT_EQ(downs[2].wParam, WPARAM(VK_ESCAPE));
  EXPECT_EQ(downs[2].lParam, LPARAM(0x00010001));
  EXPECT_EQ(downs[3].wParam, WPARAM(VK_ADD));
  std::vector<Seen> chars = Only(WM_CHAR);
  ASSERT_EQ(chars.size(), 3u);
  EXPECT_EQ(chars[0].wParam, WPARAM('+'));
  EXPECT_EQ(chars[1].wParam, WPARAM(0x1B));
  EXPECT_EQ(chars[2].wParam, WPARAM('+'));
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(User32OnX11Test, ServerButtonsAndWheelBecomeMouseMessages) {
  SetForegroundWindow(hwnd_);
  Pump();
  // The client area's (20, 10) on the screen.
  ASSERT_EQ(x11_tests::Xdotool({"mousemove", "--sync", "128", "121", "click", "1", "click", "4", "click", "5"}), 0);
  ASSERT_TRUE(PumpUntil([&] { return Only(WM_MOUSEWHEEL).size() >= 2; }));
  std::vector<Seen> downs = Only(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].lParam, MAKELPARAM(20, 10));
  std::vector<Seen> wheels = Only(WM_MOUSEWHEEL);
  EXPECT_EQ(SHORT(HIWORD(wheels[0].wParam)), 120);
  EXPECT_EQ(SHORT(HIWORD(wheels[1].wParam)), -120);
}

// A window of another client covers part of ours and goes away: the
// uncovered part is exposed, painted again, and shows our pixels.
TEST_F(User32OnX11Test, AnExposedPartIsSentAgain) {
  HDC window = GetDC(hwnd_);
  RECT client{0, 0, 200, 100};
  HBRUSH brush = CreateSolidBrush(RGB(10, 200, 30));
  FillRect(window, &client, brush);
  ReleaseDC(hwnd_, window);
  GdiFlush();
  const std::vector<uint32_t> before(200 * 100, 0x0AC81E);
  ASSERT_TRUE(PumpUntil([&] { return probe_.Pixels(xid_, 0, 0, 200, 100) == before; }));

  xcb_connection_t* c = probe_.connection();
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_window_t cover = xcb_generate_id(c);
  uint32_t red = 0xFF0000;
  // Over the client area's (20, 10) to (80, 50).
  xcb_create_window(c, XCB_COPY_FROM_PARENT, cover, screen->root, 128, 121, 60, 40, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_BACK_PIXEL, &red);
  xcb_map_window(c, cover);
  probe_.Sync();
  xcb_destroy_window(c, cover);
  probe_.Sync();
  EXPECT_TRUE(PumpUntil([&] { return probe_.Pixels(xid_, 0, 0, 200, 100) == before; }));
  DeleteObject(brush);
}

// With the capture, a click far outside the window still reaches it, in its
// client coordinates; without, it does not.
TEST_F(User32OnX11Test, TheCaptureGrabsThePointer) {
  SetCapture(hwnd_);
  Pump();
  ASSERT_EQ(x11_tests::Xdotool({"mousemove", "--sync", "900", "700", "click", "1"}), 0);
  ASSERT_TRUE(PumpUntilSeen(WM_LBUTTONUP));
  std::vector<Seen> downs = Only(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].lParam, MAKELPARAM(900 - 108, 700 - 111));
  ReleaseCapture();
  messages_.clear();
  ASSERT_EQ(x11_tests::Xdotool({"click", "1"}), 0);
  Pump();
  EXPECT_TRUE(Only(WM_LBUTTONDOWN).empty());
}

// Caps Lock toggled and Shift pressed while another window had the keyboard
// reach our key state with the next key that comes to us.
TEST_F(User32OnX11Test, KeyStateFollowsModifiersChangedElsewhere) {
  xcb_connection_t* c = probe_.connection();
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_window_t other = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, other, screen->root, 600, 600, 50, 50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, 0, nullptr);
  xcb_map_window(c, other);
  probe_.Sync();
  auto focus = [&](uint32_t window) {
    ASSERT_EQ(x11_tests::Xdotool({"windowfocus", "--sync", std::to_string(window)}), 0);
  };
  auto chars = [&] {
    std::wstring text;
    for (const Seen& s : Only(WM_CHAR)) text += wchar_t(s.wParam);
    return text;
  };

  focus(other);
  ASSERT_EQ(x11_tests::Xdotool({"key", "Caps_Lock"}), 0);
  focus(xid_);
  ASSERT_EQ(x11_tests::Xdotool({"key", "a"}), 0);
  ASSERT_TRUE(PumpUntilSeen(WM_CHAR));
  EXPECT_EQ(chars(), L"A");
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);

  messages_.clear();
  focus(other);
  ASSERT_EQ(x11_tests::Xdotool({"key", "Caps_Lock", "keydown", "shift"}), 0);
  focus(xid_);
  ASSERT_EQ(x11_tests::Xdotool({"key", "b"}), 0);
  ASSERT_TRUE(PumpUntilSeen(WM_CHAR));
  EXPECT_EQ(chars(), L"B");
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
  EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
  BYTE keys[256];
  ASSERT_TRUE(GetKeyboardState(keys));
  EXPECT_NE(keys[VK_SHIFT] & 0x80, 0);

  messages_.clear();
  ASSERT_EQ(x11_tests::Xdotool({"keyup", "shift"}), 0);
  ASSERT_TRUE(PumpUntilSeen(WM_KEYUP));
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
  xcb_destroy_window(c, other);
  probe_.Sync();
}

// A window manager iconifies by unmapping the window; mapping it again
// restores it.
TEST_F(User32OnX11Test, IconifyIsAMinimise) {
  auto sized = [&](WPARAM kind) {
    for (const Seen& s : Only(WM_SIZE))
      if (s.wParam == kind) return true;
    return false;
  };
  xcb_unmap_window(probe_.connection(), xid_);
  probe_.Sync();
  EXPECT_TRUE(PumpUntil([&] { return sized(SIZE_MINIMIZED); }));
  EXPECT_TRUE(IsIconic(hwnd_));
  messages_.clear();
  xcb_map_window(probe_.connection(), xid_);
  probe_.Sync();
  EXPECT_TRUE(PumpUntil([&] { return sized(SIZE_RESTORED); }));
  EXPECT_FALSE(IsIconic(hwnd_));
}

// The program's own minimise asks the window manager to iconify the window;
// the probe plays the window manager.
TEST_F(User32OnX11Test, MinimisingAsksTheWindowManagerToIconify) {
  xcb_connection_t* c = probe_.connection();
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &redirect);
  probe_.Sync();
  ShowWindow(hwnd_, SW_MINIMIZE);
  Pump();
  xcb_atom_t change_state = probe_.Intern("WM_CHANGE_STATE");
  bool asked = false;
  while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
    if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
      auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
      asked = asked || (message->type == change_state && message->window == xid_ && message->data.data32[0] == 3);
    }
    free(event);
  }
  uint32_t none = 0;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &none);
  probe_.Sync();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(IsIconic(hwnd_));
}

}  // namespace
