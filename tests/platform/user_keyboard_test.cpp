#include "tests/platform/user_test_support.h"

namespace user_test {
namespace {

class UserKeyboardTest : public UserTest {
 protected:
  // Sends, then reads every queued message through TranslateMessage.
  std::vector<MSG> Type(std::vector<INPUT> inputs) {
    EXPECT_EQ(Send(inputs), inputs.size());
    std::vector<MSG> out;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_PAINT) {
        ValidateRect(msg.hwnd, nullptr);
        continue;
      }
      TranslateMessage(&msg);
      out.push_back(msg);
    }
    return out;
  }

  static std::wstring Chars(const std::vector<MSG>& msgs) {
    std::wstring text;
    for (const MSG& m : msgs)
      if (m.message == WM_CHAR) text.push_back(WCHAR(m.wParam));
    return text;
  }
};

struct LParamCase {
  const char* name;
  std::vector<INPUT> inputs;
  UINT message;  // of the last key message
  WPARAM vk;
  uint32_t lparam;
};

TEST_F(UserKeyboardTest, KeyMessagesCarryTheFullLParam) {
  const LParamCase cases[] = {
      {"A press", {Key('A', 0x1E)}, WM_KEYDOWN, 'A', 0x001E0001},
      {"A release", {Key('A', 0x1E), Key('A', 0x1E, KEYEVENTF_KEYUP)}, WM_KEYUP, 'A', 0xC01E0001},
      {"Escape", {Key(VK_ESCAPE, 0x01)}, WM_KEYDOWN, VK_ESCAPE, 0x00010001},
      {"keypad Enter", {Key(VK_RETURN, 0x1C, KEYEVENTF_EXTENDEDKEY)}, WM_KEYDOWN, VK_RETURN, 0x011C0001},
      {"Alt", {Key(VK_MENU, 0x38)}, WM_SYSKEYDOWN, VK_MENU, 0x20380001},
      {"Alt tapped alone", {Key(VK_MENU, 0x38), Key(VK_MENU, 0x38, KEYEVENTF_KEYUP)}, WM_SYSKEYUP, VK_MENU,
       0xC0380001},
      {"Alt+X", {Key(VK_MENU, 0x38), Key('X', 0x2D)}, WM_SYSKEYDOWN, 'X', 0x202D0001},
      {"Ctrl+Alt+X", {Key(VK_CONTROL, 0x1D), Key(VK_MENU, 0x38), Key('X', 0x2D)}, WM_KEYDOWN, 'X', 0x202D0001},
      {"F10", {Key(VK_F10, 0x44)}, WM_SYSKEYDOWN, VK_F10, 0x00440001},
      {"auto-repeat", {Key('Q', 0x10), Key('Q', 0x10)}, WM_KEYDOWN, 'Q', 0x40100001},
      {"right Shift", {Key(VK_RSHIFT, 0x36)}, WM_KEYDOWN, VK_SHIFT, 0x00360001},
      {"scan code only", {Key(0, 0x1E, KEYEVENTF_SCANCODE)}, WM_KEYDOWN, 'A', 0x001E0001},
  };
  for (const LParamCase& c : cases) {
    SetUp();
    ShownWindow();
    std::vector<MSG> msgs = Type(c.inputs);
    const MSG* last = nullptr;
    for (const MSG& m : msgs)
      if (m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYUP && m.message != WM_CHAR && m.message != WM_SYSCHAR)
        last = &m;
    ASSERT_NE(last, nullptr) << c.name;
    EXPECT_EQ(last->message, c.message) << c.name;
    EXPECT_EQ(last->wParam, c.vk) << c.name;
    EXPECT_EQ(last->lParam, LPARAM(c.lparam)) << c.name;
  }
}

TEST_F(UserKeyboardTest, TranslateMessageTypesTheCharacters) {
  struct Case {
    const char* name;
    std::vector<INPUT> inputs;
    std::wstring text;
  };
  const Case cases[] = {
      {"Escape", {Key(VK_ESCAPE, 0x01), Key(VK_ESCAPE, 0x01, KEYEVENTF_KEYUP)}, L"\x1b"},
      {"a", {Key('A', 0x1E)}, L"a"},
      {"Shift+A", {Key(VK_SHIFT, 0x2A), Key('A', 0x1E)}, L"A"},
      {"Caps Lock A", {Key(VK_CAPITAL, 0x3A), Key(VK_CAPITAL, 0x3A, KEYEVENTF_KEYUP), Key('A', 0x1E)}, L"A"},
      {"Caps Lock Shift+A",
       {Key(VK_CAPITAL, 0x3A), Key(VK_CAPITAL, 0x3A, KEYEVENTF_KEYUP), Key(VK_SHIFT, 0x2A), Key('A', 0x1E)},
       L"a"},
      {"Shift+=", {Key(VK_SHIFT, 0x2A), Key(VK_OEM_PLUS, 0x0D)}, L"+"},
      {"keypad +", {Key(VK_ADD, 0x4E)}, L"+"},
      {"Shift+Q", {Key(VK_SHIFT, 0x2A), Key('Q', 0x10)}, L"Q"},
      {"Windows key", {Key(VK_LWIN, 0x5B, KEYEVENTF_EXTENDEDKEY)}, L""},
      {"Return Tab Backspace", {Key(VK_RETURN, 0x1C), Key(VK_TAB, 0x0F), Key(VK_BACK, 0x0E)}, L"\r\t\b"},
  };
  for (const Case& c : cases) {
    SetUp();
    ShownWindow();
    EXPECT_EQ(Chars(Type(c.inputs)), c.text) << c.name;
  }
}

TEST_F(UserKeyboardTest, AltKeysGiveSystemCharactersAndCtrlGivesControlCodes) {
  ShownWindow();
  std::vector<MSG> msgs = Type({Key(VK_MENU, 0x38), Key('X', 0x2D)});
  ASSERT_EQ(msgs.size(), 3u);
  EXPECT_EQ(msgs[2].message, UINT(WM_SYSCHAR));
  EXPECT_EQ(msgs[2].wParam, WPARAM('x'));
  EXPECT_EQ(msgs[2].lParam, msgs[1].lParam);
  Type({Key('X', 0x2D, KEYEVENTF_KEYUP), Key(VK_MENU, 0x38, KEYEVENTF_KEYUP)});
  EXPECT_EQ(Chars(Type({Key(VK_CONTROL, 0x1D), Key('A', 0x1E)})), L"\x01");
  MSG up{};
  up.message = WM_KEYUP;
  EXPECT_TRUE(TranslateMessage(&up));
  up.message = WM_USER;
  EXPECT_FALSE(TranslateMessage(&up));
  EXPECT_FALSE(TranslateMessage(nullptr));
}

TEST_F(UserKeyboardTest, UnicodePacketsTypeTheirCharacter) {
  ShownWindow();
  std::vector<MSG> msgs = Type({Key(0, 0x20AC, KEYEVENTF_UNICODE), Key(0, 0x20AC, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)});
  ASSERT_EQ(msgs.size(), 3u);
  EXPECT_EQ(msgs[0].message, UINT(WM_KEYDOWN));
  EXPECT_EQ(msgs[0].wParam, WPARAM(VK_PACKET));
  EXPECT_EQ(HIWORD(msgs[0].lParam), 0x20AC);
  EXPECT_EQ(msgs[1].message, UINT(WM_CHAR));
  EXPECT_EQ(msgs[1].wParam, WPARAM(0x20AC));
  EXPECT_EQ(msgs[2].message, UINT(WM_KEYUP));
  EXPECT_EQ(GetKeyState(VK_PACKET), 0);
  INPUT bad = Key('A', 0x41, KEYEVENTF_UNICODE);
  EXPECT_EQ(SendInput(1, &bad, sizeof(INPUT)), 0u);
}

TEST_F(UserKeyboardTest, KeyStateFollowsTheMessagesRead) {
  ShownWindow();
  Send({Key(VK_SHIFT, 0x2A)});
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // not read yet
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  // Down reads as 0xFF80, with the toggle bit beside it.
  EXPECT_EQ(SHORT(GetKeyState(VK_SHIFT) & ~1), SHORT(0xFF80));
  EXPECT_LT(GetKeyState(VK_LSHIFT), 0);
  EXPECT_EQ(GetKeyState(VK_RSHIFT), 0);
  BYTE keys[256];
  ASSERT_TRUE(GetKeyboardState(keys));
  EXPECT_EQ(keys[VK_SHIFT] & 0x80, 0x80);

  Send({Key(VK_SHIFT, 0x2A, KEYEVENTF_KEYUP), Key(VK_CAPITAL, 0x3A), Key(VK_CAPITAL, 0x3A, KEYEVENTF_KEYUP)});
  Peeked();
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
  EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);  // toggled, up

  keys[VK_CAPITAL] = 0;
  ASSERT_TRUE(SetKeyboardState(keys));
  EXPECT_EQ(GetKeyState(VK_CAPITAL), 0);
  EXPECT_FALSE(GetKeyboardState(nullptr));
}

TEST_F(UserKeyboardTest, KeysWithoutFocusStillChangeTheAsyncState) {
  Send({Key('Z', 0x2C)});
  EXPECT_LT(GetAsyncKeyState('Z'), 0);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UserKeyboardTest, SendInputChecksItsArguments) {
  INPUT in = Key('A', 0x1E);
  EXPECT_EQ(SendInput(1, &in, 12), 0u);
  EXPECT_EQ(SendInput(1, nullptr, sizeof(INPUT)), 0u);
  INPUT hardware{};
  hardware.type = INPUT_HARDWARE;
  INPUT two[2] = {in, hardware};
  EXPECT_EQ(SendInput(2, two, sizeof(INPUT)), 1u);
}

TEST_F(UserKeyboardTest, ToUnicodeExCarriesOutTheUsLayout) {
  struct Case {
    UINT vk;
    bool shift, caps, control, alt;
    int count;
    WCHAR unit;
  };
  const Case cases[] = {
      {'A', false, false, false, false, 1, L'a'},   {'A', true, false, false, false, 1, L'A'},
      {'A', false, true, false, false, 1, L'A'},    {'A', true, true, false, false, 1, L'a'},
      {'A', false, false, true, false, 1, 0x01},    {'Z', false, false, true, false, 1, 0x1A},
      {'A', false, false, true, true, 0, 0},        {'A', false, false, false, true, 1, L'a'},
      {'1', true, false, false, false, 1, L'!'},    {'1', false, true, false, false, 1, L'1'},
      {'2', true, false, true, false, 1, 0x0000},   {'6', true, false, true, false, 1, 0x1E},
      {'5', false, false, true, false, 0, 0},       {VK_OEM_PLUS, true, false, false, false, 1, L'+'},
      {VK_OEM_PLUS, false, false, false, false, 1, L'='}, {VK_OEM_MINUS, true, false, true, false, 1, 0x1F},
      {VK_OEM_MINUS, false, false, true, false, 0, 0}, {VK_OEM_3, false, false, false, false, 1, L'`'},
      {VK_OEM_7, true, false, false, false, 1, L'"'}, {VK_OEM_4, false, false, true, false, 1, 0x1B},
      {VK_OEM_5, true, false, false, false, 1, L'|'}, {VK_ADD, true, false, false, false, 1, L'+'},
      {VK_NUMPAD7, true, false, false, false, 1, L'7'}, {VK_DECIMAL, false, false, false, false, 1, L'.'},
      {VK_ESCAPE, false, false, true, false, 1, 0x1B}, {VK_RETURN, false, false, true, false, 1, 0x0A},
      {VK_BACK, false, false, true, false, 1, 0x7F}, {VK_TAB, false, false, true, false, 0, 0},
      {VK_SPACE, true, false, false, false, 1, L' '}, {VK_SHIFT, false, false, false, false, 0, 0},
      {VK_F1, false, false, false, false, 0, 0},    {VK_LEFT, false, false, false, false, 0, 0},
      {VK_OEM_COMMA, true, true, false, false, 1, L'<'},
  };
  for (const Case& c : cases) {
    BYTE keys[256] = {};
    if (c.shift) keys[VK_SHIFT] = 0x80;
    if (c.caps) keys[VK_CAPITAL] = 0x01;
    if (c.control) keys[VK_CONTROL] = 0x80;
    if (c.alt) keys[VK_MENU] = 0x80;
    WCHAR buffer[4] = {0x7777, 0x7777, 0x7777, 0x7777};
    int count = ToUnicodeEx(c.vk, 0, keys, buffer, 4, 0, GetKeyboardLayout(0));
    EXPECT_EQ(count, c.count) << "vk " << c.vk;
    // Nothing is written for no character.
    EXPECT_EQ(buffer[0], count == 1 ? c.unit : WCHAR(0x7777)) << "vk " << c.vk;
  }
  BYTE keys[256] = {};
  WCHAR buffer[2];
  EXPECT_EQ(ToUnicodeEx('A', 0x801E, keys, buffer, 2, 0, nullptr), 0);  // a release
  EXPECT_EQ(ToUnicodeEx('A', 0x1E, nullptr, buffer, 2, 0, nullptr), 0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(GetKeyboardLayout(0)), uintptr_t(0x04090409));
}

TEST_F(UserKeyboardTest, MapVirtualKeyConvertsCodes) {
  EXPECT_EQ(MapVirtualKeyW('A', MAPVK_VK_TO_VSC), 0x1Eu);
  EXPECT_EQ(MapVirtualKeyW(VK_SHIFT, MAPVK_VK_TO_VSC), 0x2Au);
  EXPECT_EQ(MapVirtualKeyW(VK_LEFT, MAPVK_VK_TO_VSC_EX), 0xE04Bu);
  EXPECT_EQ(MapVirtualKeyW(0x36, MAPVK_VSC_TO_VK), UINT(VK_SHIFT));
  EXPECT_EQ(MapVirtualKeyW(0x36, MAPVK_VSC_TO_VK_EX), UINT(VK_RSHIFT));
  EXPECT_EQ(MapVirtualKeyW(0xE01D, MAPVK_VSC_TO_VK_EX), UINT(VK_RCONTROL));
  EXPECT_EQ(MapVirtualKeyW('A', MAPVK_VK_TO_CHAR), UINT('A'));
  EXPECT_EQ(MapVirtualKeyW(VK_OEM_2, MAPVK_VK_TO_CHAR), UINT('/'));
  EXPECT_EQ(MapVirtualKeyW(0x47, MAPVK_VSC_TO_VK), UINT(VK_HOME));
  EXPECT_EQ(MapVirtualKeyW(0x4E, MAPVK_VSC_TO_VK), UINT(VK_ADD));
  EXPECT_EQ(MapVirtualKeyW(VK_NUMPAD7, MAPVK_VK_TO_VSC), 0x47u);
  EXPECT_EQ(MapVirtualKeyW(0x7F, MAPVK_VSC_TO_VK), 0u);
  EXPECT_EQ(MapVirtualKeyW('A', 99), 0u);
}

// Every key with a scan code maps back to itself, except where Windows maps
// the code to another name of the same key.
TEST_F(UserKeyboardTest, ScanCodesRoundTrip) {
  int keys = 0;
  for (UINT vk = 1; vk < 256; ++vk) {
    UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC_EX);
    if (!scan) continue;
    ++keys;
    UINT back = MapVirtualKeyW(scan, MAPVK_VSC_TO_VK_EX);
    bool keypad = (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) || vk == VK_DECIMAL;
    bool generic = vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
    if (keypad || generic)
      EXPECT_NE(back, 0u) << "vk " << vk;
    else
      EXPECT_EQ(back, vk) << "vk " << vk;
  }
  // The 115 distinct keys of the table (Enter is there twice) and the three generic modifiers.
  EXPECT_EQ(keys, 118);
}

}  // namespace
}  // namespace user_test
