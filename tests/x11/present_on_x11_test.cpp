// A window large enough to live in memory shared with the server shows,
// frame after frame, what a plain image put of the same frame shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/screen/x11/xcb_display.h"
#include "platform/win32.h"
#include "support/dib_canvas.h"
#include "x11/x_server.h"

namespace {

using screen::x11::XcbDisplay;
using screen::x11::XcbOptions;
using x11_tests::Probe;

constexpr int kWidth = 400, kHeight = 300;

HWND SharedWindow() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"X11PresentWindow";
    return RegisterClassExW(&wc) != 0;
  }();
  if (!registered) return nullptr;
  HWND hwnd = CreateWindowExW(0, L"X11PresentWindow", L"shared present", WS_POPUP, 0, 0, kWidth, kHeight, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  if (hwnd) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// One drawing step of a frame, done alike on the window and on the mirror.
struct Step {
  RECT rect;
  COLORREF colour;
  bool pixel;
};

void Apply(HDC dc, const Step& step) {
  if (step.pixel) {
    SetPixelV(dc, step.rect.left, step.rect.top, step.colour);
    return;
  }
  HBRUSH brush = CreateSolidBrush(step.colour);
  FillRect(dc, &step.rect, brush);
  DeleteObject(brush);
}

// Frames of whole-window fills, boxes anywhere, and single pixels; every
// other frame is drawn in bands of rows that together cover the window.
std::vector<Step> Frame(std::mt19937& random, int number) {
  auto colour = [&] { return COLORREF(random() & 0xFFFFFF); };
  if (number == 0) return {Step{RECT{0, 0, kWidth, kHeight}, colour(), false}};
  std::vector<Step> steps;
  for (int i = int(random() % 4); i >= 0; --i) {
    switch (random() % 3) {
      case 0:
        steps.push_back(Step{RECT{0, 0, kWidth, kHeight}, colour(), false});
        break;
      case 1: {
        int x0 = int(random() % kWidth), y0 = int(random() % kHeight);
        int x1 = x0 + 1 + int(random() % (kWidth - x0)), y1 = y0 + 1 + int(random() % (kHeight - y0));
        steps.push_back(Step{RECT{x0, y0, x1, y1}, colour(), false});
        break;
      }
      default:
        steps.push_back(Step{RECT{int(random() % kWidth), int(random() % kHeight), 0, 0}, colour(), true});
        break;
    }
  }
  return steps;
}

// Rows cut at random into two to five bands, top to bottom.
std::vector<RECT> Bands(std::mt19937& random) {
  std::vector<int> cuts{0, kHeight};
  for (int i = 1 + int(random() % 4); i > 0; --i) cuts.push_back(1 + int(random() % (kHeight - 1)));
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::vector<RECT> bands;
  for (size_t i = 0; i + 1 < cuts.size(); ++i) bands.push_back(RECT{0, cuts[i], kWidth, cuts[i + 1]});
  return bands;
}

// A band's DC first fills the whole window with a colour of its own, which
// must stay inside the band, then draws the frame's steps.
void DrawBand(HDC dc, COLORREF colour, const std::vector<Step>& steps) {
  const Step fill{RECT{0, 0, kWidth, kHeight}, colour, false};
  Apply(dc, fill);
  for (const Step& step : steps) Apply(dc, step);
}

TEST(PresentOnX11Test, SharedMemoryFramesShowWhatPlainPutsShow) {
  HWND hwnd = SharedWindow();
  ASSERT_NE(hwnd, nullptr);
  RECT client;
  GetClientRect(hwnd, &client);
  ASSERT_EQ(client.right, kWidth);
  ASSERT_EQ(client.bottom, kHeight);
  Probe probe;
  Pump();
  const uint32_t shared = probe.AwaitWindow("shared present");
  ASSERT_NE(shared, 0u);
  XcbOptions plain_options;
  plain_options.shared_memory = false;
  std::unique_ptr<XcbDisplay> plain = XcbDisplay::Connect(x11_tests::ServerName().c_str(), plain_options);
  ASSERT_NE(plain, nullptr);
  const uint32_t reference = plain->CreateWindow(kWidth + 10, 0, kWidth, kHeight, "plain present");
  plain->Map(reference);
  plain->Flush();
  ASSERT_TRUE(probe.AwaitWindow("plain present"));
  testing_support::DibCanvas mirror(kWidth, kHeight);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  std::mt19937 random(23);
  for (int number = 0; number < 40; ++number) {
    const std::vector<Step> steps = Frame(random, number);
    if (number % 2) {
      // The whole window, presented band after band as a large flush is:
      // each band's DC opens while the bands before it may still be read.
      for (const RECT& band : Bands(random)) {
        const COLORREF colour = COLORREF(random() & 0xFFFFFF);
        HRGN region = CreateRectRgn(origin.x + band.left, origin.y + band.top, origin.x + band.right,
                                    origin.y + band.bottom);
        HDC window = GetDCEx(hwnd, region, DCX_CACHE | DCX_INTERSECTRGN);
        ASSERT_NE(window, nullptr);
        DrawBand(window, colour, steps);
        ReleaseDC(hwnd, window);
        HRGN clip = CreateRectRgn(band.left, band.top, band.right, band.bottom);
        SelectClipRgn(mirror.dc(), clip);
        DeleteObject(clip);
        DrawBand(mirror.dc(), colour, steps);
        SelectClipRgn(mirror.dc(), nullptr);
      }
    } else {
      HDC window = GetDC(hwnd);
      for (const Step& step : steps) {
        Apply(window, step);
        Apply(mirror.dc(), step);
      }
      ReleaseDC(hwnd, window);
    }
    GdiFlush();
    plain->PutPixels(reference, mirror.pixels(), kWidth, 0, 0, kWidth, kHeight);
    plain->Flush();
    // Each connection's requests reach the server in their own time; the
    // probe looks until both windows show the frame.
    const std::vector<uint32_t>& expected = mirror.Words();
    bool same = false;
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         !same && std::chrono::steady_clock::now() < deadline;) {
      Pump();
      same = probe.Pixels(shared, 0, 0, kWidth, kHeight) == expected &&
             probe.Pixels(reference, 0, 0, kWidth, kHeight) == expected;
      if (!same) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(same) << "frame " << number;
  }
  plain->DestroyWindow(reference);
  DestroyWindow(hwnd);
  Pump();
}

// While another client holds the server, a put waits unread. A DC on other
// rows of the window opens all the same; the server shows both bands once
// it is let go. Should the DC wait for the unread put, the holder lets go
// after a while and the test fails instead of hanging.
TEST(PresentOnX11Test, ABandDoesNotWaitForTheServerToReadAnotherBand) {
  HWND hwnd = SharedWindow();
  ASSERT_NE(hwnd, nullptr);
  Probe probe;
  Pump();
  const uint32_t shared = probe.AwaitWindow("shared present");
  ASSERT_NE(shared, 0u);
  // Every put so far has been read.
  ReleaseDC(hwnd, GetDC(hwnd));

  xcb_connection_t* holder = xcb_connect(x11_tests::ServerName().c_str(), nullptr);
  ASSERT_EQ(xcb_connection_has_error(holder), 0);
  xcb_grab_server(holder);
  free(xcb_get_input_focus_reply(holder, xcb_get_input_focus(holder), nullptr));
  std::mutex mutex;
  std::condition_variable done;
  bool opened = false, let_go = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    let_go = !done.wait_for(lock, std::chrono::seconds(10), [&] { return opened; });
    xcb_ungrab_server(holder);
    xcb_flush(holder);
  });
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  const RECT halves[] = {RECT{0, 0, kWidth, kHeight / 2}, RECT{0, kHeight / 2, kWidth, kHeight}};
  const COLORREF colours[] = {RGB(0xFF, 0, 0), RGB(0, 0xFF, 0)};
  for (int i = 0; i < 2; ++i) {
    HDC dc = GetDCEx(hwnd,
                     CreateRectRgn(origin.x + halves[i].left, origin.y + halves[i].top, origin.x + halves[i].right,
                                   origin.y + halves[i].bottom),
                     DCX_INTERSECTRGN);
    ASSERT_NE(dc, nullptr);
    Apply(dc, Step{RECT{0, 0, kWidth, kHeight}, colours[i], false});
    ReleaseDC(hwnd, dc);
  }
  {
    std::lock_guard lock(mutex);
    opened = true;
  }
  done.notify_one();
  watchdog.join();
  xcb_disconnect(holder);
  EXPECT_FALSE(let_go) << "the second band waited for the server to read the first";

  std::vector<uint32_t> expected(size_t(kWidth) * kHeight, 0x00FF0000);
  std::fill(expected.begin() + ptrdiff_t(kWidth) * (kHeight / 2), expected.end(), 0x0000FF00);
  bool same = false;
  for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
       !same && std::chrono::steady_clock::now() < deadline;) {
    Pump();
    same = probe.Pixels(shared, 0, 0, kWidth, kHeight) == expected;
    if (!same) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(same);
  DestroyWindow(hwnd);
  Pump();
}

}  // namespace
