#include "graphics/font_lookup.h"

#include <deque>
#include <memory>
#include <unordered_set>

namespace xgraphics {
namespace {

constexpr size_t kRestingFonts = 64;

// Addresses leave `freed` when an allocation of the library reuses them, so
// it holds no more than the fonts freed and not yet replaced.
struct RetiredFonts {
  std::unordered_set<const XFontStruct*> freed;
  std::deque<std::unique_ptr<XFontStruct>> resting;
};

RetiredFonts& Retired() {
  static RetiredFonts fonts;
  return fonts;
}

}  // namespace

bool FreedFontRecord(const XFontStruct* font) { return Retired().freed.contains(font); }

void RetireFontRecord(XFontStruct* font) {
  if (!font) return;
  RetiredFonts& retired = Retired();
  retired.freed.insert(font);
  retired.resting.emplace_back(font);
  if (retired.resting.size() > kRestingFonts) retired.resting.pop_front();
}

void NoteFontRecordHandedOut(const XFontStruct* font) { Retired().freed.erase(font); }

}  // namespace xgraphics
