// A window large enough to live in memory shared with the server shows,
// frame after frame, what a plain image put of the same frame shows.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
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

// Frames of whole-window fills, boxes anywhere, and single pixels.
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
  std::mt19937 random(23);
  for (int number = 0; number < 40; ++number) {
    const std::vector<Step> steps = Frame(random, number);
    HDC window = GetDC(hwnd);
    for (const Step& step : steps) {
      Apply(window, step);
      Apply(mirror.dc(), step);
    }
    ReleaseDC(hwnd, window);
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

}  // namespace
