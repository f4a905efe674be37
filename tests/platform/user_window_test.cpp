#include "tests/platform/user_test_support.h"

namespace user_test {
namespace {

class UserWindowTest : public UserTest {};

TEST_F(UserWindowTest, CreationSendsTheWindowsSequenceAndStoresTheTitle) {
  HWND hwnd = MakeWindow(0, 0, 760, 560);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}));
  WCHAR title[16];
  EXPECT_EQ(GetWindowTextW(hwnd, title, 16), 4);
  EXPECT_EQ(std::wstring(title), L"Test");
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), 0);
}

TEST_F(UserWindowTest, GeometryHasTheFixedFrame) {
  RECT r{0, 0, 760, 560};
  ASSERT_TRUE(AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE));
  EXPECT_EQ(r.left, -8);
  EXPECT_EQ(r.top, -31);
  EXPECT_EQ(r.right, 768);
  EXPECT_EQ(r.bottom, 568);

  HWND hwnd = MakeWindow(40, 50, 760, 560);
  RECT window, client;
  ASSERT_TRUE(GetWindowRect(hwnd, &window));
  ASSERT_TRUE(GetClientRect(hwnd, &client));
  EXPECT_EQ(window.left, 40);
  EXPECT_EQ(window.top, 50);
  EXPECT_EQ(window.right - window.left, 776);
  EXPECT_EQ(window.bottom - window.top, 599);
  EXPECT_EQ(client.right, 760);
  EXPECT_EQ(client.bottom, 560);
  POINT p{0, 0};
  ClientToScreen(hwnd, &p);
  EXPECT_EQ(p.x, 48);
  EXPECT_EQ(p.y, 81);
  ScreenToClient(hwnd, &p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
}

TEST_F(UserWindowTest, FailedCreationGivesNull) {
  EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CANNOT_FIND_WND_CLASS));

  Record().handlers[WM_NCCREATE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return FALSE; };
  EXPECT_EQ(MakeWindow(0, 0, 100, 100), nullptr);
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCDESTROY}));

  Record() = Recorder{};
  Record().handlers[WM_CREATE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return -1; };
  EXPECT_EQ(MakeWindow(0, 0, 100, 100), nullptr);
  EXPECT_EQ(Messages(),
            (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(UserWindowTest, FirstShowSendsSizeAndMoveOnce) {
  HWND hwnd = MakeWindow(0, 0, 760, 560);
  Record().seen.clear();
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE,
                                           WM_ACTIVATE, WM_SETFOCUS, WM_NCPAINT, WM_ERASEBKGND,
                                           WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}));
  const Seen* size = Find(WM_SIZE);
  EXPECT_EQ(size->wParam, WPARAM(SIZE_RESTORED));
  EXPECT_EQ(size->lParam, MAKELPARAM(760, 560));
  EXPECT_EQ(Find(WM_MOVE)->lParam, MAKELPARAM(8, 31));
  EXPECT_EQ(GetFocus(), hwnd);
  EXPECT_EQ(GetForegroundWindow(), hwnd);

  Record().seen.clear();
  EXPECT_TRUE(ShowWindow(hwnd, SW_SHOW));
  EXPECT_TRUE(Messages().empty());

  // Hidden and shown again: no second WM_SIZE.
  ShowWindow(hwnd, SW_HIDE);
  Record().seen.clear();
  ShowWindow(hwnd, SW_SHOW);
  EXPECT_EQ(Find(WM_SIZE), nullptr);
}

TEST_F(UserWindowTest, HidingTheActiveWindowDeactivatesIt) {
  HWND hwnd = ShownWindow();
  EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE,
                                           WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  Record().seen.clear();
  EXPECT_FALSE(ShowWindow(hwnd, SW_HIDE));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(UserWindowTest, SetWindowPosChainGivesSizeThroughDefWindowProc) {
  HWND hwnd = ShownWindow(0, 0, 760, 560);
  ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 816, 639, SWP_NOMOVE | SWP_NOZORDER));
  EXPECT_EQ(Messages({WM_GETMINMAXINFO}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}));
  EXPECT_EQ(Find(WM_SIZE)->lParam, MAKELPARAM(800, 600));
  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 800);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));  // CS_HREDRAW | CS_VREDRAW

  // The same size again: no WM_SIZE. A move: WM_MOVE only.
  Record().seen.clear();
  SetWindowPos(hwnd, nullptr, 0, 0, 816, 639, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Find(WM_SIZE), nullptr);
  SetWindowPos(hwnd, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(Find(WM_SIZE), nullptr);
  ASSERT_NE(Find(WM_MOVE), nullptr);
  EXPECT_EQ(Find(WM_MOVE)->lParam, MAKELPARAM(18, 51));
}

TEST_F(UserWindowTest, TinySizesAreClampedToTheTrackSize) {
  HWND hwnd = ShownWindow();
  SetWindowPos(hwnd, nullptr, 0, 0, 26, 49, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Find(WM_SIZE)->lParam, MAKELPARAM(120, 10));
}

TEST_F(UserWindowTest, HugeAndNegativeSizesAreBounded) {
  HWND popup = CreateWindowExW(0, L"RecordingWindow", L"", WS_POPUP, 0, 0, 1 << 30, -5, nullptr, nullptr, nullptr,
                               nullptr);
  ASSERT_NE(popup, nullptr);
  RECT client;
  GetClientRect(popup, &client);
  EXPECT_EQ(client.right, 32767);
  EXPECT_EQ(client.bottom, 0);
  ShowWindow(popup, SW_SHOW);
  EXPECT_TRUE(SetWindowPos(popup, nullptr, 0, 0, 100000, 100000, SWP_NOMOVE | SWP_NOZORDER));
  GetClientRect(popup, &client);
  EXPECT_EQ(client.bottom, 32767);
  HDC dc = GetDC(popup);
  EXPECT_NE(dc, nullptr);
  ReleaseDC(popup, dc);
}

TEST_F(UserWindowTest, ProcedureHandlingWindowPosChangedGetsNoSize) {
  HWND hwnd = ShownWindow();
  Record().handlers[WM_WINDOWPOSCHANGED] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };
  SetWindowPos(hwnd, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Find(WM_SIZE), nullptr);
}

TEST_F(UserWindowTest, MinimiseAndRestore) {
  HWND hwnd = ShownWindow();
  ShowWindow(hwnd, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(hwnd));
  const Seen* size = Find(WM_SIZE);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->wParam, WPARAM(SIZE_MINIMIZED));
  EXPECT_EQ(size->lParam, 0);
  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 0);
  Record().seen.clear();
  ShowWindow(hwnd, SW_RESTORE);
  size = Find(WM_SIZE);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->wParam, WPARAM(SIZE_RESTORED));
  EXPECT_EQ(size->lParam, MAKELPARAM(200, 100));
  RECT update;
  EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
}

TEST_F(UserWindowTest, MaximiseFillsTheScreenAndRestoreReturns) {
  HWND hwnd = ShownWindow(40, 50, 300, 200);
  ShowWindow(hwnd, SW_MAXIMIZE);
  const Seen* size = Find(WM_SIZE);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->wParam, WPARAM(SIZE_MAXIMIZED));
  EXPECT_EQ(size->lParam, MAKELPARAM(1920, 1057));
  RECT window;
  GetWindowRect(hwnd, &window);
  EXPECT_EQ(window.left, -8);
  EXPECT_EQ(window.top, -8);
  Record().seen.clear();
  ShowWindow(hwnd, SW_RESTORE);
  size = Find(WM_SIZE);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->wParam, WPARAM(SIZE_RESTORED));
  EXPECT_EQ(size->lParam, MAKELPARAM(300, 200));
  GetWindowRect(hwnd, &window);
  EXPECT_EQ(window.left, 40);
  EXPECT_EQ(window.top, 50);
}

TEST_F(UserWindowTest, DestroySendsDestroyAndTheHandleDies) {
  HWND hwnd = ShownWindow();
  PostMessageW(hwnd, WM_USER, 0, 0);
  EXPECT_TRUE(DestroyWindow(hwnd));
  std::vector<UINT> seen = Messages();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], UINT(WM_DESTROY));
  EXPECT_EQ(seen.back(), UINT(WM_NCDESTROY));
  EXPECT_FALSE(IsWindow(hwnd));
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));  // its posted message went with it
  EXPECT_EQ(GetFocus(), nullptr);
  // No WM_QUIT either.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(UserWindowTest, CloseRequestsReachDestroyByDefault) {
  HWND hwnd = ShownWindow();
  PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  Drain();
  EXPECT_NE(Find(WM_CLOSE), nullptr);
  EXPECT_FALSE(IsWindow(hwnd));

  // A procedure that handles WM_CLOSE keeps its window; Alt+F4 leads there too.
  Record() = Recorder{};
  Record().handlers[WM_CLOSE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };
  hwnd = ShownWindow();
  Send({Key(VK_MENU, 0x38), Key(VK_F4, 0x3E), Key(VK_F4, 0x3E, KEYEVENTF_KEYUP), Key(VK_MENU, 0x38, KEYEVENTF_KEYUP)});
  Drain();
  EXPECT_NE(Find(WM_CLOSE), nullptr);
  EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(UserWindowTest, StaleAndForeignHandlesFailCleanly) {
  HWND hwnd = MakeWindow(0, 0, 100, 100);
  DestroyWindow(hwnd);
  HWND made_up = reinterpret_cast<HWND>(uintptr_t(0x1234567));
  for (HWND bad : {hwnd, made_up, static_cast<HWND>(nullptr)}) {
    RECT r{1, 2, 3, 4};
    SetLastError(0);
    EXPECT_FALSE(GetWindowRect(bad, &r));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(GetClientRect(bad, &r));
    EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
    EXPECT_FALSE(SetWindowPos(bad, nullptr, 0, 0, 1, 1, 0));
    EXPECT_FALSE(DestroyWindow(bad));
    EXPECT_EQ(GetWindowLongPtrW(bad, GWLP_USERDATA), 0);
    EXPECT_EQ(SetWindowLongPtrW(bad, GWLP_USERDATA, 5), 0);
    EXPECT_FALSE(InvalidateRect(bad ? bad : made_up, nullptr, TRUE));
    EXPECT_EQ(GetDC(bad ? bad : made_up), nullptr);
    EXPECT_EQ(SendMessageW(bad, WM_USER, 0, 0), 0);
    EXPECT_EQ(SetCapture(bad), nullptr);
    PAINTSTRUCT ps;
    EXPECT_EQ(BeginPaint(bad, &ps), nullptr);
  }
  EXPECT_FALSE(PostMessageW(made_up, WM_USER, 0, 0));
}

TEST_F(UserWindowTest, WindowLongsAndText) {
  HWND hwnd = MakeWindow(0, 0, 100, 100);
  EXPECT_EQ(SetWindowLongPtrW(hwnd, GWLP_USERDATA, 42), 0);
  EXPECT_EQ(SetWindowLongPtrW(hwnd, GWLP_USERDATA, 7), 42);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), 7);
  EXPECT_TRUE(SetWindowTextW(hwnd, L"Tavrin"));
  EXPECT_EQ(GetWindowTextLengthW(hwnd), 6);
  WCHAR small[4];
  EXPECT_EQ(GetWindowTextW(hwnd, small, 4), 3);
  EXPECT_EQ(std::wstring(small), L"Tav");
  EXPECT_TRUE(SetWindowTextW(hwnd, nullptr));
  EXPECT_EQ(GetWindowTextLengthW(hwnd), 0);
}

WNDPROC g_original = nullptr;
int g_subclassed_calls = 0;

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ++g_subclassed_calls;
  if (message == WM_USER) return 77;
  return CallWindowProcW(g_original, hwnd, message, wParam, lParam);
}

TEST_F(UserWindowTest, ProcedureCanBeReplaced) {
  HWND hwnd = MakeWindow(0, 0, 200, 100);
  g_original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
  EXPECT_EQ(g_original, &RecordingProc);
  g_subclassed_calls = 0;
  EXPECT_EQ(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)),
            reinterpret_cast<LONG_PTR>(&RecordingProc));
  EXPECT_EQ(SendMessageW(hwnd, WM_USER, 0, 0), 77);
  Record().seen.clear();
  ShowWindow(hwnd, SW_SHOW);
  EXPECT_GT(g_subclassed_calls, 1);
  EXPECT_NE(Find(WM_SIZE), nullptr);  // passed on to the original
  SetLastError(0);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, 12345), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX));
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE) & LONG_PTR(WS_VISIBLE), LONG_PTR(WS_VISIBLE));
}

TEST_F(UserWindowTest, ForegroundAndFocusMoveBetweenWindows) {
  HWND first = ShownWindow(0, 0);
  HWND second = ShownWindow(300, 0);
  EXPECT_EQ(GetFocus(), second);
  EXPECT_TRUE(SetForegroundWindow(first));
  EXPECT_EQ(GetForegroundWindow(), first);
  EXPECT_EQ(GetFocus(), first);
  const Seen* kill = Find(WM_KILLFOCUS);
  ASSERT_NE(kill, nullptr);
  EXPECT_EQ(kill->hwnd, second);
  EXPECT_EQ(SetFocus(second), first);
  EXPECT_EQ(GetFocus(), second);
}

}  // namespace
}  // namespace user_test
