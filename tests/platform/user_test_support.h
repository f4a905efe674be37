// A recording window for the USER32 tests: every message its procedure sees
// is kept, and then handed to DefWindowProcW unless a test overrides it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "platform/win32.h"

namespace user_test {

struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

struct Recorder {
  std::vector<Seen> seen;
  // A handler replaces DefWindowProcW for its message.
  std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM)>> handlers;
};

inline Recorder& Record() {
  static Recorder recorder;
  return recorder;
}

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Recorder& recorder = Record();
  recorder.seen.push_back(Seen{hwnd, message, wParam, lParam});
  if (auto it = recorder.handlers.find(message); it != recorder.handlers.end())
    return it->second(hwnd, wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Messages seen, in order, leaving out the ones a test does not follow.
inline std::vector<UINT> Messages(std::initializer_list<UINT> ignored = {}) {
  std::vector<UINT> out;
  for (const Seen& s : Record().seen)
    if (std::find(ignored.begin(), ignored.end(), s.message) == ignored.end()) out.push_back(s.message);
  return out;
}

inline const Seen* Find(UINT message) {
  for (const Seen& s : Record().seen)
    if (s.message == message) return &s;
  return nullptr;
}

class UserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformTest_ResetUser();
    Record() = Recorder{};
    Register(L"RecordingWindow", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
    Register(L"PlainWindow", 0);
  }
  void TearDown() override {
    PlatformTest_ResetUser();
    Record() = Recorder{};
  }

  static void Register(LPCWSTR name, UINT style) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    ASSERT_NE(RegisterClassExW(&wc), 0);
  }

  // A WS_OVERLAPPEDWINDOW window whose client is (w x h) at screen (x + 8, y + 31).
  static HWND MakeWindow(int x, int y, int w, int h, LPCWSTR cls = L"RecordingWindow") {
    RECT r{0, 0, w, h};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    return CreateWindowExW(0, cls, L"Test", WS_OVERLAPPEDWINDOW, x, y, r.right - r.left, r.bottom - r.top, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
  }

  // A shown window, its show messages and its first paint already handled.
  static HWND ShownWindow(int x = 0, int y = 0, int w = 200, int h = 100, LPCWSTR cls = L"RecordingWindow") {
    HWND hwnd = MakeWindow(x, y, w, h, cls);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    Drain();
    Record().seen.clear();
    return hwnd;
  }

  // Retrieves and dispatches everything, WM_PAINT included.
  static void Drain() {
    MSG msg;
    for (int i = 0; i < 10000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  static std::vector<MSG> Peeked() {
    std::vector<MSG> out;
    MSG msg;
    for (int i = 0; i < 10000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      if (msg.message == WM_PAINT) {
        ValidateRect(msg.hwnd, nullptr);
        continue;
      }
      out.push_back(msg);
    }
    return out;
  }
};

inline INPUT Key(WORD vk, WORD scan, DWORD flags = 0) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = scan;
  in.ki.dwFlags = flags;
  return in;
}

inline INPUT Mouse(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD data = 0, DWORD time = 0) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = dx;
  in.mi.dy = dy;
  in.mi.mouseData = data;
  in.mi.dwFlags = flags;
  in.mi.time = time;
  return in;
}

// An absolute move to a screen pixel of the 1920 x 1080 screen.
inline INPUT MoveTo(int x, int y, DWORD time = 0) {
  return Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, LONG((x * 65536 + 1919) / 1920),
               LONG((y * 65536 + 1079) / 1080), 0, time);
}

inline UINT Send(std::vector<INPUT> inputs) { return SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT)); }

}  // namespace user_test
