// The font cache in front of XLoadQueryFont. An entry remembers the font's
// id beside its record; before a record is handed out again, XQueryFont
// confirms that the id is still loaded, so a font freed by XFreeFont or
// XCloseDisplay is dropped and loaded afresh instead of being returned
// dangling. Ids are never reused, so a loaded id always means the same record.
#include "tavrin/fonts.h"

#include <map>
#include <string>
#include <utility>

#include "tavrin/colors.h"

namespace {

struct CachedFont {
  Font fid = 0;
  XFontStruct* font = nullptr;
};

using FontKey = std::pair<uintptr_t, std::string>;

std::map<FontKey, CachedFont>& FontCache() {
  static std::map<FontKey, CachedFont> cache;
  return cache;
}

bool StillLoaded(Display* display, Font fid) {
  XFontStruct* info = XQueryFont(display, fid);
  if (!info) return false;
  XFreeFontInfo(nullptr, info, 1);
  return true;
}

}  // namespace

XFontStruct* LoadFontCached(Display* display, std::string_view name) {
  if (name.empty()) return nullptr;
  bool caching = !CachesDisabled();
  FontKey key{reinterpret_cast<uintptr_t>(display), std::string(name)};
  auto& cache = FontCache();
  if (caching) {
    auto found = cache.find(key);
    if (found != cache.end()) {
      if (StillLoaded(display, found->second.fid)) return found->second.font;
      cache.erase(found);
    }
  }
  XFontStruct* font = XLoadQueryFont(display, key.second.c_str());
  if (!font) return nullptr;
  if (caching) cache[std::move(key)] = CachedFont{font->fid, font};
  return font;
}
