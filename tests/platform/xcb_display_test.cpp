#include "platform/screen/x11/xcb_display.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "support/xcb_probe.h"
#include "support/xvfb_server.h"

namespace {

using screen::x11::XcbDisplay;
using screen::x11::XcbEvent;
using screen::x11::XcbOptions;

class XcbDisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new testing_support::XvfbServer("640x480x24"); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!server_->Running()) GTEST_SKIP() << "Xvfb is not available";
    // A second connection of the test's own reads back what the server shows.
    probe_ = std::make_unique<testing_support::XcbProbe>(server_->Name());
    ASSERT_TRUE(probe_->Connected());
  }

  // Waits until the display has an event of the kind, polling its descriptor.
  static XcbEvent WaitFor(XcbDisplay& display, XcbEvent::Kind kind) {
    for (int tries = 0; tries < 200; ++tries) {
      for (XcbEvent e = display.Poll(); e.kind != XcbEvent::Kind::None; e = display.Poll())
        if (e.kind == kind) return e;
      pollfd fd{display.FileDescriptor(), POLLIN, 0};
      poll(&fd, 1, 10);
    }
    return XcbEvent{};
  }

  // The server answers a query only once it has run every request sent
  // before, so the probe's own requests, on another connection, then see
  // their effect. A flush alone only sends them.
  static void RoundTrip(XcbDisplay& display) {
    display.Flush();
    display.QueryModifiers();
  }

  static testing_support::XvfbServer* server_;
  std::unique_ptr<testing_support::XcbProbe> probe_;
};

testing_support::XvfbServer* XcbDisplayTest::server_ = nullptr;

TEST_F(XcbDisplayTest, RefusesNamesWithoutAServer) {
  EXPECT_EQ(XcbDisplay::Connect(nullptr), nullptr);
  EXPECT_EQ(XcbDisplay::Connect(""), nullptr);
  EXPECT_EQ(XcbDisplay::Connect(":987"), nullptr);
}

TEST_F(XcbDisplayTest, ReportsTheScreenSize) {
  auto display = XcbDisplay::Connect(server_->Name().c_str());
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->ScreenWidth(), 640);
  EXPECT_EQ(display->ScreenHeight(), 480);
}

// Every transport shows the same pixels: shared memory, one plain put, and
// plain puts cut into many small requests.
TEST_F(XcbDisplayTest, PixelsArriveOverEveryTransport) {
  struct Case {
    const char* name;
    XcbOptions options;
  };
  const Case cases[] = {
      {"shared memory", {true, 0, 0}},
      {"plain", {false, 0}},
      {"plain in chunks", {false, 3 * 40 * 4}},
      {"small rectangles in the request", {true, 0}},
  };
  constexpr int kWidth = 40, kHeight = 30, kStride = 47;
  std::vector<uint32_t> surface(size_t(kStride) * (kHeight + 5));
  for (size_t i = 0; i < surface.size(); ++i) surface[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto display = XcbDisplay::Connect(server_->Name().c_str(), c.options);
    ASSERT_NE(display, nullptr);
    uint32_t window = display->CreateWindow(10, 10, kWidth, kHeight, "pixels");
    display->Map(window);
    display->Flush();
    WaitFor(*display, XcbEvent::Kind::Expose);
    // The window's pixel (x, y) comes from the surface's (x + 3, y + 2).
    display->PutPixels(window, surface.data() + 2 * kStride + 3, kStride, 0, 0, kWidth, kHeight);
    RoundTrip(*display);
    std::vector<uint32_t> shown = probe_->Pixels(window, 0, 0, kWidth, kHeight);
    ASSERT_EQ(shown.size(), size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        ASSERT_EQ(shown[size_t(y) * kWidth + x], surface[size_t(y + 2) * kStride + x + 3]) << x << "," << y;
    display->DestroyWindow(window);
  }
}

TEST_F(XcbDisplayTest, PartialPutsLandInPlace) {
  auto display = XcbDisplay::Connect(server_->Name().c_str());
  ASSERT_NE(display, nullptr);
  uint32_t window = display->CreateWindow(0, 0, 8, 8, "partial");
  display->Map(window);
  display->Flush();
  WaitFor(*display, XcbEvent::Kind::Expose);
  std::vector<uint32_t> surface(64, 0x111111);
  display->PutPixels(window, surface.data(), 8, 0, 0, 8, 8);
  for (int y = 2; y < 5; ++y)
    for (int x = 3; x < 7; ++x) surface[size_t(y) * 8 + x] = 0xABCDEF;
  display->PutPixels(window, surface.data(), 8, 3, 2, 4, 3);
  RoundTrip(*display);
  EXPECT_EQ(probe_->Pixels(window, 0, 0, 8, 8), surface);
}

TEST_F(XcbDisplayTest, TitleIsUtf8UnderBothNames) {
  auto display = XcbDisplay::Connect(server_->Name().c_str());
  ASSERT_NE(display, nullptr);
  const std::string title = "Marlisk d\xC3\xA9mo";
  uint32_t window = display->CreateWindow(0, 0, 10, 10, title);
  RoundTrip(*display);
  for (const char* property : {"WM_NAME", "_NET_WM_NAME"}) EXPECT_EQ(probe_->Property(window, property), title);
}

TEST_F(XcbDisplayTest, TranslatesCloseRequestsAndConfigures) {
  auto display = XcbDisplay::Connect(server_->Name().c_str());
  ASSERT_NE(display, nullptr);
  uint32_t window = display->CreateWindow(5, 6, 50, 40, "events");
  display->Map(window);
  display->Flush();
  WaitFor(*display, XcbEvent::Kind::Expose);

  display->Resize(window, 70, 55);
  display->Flush();
  XcbEvent configure = WaitFor(*display, XcbEvent::Kind::Configure);
  EXPECT_EQ(configure.window, window);
  EXPECT_EQ(configure.width, 70);
  EXPECT_EQ(configure.height, 55);

  probe_->SendDeleteWindow(window);
  EXPECT_EQ(WaitFor(*display, XcbEvent::Kind::CloseRequest).window, window);
}

TEST_F(XcbDisplayTest, AnUnexpectedUnmapIsAMinimise) {
  auto display = XcbDisplay::Connect(server_->Name().c_str());
  ASSERT_NE(display, nullptr);
  uint32_t window = display->CreateWindow(0, 0, 20, 20, "iconify");
  display->Map(window);
  display->Flush();
  WaitFor(*display, XcbEvent::Kind::Expose);
  // A window manager iconifies by unmapping the window itself.
  xcb_unmap_window(probe_->connection(), window);
  probe_->Sync();
  EXPECT_EQ(WaitFor(*display, XcbEvent::Kind::Minimized).window, window);
  xcb_map_window(probe_->connection(), window);
  probe_->Sync();
  EXPECT_EQ(WaitFor(*display, XcbEvent::Kind::Restored).window, window);
}

}  // namespace
