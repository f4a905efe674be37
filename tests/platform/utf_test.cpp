#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace {

std::u16string Units(const std::vector<WCHAR>& text, int count) {
  std::u16string units;
  for (int i = 0; i < count; ++i) units.push_back(char16_t(text[i]));
  return units;
}

struct ToWideCase {
  const char* label;
  std::string bytes;
  int length;  // -1: NUL-terminated
  std::u16string expected;
};

TEST(Utf8ToUtf16, ConvertsAndReplacesEachMaximalInvalidSubsequence) {
  const ToWideCase cases[] = {
      {"terminated ascii counts the NUL", "ab", -1, std::u16string(u"ab") + u'\0'},
      {"explicit length adds no NUL", "ab", 2, u"ab"},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 9, u"\u00E9\u20AC\U0001F600"},
      {"overlong lead", "\xC0\x41\x42", 3, u"\uFFFDAB"},
      {"truncated sequence", "\xE2\x82\x41", 3, u"\uFFFDA"},
      {"stray continuation", "\x80z", 2, u"\uFFFDz"},
      {"encoded surrogate", "\xED\xA0\x80", 3, u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 4, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"bytes F5 to FF", "\xF5\xFF", 2, u"\uFFFD\uFFFD"},
      {"sequence cut by the end", "a\xF0\x9F", 3, u"a\uFFFD"},
  };
  for (const ToWideCase& c : cases) {
    SCOPED_TRACE(c.label);
    int needed = MultiByteToWideChar(CP_UTF8, 0, c.bytes.c_str(), c.length, nullptr, 0);
    ASSERT_EQ(needed, int(c.expected.size()));
    std::vector<WCHAR> text(size_t(needed) + 1, 0x7777);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, c.bytes.c_str(), c.length, text.data(), needed), needed);
    EXPECT_EQ(Units(text, needed), c.expected);
    EXPECT_EQ(text[size_t(needed)], WCHAR(0x7777));  // nothing written past the count
  }
}

TEST(Utf8ToUtf16, Failures) {
  WCHAR text[4];
  struct Case {
    const char* label;
    UINT code_page;
    DWORD flags;
    const char* source;
    int length;
    WCHAR* target;
    int capacity;
    DWORD error;
  };
  const Case cases[] = {
      {"strict and invalid", CP_UTF8, MB_ERR_INVALID_CHARS, "a\x80", 2, text, 4, ERROR_NO_UNICODE_TRANSLATION},
      {"unknown flag", CP_UTF8, 0x1, "a", 1, text, 4, ERROR_INVALID_FLAGS},
      {"zero length", CP_UTF8, 0, "a", 0, text, 4, ERROR_INVALID_PARAMETER},
      {"length below -1", CP_UTF8, 0, "a", -2, text, 4, ERROR_INVALID_PARAMETER},
      {"null source", CP_UTF8, 0, nullptr, -1, text, 4, ERROR_INVALID_PARAMETER},
      {"null target with room", CP_UTF8, 0, "a", 1, nullptr, 4, ERROR_INVALID_PARAMETER},
      {"too small", CP_UTF8, 0, "abcde", -1, text, 4, ERROR_INSUFFICIENT_BUFFER},
      {"other code page", CP_ACP + 1, 0, "a", 1, text, 4, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(c.code_page, c.flags, c.source, c.length, c.target, c.capacity), 0);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

// Generated texts of ASCII runs of every length around the eight-byte
// steps, valid two- to four-byte characters and invalid bytes, each piece
// with its known units; a target one unit short overflows without writing
// past its end.
TEST(Utf8ToUtf16, GeneratedTextsConvertPieceByPiece) {
  std::mt19937 random(8);
  const std::pair<std::string, std::u16string> pieces[] = {
      {"\xC3\xA9", u"\u00E9"}, {"\xE2\x82\xAC", u"\u20AC"}, {"\xF0\x9F\x98\x80", u"\U0001F600"}, {"\xFF", u"\uFFFD"}};
  for (int round = 0; round < 500; ++round) {
    std::string bytes;
    std::u16string expected;
    while (bytes.size() < size_t(random() % 60)) {
      if (random() % 2) {
        for (int n = int(random() % 20); n > 0; --n) {
          char c = char(1 + random() % 127);
          bytes.push_back(c);
          expected.push_back(char16_t(c));
        }
      } else {
        const auto& [piece, units] = pieces[random() % std::size(pieces)];
        bytes += piece;
        expected += units;
      }
    }
    if (bytes.empty()) continue;
    const int length = int(bytes.size());
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, nullptr, 0), int(expected.size()));
    std::vector<WCHAR> text(expected.size() + 1, 0x7777);
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, text.data(), int(expected.size())),
              int(expected.size()));
    ASSERT_EQ(Units(text, int(expected.size())), expected) << "round " << round;
    const int room = int(expected.size()) - 1;
    if (room == 0) continue;  // a capacity of 0 asks for the count
    std::vector<WCHAR> short_text(expected.size(), 0x7777);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, short_text.data(), room), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(short_text.back(), WCHAR(0x7777));
  }
}

struct ToUtf8Case {
  const char* label;
  std::u16string units;
  std::string expected;
};

TEST(Utf16ToUtf8, ConvertsPairsAndReplacesLoneSurrogates) {
  const ToUtf8Case cases[] = {
      {"ascii", u"ab", "ab"},
      {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"lone high", std::u16string{char16_t(0xD83D), u'x'}, "\xEF\xBF\xBDx"},
      {"lone low", std::u16string{char16_t(0xDE00)}, "\xEF\xBF\xBD"},
      {"two and three bytes", u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
  };
  for (const ToUtf8Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<WCHAR> units(c.units.begin(), c.units.end());
    int length = int(units.size());
    int needed = WideCharToMultiByte(CP_UTF8, 0, units.data(), length, nullptr, 0, nullptr, nullptr);
    ASSERT_EQ(needed, int(c.expected.size()));
    std::string bytes(size_t(needed), '?');
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, units.data(), length, bytes.data(), needed, nullptr, nullptr),
              needed);
    EXPECT_EQ(bytes, c.expected);
  }
  const WCHAR terminated[] = {L'h', L'i', 0};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, terminated, -1, nullptr, 0, nullptr, nullptr), 3);
}

TEST(Utf16ToUtf8, Failures) {
  const WCHAR lone[] = {WCHAR(0xD800), 0};
  const WCHAR word[] = {L'a', L'b', L'c', 0};
  char bytes[2];
  BOOL used = FALSE;
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, -1, bytes, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, word, -1, bytes, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, word, -1, bytes, 2, "?", nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, word, -1, bytes, 2, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, nullptr, -1, bytes, 2, nullptr, nullptr), 0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0x2, word, -1, bytes, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FLAGS));
}

TEST(KernelSystem, TickCountAndModule) {
  DWORD first = GetTickCount();
  EXPECT_LT(GetTickCount() - first, 60000u);
  HMODULE module = GetModuleHandleW(nullptr);
  EXPECT_NE(module, nullptr);
  EXPECT_EQ(GetModuleHandleW(nullptr), module);
  EXPECT_EQ(GetModuleHandleW(L"user32.dll"), nullptr);
}

}  // namespace
