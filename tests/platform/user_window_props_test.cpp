// Window properties, owners, cursors and the size limits a procedure gives
// through WM_GETMINMAXINFO.
#include "tests/platform/user_test_support.h"

namespace user_test {
namespace {

class UserWindowPropsTest : public UserTest {};

TEST_F(UserWindowPropsTest, GlobalMemoryBlocksAndWindowProperties) {
  HGLOBAL memory = GlobalAlloc(GHND, 5);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(GlobalSize(memory), 5u);
  auto* bytes = static_cast<char*>(GlobalLock(memory));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes[4], 0);  // zeroed
  bytes[0] = 'x';
  EXPECT_FALSE(GlobalUnlock(memory));

  HWND hwnd = MakeWindow(0, 0, 200, 100);
  EXPECT_TRUE(SetPropW(hwnd, L"Name", memory));
  EXPECT_EQ(GetPropW(hwnd, L"Name"), memory);
  EXPECT_EQ(GetPropW(hwnd, L"Other"), nullptr);
  EXPECT_EQ(RemovePropW(hwnd, L"Name"), memory);
  EXPECT_EQ(GetPropW(hwnd, L"Name"), nullptr);
  EXPECT_EQ(RemovePropW(hwnd, L"Name"), nullptr);
  EXPECT_EQ(GlobalFree(memory), nullptr);
  EXPECT_EQ(GlobalSize(memory), 0u);  // a freed handle names nothing
  EXPECT_EQ(GlobalLock(memory), nullptr);
  EXPECT_EQ(GlobalFree(memory), memory);
  EXPECT_FALSE(SetPropW(reinterpret_cast<HWND>(0x1234), L"Name", nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

// A property's data is any value the program likes: setting one succeeds
// without a word in the last error, whether or not it is a memory block.
TEST_F(UserWindowPropsTest, SettingAPropertyLeavesTheLastErrorAlone) {
  HWND hwnd = MakeWindow(0, 0, 200, 100);
  HGLOBAL memory = GlobalAlloc(GHND, 3);
  for (HANDLE data : {HANDLE(memory), HANDLE(nullptr), reinterpret_cast<HANDLE>(0x777)}) {
    SetLastError(ERROR_INVALID_INDEX);
    EXPECT_TRUE(SetPropW(hwnd, L"Data", data)) << data;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX)) << data;
  }
  RemovePropW(hwnd, L"Data");
  GlobalFree(memory);
}

TEST_F(UserWindowPropsTest, OwnerIsTheWindowGivenOrNone) {
  HWND owner = MakeWindow(0, 0, 200, 100);
  HWND dialog = MakeWindow(50, 50, 100, 60);
  EXPECT_EQ(SetWindowLongPtrW(dialog, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner)), 0);
  EXPECT_EQ(GetWindowLongPtrW(dialog, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(owner));
  EXPECT_EQ(SetWindowLongPtrW(dialog, GWLP_HWNDPARENT, 0x777), reinterpret_cast<LONG_PTR>(owner));
  EXPECT_EQ(GetWindowLongPtrW(dialog, GWLP_HWNDPARENT), 0);  // a handle that names nothing
}

TEST_F(UserWindowPropsTest, MinMaxInfoOfTheProcedureBoundsSizes) {
  Record().handlers[WM_GETMINMAXINFO] = [](HWND, WPARAM, LPARAM lParam) -> LRESULT {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    info->ptMinTrackSize = POINT{300, 200};
    info->ptMaxTrackSize = POINT{500, 400};
    return 0;
  };
  HWND hwnd = MakeWindow(0, 0, 400, 300);
  SetWindowPos(hwnd, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
  RECT frame{};
  GetWindowRect(hwnd, &frame);
  EXPECT_EQ(frame.right - frame.left, 300);
  EXPECT_EQ(frame.bottom - frame.top, 200);
  SetWindowPos(hwnd, nullptr, 0, 0, 900, 900, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(hwnd, &frame);
  EXPECT_EQ(frame.right - frame.left, 500);
}

TEST_F(UserWindowPropsTest, SystemAndMadeCursors) {
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  HCURSOR beam = LoadCursorW(nullptr, IDC_IBEAM);
  ASSERT_NE(arrow, nullptr);
  EXPECT_NE(beam, arrow);
  EXPECT_EQ(LoadCursorW(nullptr, IDC_IBEAM), beam);
  EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
  const BYTE and_plane[4] = {0x7F, 0xFF, 0xFF, 0xFF}, xor_plane[4] = {0x80, 0, 0, 0};
  HCURSOR made = CreateCursor(GetModuleHandleW(nullptr), 0, 0, 2, 2, and_plane, xor_plane);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(CreateCursor(nullptr, 0, 0, 0, 2, and_plane, xor_plane), nullptr);
  SetCursor(beam);
  EXPECT_EQ(SetCursor(made), beam);
  EXPECT_EQ(GetCursor(), made);
  EXPECT_TRUE(DestroyCursor(made));
  EXPECT_EQ(GetCursor(), nullptr);
  EXPECT_FALSE(DestroyCursor(made));
  EXPECT_TRUE(DestroyCursor(arrow));  // shared: stays
  EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrow);
}

// Over the client area DefWindowProcW shows the class cursor.
TEST_F(UserWindowPropsTest, MovingOverAWindowLetsItChooseTheCursor) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = RecordingProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_HAND);
  wc.lpszClassName = L"HandWindow";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND hwnd = MakeWindow(0, 0, 200, 100, L"HandWindow");
  ShowWindow(hwnd, SW_SHOW);
  SetCursor(nullptr);
  SetCursorPos(50, 60);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  const Seen* set_cursor = Find(WM_SETCURSOR);
  ASSERT_NE(set_cursor, nullptr);
  EXPECT_EQ(LOWORD(set_cursor->lParam), HTCLIENT);
  EXPECT_EQ(HIWORD(set_cursor->lParam), WM_MOUSEMOVE);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
}

}  // namespace
}  // namespace user_test
