// What USER32 tells a screen backend, and what a backend delivers back.
#include <poll.h>
#include <unistd.h>

#include <thread>

#include "platform/screen/screen.h"
#include "tests/platform/user_test_support.h"

namespace user_test {
namespace {

struct Call {
  std::string what;
  HWND hwnd;
  RECT rect;
  std::string text;
};

// Records every notification; its event descriptor is a pipe the test writes to.
class RecordingScreen final : public screen::ScreenBackend {
 public:
  explicit RecordingScreen(std::vector<Call>* calls) : calls_(calls) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    read_fd_ = fds[0];
    write_fd_ = fds[1];
  }
  ~RecordingScreen() override {
    close(read_fd_);
    close(write_fd_);
  }
  int32_t Width() const override { return 1920; }
  int32_t Height() const override { return 1080; }
  void WindowCreated(HWND h, const RECT& client, const std::string& title) override {
    calls_->push_back({"created", h, client, title});
  }
  void WindowDestroyed(HWND h) override { calls_->push_back({"destroyed", h, {}, {}}); }
  void WindowShown(HWND h, bool visible) override { calls_->push_back({visible ? "shown" : "hidden", h, {}, {}}); }
  void WindowMoved(HWND h, POINT p) override { calls_->push_back({"moved", h, RECT{p.x, p.y, 0, 0}, {}}); }
  void WindowResized(HWND h, int32_t w, int32_t hgt) override {
    calls_->push_back({"resized", h, RECT{0, 0, w, hgt}, {}});
  }
  void WindowRetitled(HWND h, const std::string& title) override { calls_->push_back({"retitled", h, {}, title}); }
  void WindowRaised(HWND h) override { calls_->push_back({"raised", h, {}, {}}); }
  void WindowFocused(HWND h) override { calls_->push_back({"focused", h, {}, {}}); }
  void CaptureChanged(HWND h) override { calls_->push_back({"capture", h, {}, {}}); }
  void PixelsChanged(HWND h, const gdi::PixelSurface& surface, const RECT& r) override {
    calls_->push_back({"pixels", h, r, std::to_string(surface.width) + "x" + std::to_string(surface.height)});
  }
  void SurfaceWillChange(HWND, const RECT& r) override { will_change.push_back(r); }
  int EventDescriptor() const override { return read_fd_; }
  // Each byte in the pipe is an Escape press from the "server".
  void PumpEvents() override {
    char byte;
    while (Readable() && read(read_fd_, &byte, 1) == 1) screen::DeliverEvdevKey(1, false, false, 0);
  }
  void Poke() { EXPECT_EQ(write(write_fd_, "k", 1), 1); }
  // What each DC opened on a surface could write, in order.
  std::vector<RECT> will_change;

 private:
  bool Readable() const {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(read_fd_, &set);
    timeval none{0, 0};
    return select(read_fd_ + 1, &set, nullptr, nullptr, &none) > 0;
  }
  std::vector<Call>* calls_;
  int read_fd_ = -1;
  int write_fd_ = -1;
};

class UserScreenBackendTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    auto recording = std::make_unique<RecordingScreen>(&calls_);
    backend_ = recording.get();
    previous_ = screen::ReplaceScreen(std::move(recording));
  }
  void TearDown() override {
    UserTest::TearDown();
    screen::ReplaceScreen(std::move(previous_));
  }
  std::vector<std::string> Whats() const {
    std::vector<std::string> out;
    for (const Call& c : calls_) out.push_back(c.what);
    return out;
  }
  const Call* Last(const std::string& what) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
      if (it->what == what) return &*it;
    return nullptr;
  }

  std::vector<Call> calls_;
  RecordingScreen* backend_ = nullptr;
  std::unique_ptr<screen::ScreenBackend> previous_;
};

TEST_F(UserScreenBackendTest, WindowLifeIsMirrored) {
  HWND hwnd = MakeWindow(0, 0, 300, 200);
  ASSERT_EQ(Whats(), (std::vector<std::string>{"created"}));
  EXPECT_EQ(calls_[0].rect.left, 8);
  EXPECT_EQ(calls_[0].rect.top, 31);
  EXPECT_EQ(calls_[0].rect.right, 308);
  EXPECT_EQ(calls_[0].text, "Test");
  ShowWindow(hwnd, SW_SHOW);
  EXPECT_NE(Last("shown"), nullptr);
  EXPECT_NE(Last("focused"), nullptr);
  calls_.clear();
  SetWindowPos(hwnd, nullptr, 100, 50, 416, 239, SWP_NOZORDER);
  EXPECT_EQ(Whats(), (std::vector<std::string>{"moved", "resized"}));
  EXPECT_EQ(calls_[0].rect.left, 108);
  EXPECT_EQ(calls_[1].rect.right, 400);
  SetWindowTextW(hwnd, L"Tavrin \u00fc");
  EXPECT_EQ(Last("retitled")->text, "Tavrin \xc3\xbc");
  calls_.clear();
  DestroyWindow(hwnd);
  EXPECT_EQ(Whats(), (std::vector<std::string>{"hidden", "destroyed"}));
}

TEST_F(UserScreenBackendTest, WindowShownDuringCreationIsKnownFirst) {
  Record().handlers[WM_CREATE] = [](HWND h, WPARAM, LPARAM) -> LRESULT {
    ShowWindow(h, SW_SHOW);
    return 0;
  };
  MakeWindow(0, 0, 300, 200);
  std::vector<std::string> whats = Whats();
  ASSERT_GE(whats.size(), 2u);
  EXPECT_EQ(whats[0], "created");
  EXPECT_NE(std::find(whats.begin(), whats.end(), "shown"), whats.end());
}

TEST_F(UserScreenBackendTest, CaptureIsMirrored) {
  HWND hwnd = ShownWindow();
  calls_.clear();
  SetCapture(hwnd);
  ReleaseCapture();
  SetCapture(hwnd);
  DestroyWindow(hwnd);
  std::vector<HWND> captures;
  for (const Call& c : calls_)
    if (c.what == "capture") captures.push_back(c.hwnd);
  EXPECT_EQ(captures, (std::vector<HWND>{hwnd, nullptr, hwnd, nullptr}));
}

TEST_F(UserScreenBackendTest, PixelsChangeWhenWindowDcsAreDone) {
  HWND hwnd = ShownWindow(0, 0, 300, 200);
  calls_.clear();
  // Only what was drawn through the DC, and nothing when nothing was.
  HDC dc = GetDC(hwnd);
  ReleaseDC(hwnd, dc);
  EXPECT_TRUE(calls_.empty());
  dc = GetDC(hwnd);
  RECT drawn{40, 50, 60, 55};
  FillRect(dc, &drawn, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetPixelV(dc, 290, 190, 0);
  EXPECT_TRUE(calls_.empty());
  ReleaseDC(hwnd, dc);
  ASSERT_EQ(Whats(), (std::vector<std::string>{"pixels"}));
  EXPECT_EQ(calls_[0].rect.left, 40);
  EXPECT_EQ(calls_[0].rect.top, 50);
  EXPECT_EQ(calls_[0].rect.right, 291);
  EXPECT_EQ(calls_[0].rect.bottom, 191);
  EXPECT_EQ(calls_[0].text, "300x200");

  calls_.clear();
  RECT part{10, 20, 30, 40};
  InvalidateRect(hwnd, &part, FALSE);
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
  ASSERT_EQ(Whats(), (std::vector<std::string>{"pixels"}));
  EXPECT_EQ(calls_[0].rect.left, 10);
  EXPECT_EQ(calls_[0].rect.bottom, 40);

  // Nothing of a hidden window is on the screen.
  ShowWindow(hwnd, SW_HIDE);
  calls_.clear();
  dc = GetDC(hwnd);
  FillRect(dc, &drawn, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(hwnd, dc);
  EXPECT_EQ(Last("pixels"), nullptr);
}

// The screen may go on reading what a DC cannot write, and is told only of
// what it could.
TEST_F(UserScreenBackendTest, ADcTellsTheScreenWhatItMayWrite) {
  HWND hwnd = ShownWindow(0, 0, 300, 200);
  auto covers_client = [](const RECT& r) { return r.left <= 0 && r.top <= 0 && r.right >= 300 && r.bottom >= 200; };
  backend_->will_change.clear();
  ReleaseDC(hwnd, GetDC(hwnd));
  // Regions are given in screen coordinates; the client starts at (8, 31).
  HRGN two = CreateRectRgn(18, 51, 58, 61);
  HRGN piece = CreateRectRgn(108, 36, 128, 56);
  CombineRgn(two, two, piece, RGN_OR);
  DeleteObject(piece);
  // What it drew reaches the screen cut to what it could write.
  HDC confined = GetDCEx(hwnd, two, DCX_INTERSECTRGN);
  const RECT all{0, 0, 300, 200};
  FillRect(confined, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(hwnd, confined);
  ASSERT_NE(Last("pixels"), nullptr);
  const RECT& put = Last("pixels")->rect;
  EXPECT_EQ((std::vector<LONG>{put.left, put.top, put.right, put.bottom}), (std::vector<LONG>{10, 5, 120, 30}));
  ReleaseDC(hwnd, GetDCEx(hwnd, CreateRectRgn(18, 51, 58, 61), DCX_EXCLUDERGN));
  ReleaseDC(hwnd, GetDCEx(hwnd, CreateRectRgn(0, 0, 0, 0), DCX_INTERSECTRGN));
  ASSERT_EQ(backend_->will_change.size(), 4u);
  EXPECT_TRUE(covers_client(backend_->will_change[0]));
  const RECT& bounds = backend_->will_change[1];
  EXPECT_EQ((std::vector<LONG>{bounds.left, bounds.top, bounds.right, bounds.bottom}),
            (std::vector<LONG>{10, 5, 120, 30}));
  EXPECT_TRUE(covers_client(backend_->will_change[2]));
  const RECT& none = backend_->will_change[3];
  EXPECT_TRUE(none.left >= none.right || none.top >= none.bottom);
}

TEST_F(UserScreenBackendTest, WaitMessageWakesForTheBackendDescriptor) {
  HWND hwnd = ShownWindow();
  std::thread server([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    backend_->Poke();
  });
  EXPECT_TRUE(WaitMessage());
  server.join();
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
  EXPECT_EQ(msg.wParam, WPARAM(VK_ESCAPE));
  EXPECT_EQ(msg.hwnd, hwnd);
}

// The queue's descriptor wakes for the screen in use only: still for a new
// one that was given the number of one closed, and not for one it replaced
// that is still open.
TEST_F(UserScreenBackendTest, TheQueueDescriptorFollowsTheScreenInUse) {
  auto readable = [](int fd) {
    pollfd ready{fd, POLLIN, 0};
    return poll(&ready, 1, 0) == 1;
  };
  auto drain = [] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  };
  const int fd = GetMessageQueueDescriptor();
  ASSERT_GE(fd, 0);
  backend_->Poke();
  EXPECT_TRUE(readable(fd));
  drain();
  EXPECT_FALSE(readable(fd));

  std::vector<Call> calls;
  const int number = backend_->EventDescriptor();
  screen::ReplaceScreen(std::make_unique<RecordingScreen>(&calls)).reset();
  auto reusing = std::make_unique<RecordingScreen>(&calls);
  RecordingScreen* second = reusing.get();
  ASSERT_EQ(second->EventDescriptor(), number) << "a new descriptor takes the lowest free number";
  screen::ReplaceScreen(std::move(reusing));
  EXPECT_EQ(GetMessageQueueDescriptor(), fd);
  second->Poke();
  EXPECT_TRUE(readable(fd)) << "the screen given a closed one's number";
  drain();

  auto beside = std::make_unique<RecordingScreen>(&calls);
  RecordingScreen* third = beside.get();
  std::unique_ptr<screen::ScreenBackend> replaced = screen::ReplaceScreen(std::move(beside));
  EXPECT_EQ(GetMessageQueueDescriptor(), fd);
  second->Poke();
  EXPECT_FALSE(readable(fd)) << "the screen replaced";
  third->Poke();
  EXPECT_TRUE(readable(fd)) << "the screen in use";
  drain();
}

TEST_F(UserScreenBackendTest, DeliveredKeysUseTheKeyTableAndNumLock) {
  ShownWindow();
  struct Case {
    uint32_t evdev;
    WPARAM vk;
    uint32_t lparam;
  };
  // Num Lock is off at first: the keypad gives navigation keys.
  const Case off[] = {{30, 'A', 0x001E0001}, {71, VK_HOME, 0x00470001}, {96, VK_RETURN, 0x011C0001},
                      {105, VK_LEFT, 0x014B0001}, {54, VK_SHIFT, 0x00360001}};
  for (const Case& c : off) {
    screen::DeliverEvdevKey(c.evdev, false, false, 0);
    screen::DeliverEvdevKey(c.evdev, true, false, 0);
    std::vector<MSG> msgs = Peeked();
    ASSERT_EQ(msgs.size(), 2u) << c.evdev;
    EXPECT_EQ(msgs[0].wParam, c.vk) << c.evdev;
    EXPECT_EQ(msgs[0].lParam, LPARAM(c.lparam)) << c.evdev;
  }
  screen::DeliverEvdevKey(69, false, false, 0);
  screen::DeliverEvdevKey(69, true, false, 0);
  screen::DeliverEvdevKey(71, false, false, 0);
  screen::DeliverEvdevKey(9999, false, false, 0);  // unknown: nothing
  std::vector<MSG> msgs = Peeked();
  ASSERT_EQ(msgs.size(), 3u);
  EXPECT_EQ(msgs[2].wParam, WPARAM(VK_NUMPAD7));
}

TEST_F(UserScreenBackendTest, DeliveredWindowEventsRunTheWindowsPaths) {
  HWND hwnd = ShownWindow(0, 0, 300, 200);
  screen::DeliverConfigure(hwnd, RECT{58, 81, 458, 331});
  const Seen* size = Find(WM_SIZE);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->lParam, MAKELPARAM(400, 250));
  RECT window;
  GetWindowRect(hwnd, &window);
  EXPECT_EQ(window.left, 50);
  EXPECT_EQ(window.top, 50);

  Drain();
  RECT part{5, 5, 10, 10}, box;
  screen::DeliverExpose(hwnd, part);
  ASSERT_TRUE(GetUpdateRect(hwnd, &box, FALSE));
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.right, 10);

  Record().seen.clear();
  screen::DeliverMinimized(hwnd, true);
  EXPECT_TRUE(IsIconic(hwnd));
  screen::DeliverMinimized(hwnd, false);
  EXPECT_FALSE(IsIconic(hwnd));

  Record().handlers[WM_CLOSE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };
  screen::DeliverCloseRequest(hwnd);
  Drain();
  EXPECT_NE(Find(WM_CLOSE), nullptr);
  EXPECT_TRUE(IsWindow(hwnd));

  screen::DeliverBroken();
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_QUIT));
}

TEST_F(UserScreenBackendTest, DeliveredMouseEventsMoveTheCursorFirst) {
  HWND hwnd = ShownWindow(0, 0, 300, 200);
  screen::DeliverMouseButton(0, true, POINT{18, 41}, 100);
  screen::DeliverMouseButton(0, false, POINT{18, 41}, 110);
  screen::DeliverWheel(-120, false, POINT{20, 45}, 120);
  std::vector<MSG> msgs = Peeked();
  std::vector<UINT> kinds;
  for (const MSG& m : msgs) kinds.push_back(m.message);
  EXPECT_EQ(kinds, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_MOUSEWHEEL}));
  EXPECT_EQ(msgs[1].lParam, MAKELPARAM(10, 10));
  EXPECT_EQ(msgs[1].hwnd, hwnd);
}

TEST(HeadlessScreen, SizeComesFromTheEnvironmentWhenItIsSound) {
  struct Case {
    const char* value;
    int32_t width, height;
  };
  const Case cases[] = {{"800x600", 800, 600},  {"800x600x", 1920, 1080}, {"0x600", 1920, 1080},
                        {"99999x10", 1920, 1080}, {"wide", 1920, 1080},   {"", 1920, 1080}};
  for (const Case& c : cases) {
    setenv("MARLISK_SCREEN_SIZE", c.value, 1);
    auto headless = screen::CreateHeadlessScreen();
    EXPECT_EQ(headless->Width(), c.width) << c.value;
    EXPECT_EQ(headless->Height(), c.height) << c.value;
  }
  unsetenv("MARLISK_SCREEN_SIZE");
  EXPECT_EQ(screen::CreateHeadlessScreen()->Width(), 1920);
}

}  // namespace
}  // namespace user_test
