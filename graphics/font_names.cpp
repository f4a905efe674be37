// XListFonts, XListFontsWithInfo and XFreeFontNames over the font names
// that the name rules of XLoadQueryFont read as they are written: the
// aliases "fixed" and "variable", and XLFD names of the fixed, courier and
// helvetica families in two weights, upright and italic, at the usual
// pixel sizes. Patterns match case-insensitively, "*" standing for any run
// of characters and "?" for one.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "X11/Xlib.h"
#include "display/display_lock.h"
#include "graphics/font_lookup.h"

namespace xgraphics {
namespace {

struct Family {
  const char* foundry_and_family;
  char spacing;
};
constexpr Family kFamilies[] = {{"misc-fixed", 'c'}, {"adobe-courier", 'm'}, {"adobe-helvetica", 'p'}};
constexpr const char* kWeights[] = {"medium", "bold"};
constexpr const char* kSlants[] = {"r", "i"};
constexpr int kPixelSizes[] = {8, 10, 12, 13, 14, 16, 18, 20, 24};

// At 72 dots per inch a point is a pixel, so the point size in tenths is
// ten times the pixel size.
std::vector<std::string> BuildNames() {
  std::vector<std::string> names{"fixed", "variable"};
  for (const Family& family : kFamilies)
    for (const char* weight : kWeights)
      for (const char* slant : kSlants)
        for (int pixels : kPixelSizes)
          names.push_back(std::string("-") + family.foundry_and_family + "-" + weight + "-" + slant + "-normal--" +
                          std::to_string(pixels) + "-" + std::to_string(pixels * 10) + "-72-72-" + family.spacing +
                          "-0-iso10646-1");
  return names;
}

const std::vector<std::string>& ListedNames() {
  static const std::vector<std::string> names = BuildNames();
  return names;
}

bool SameLetter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Wildcard match with one backtracking point: the latest "*".
bool Matches(const char* pattern, const std::string& name) {
  size_t p = 0, n = 0, star = std::string::npos, resume = 0;
  size_t length = std::strlen(pattern);
  while (n < name.size()) {
    if (p < length && (pattern[p] == '?' || (pattern[p] != '*' && SameLetter(pattern[p], name[n])))) {
      ++p;
      ++n;
    } else if (p < length && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < length && pattern[p] == '*') ++p;
  return p == length;
}

std::vector<const std::string*> MatchingNames(const char* pattern, int maxnames) {
  std::vector<const std::string*> found;
  if (!pattern || maxnames <= 0) return found;
  for (const std::string& name : ListedNames()) {
    if (int(found.size()) == maxnames) break;
    if (Matches(pattern, name)) found.push_back(&name);
  }
  return found;
}

// One block: the pointers, a null after them, then the strings, so that
// XFreeFontNames (or XFree) releases it whole.
char** NameList(const std::vector<const std::string*>& names) {
  size_t bytes = (names.size() + 1) * sizeof(char*);
  for (const std::string* name : names) bytes += name->size() + 1;
  auto** list = static_cast<char**>(std::malloc(bytes));
  if (!list) throw std::bad_alloc();
  char* text = reinterpret_cast<char*>(list + names.size() + 1);
  for (size_t i = 0; i < names.size(); ++i) {
    std::memcpy(text, names[i]->c_str(), names[i]->size() + 1);
    list[i] = text;
    text += names[i]->size() + 1;
  }
  list[names.size()] = nullptr;
  return list;
}

}  // namespace
}  // namespace xgraphics

using namespace xgraphics;

extern "C" char** XListFonts(Display*, const char* pattern, int maxnames, int* actual_count_return) {
  std::vector<const std::string*> names = MatchingNames(pattern, maxnames);
  if (actual_count_return) *actual_count_return = int(names.size());
  return names.empty() ? nullptr : NameList(names);
}

extern "C" int XFreeFontNames(char** list) {
  std::free(list);
  return 1;
}

// Each record is what XLoadQueryFont makes of the name, without per_char.
extern "C" char** XListFontsWithInfo(Display* display, const char* pattern, int maxnames, int* count_return,
                                     XFontStruct** info_return) {
  std::vector<const std::string*> names = MatchingNames(pattern, maxnames);
  if (count_return) *count_return = 0;
  if (info_return) *info_return = nullptr;
  if (names.empty()) return nullptr;
  auto* info = static_cast<XFontStruct*>(std::calloc(names.size(), sizeof(XFontStruct)));
  if (!info) throw std::bad_alloc();
  size_t loaded = 0;
  for (const std::string* name : names) {
    XFontStruct* font = XLoadQueryFont(display, name->c_str());
    if (!font) continue;
    info[loaded] = *font;
    info[loaded].fid = None;  // the font is not kept loaded
    XFreeFont(display, font);
    names[loaded++] = name;
  }
  names.resize(loaded);
  if (loaded == 0) {
    std::free(info);
    return nullptr;
  }
  if (count_return) *count_return = int(loaded);
  {
    xdisplay::DisplayLockGuard lock;
    for (size_t i = 0; i < loaded; ++i) NoteFontRecordHandedOut(&info[i]);
  }
  if (info_return) {
    *info_return = info;
  } else {
    std::free(info);
  }
  return NameList(names);
}
