// Face matching through fontconfig. The requested face comes first; behind
// it stand the DejaVu face of the request's kind and then the generic
// family, so that a face this machine lacks ("Consolas", "Tahoma") lands on
// the same DejaVu face on every machine of ours, and on some font anywhere.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string_view>
#include <tuple>

#include "platform/gdi/font.h"
#include "platform/gdi/gdi32.h"

namespace gdi {
namespace {

constexpr std::array<std::string_view, 7> kFixedFaceNames{
    "consolas", "courier new", "courier", "lucida console", "fixedsys", "terminal", "dejavu sans mono",
};
static_assert(kFixedFaceNames.size() == 7);

struct Fallback {
  const char* face;
  const char* generic;
};
constexpr Fallback kFixedFallback{"DejaVu Sans Mono", "monospace"};
constexpr Fallback kProportionalFallback{"DejaVu Sans", "sans-serif"};

std::string ToUtf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    else if (c >= 0xD800 && c <= 0xDFFF)
      c = 0xFFFD;
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

int RequestedWeight(const FontObject& request) {
  return request.weight <= 0 ? FW_NORMAL : std::min(request.weight, 1000);
}

// fontconfig keeps its configuration for the process; it is handed back at
// exit so that nothing of it outlives the program unaccounted for.
void ReleaseFontconfigAtExit() {
  static const bool registered = std::atexit(FcFini) == 0;
  (void)registered;
}

bool QueryFontconfig(const std::string& face, bool fixed, int weight, bool italic, FaceFile* file) {
  ReleaseFontconfigAtExit();
  const Fallback& fallback = fixed ? kFixedFallback : kProportionalFallback;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  if (!face.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(fallback.face));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(fallback.generic));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* path = nullptr;
  bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
  if (found) {
    file->path = reinterpret_cast<const char*>(path);
    int index = 0, matched_weight = FC_WEIGHT_REGULAR, matched_slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &matched_weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &matched_slant);
    file->index = index;
    file->embolden = weight >= FW_SEMIBOLD && matched_weight < FC_WEIGHT_DEMIBOLD;
    file->oblique = italic && matched_slant == FC_SLANT_ROMAN;
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace

bool IsFixedPitchRequest(const FontObject& request) {
  if ((request.pitch_and_family & 0x3) == FIXED_PITCH || (request.pitch_and_family & 0xF0) == FF_MODERN) return true;
  std::string face = Lower(ToUtf8(request.face_name));
  for (std::string_view name : kFixedFaceNames)
    if (face == name) return true;
  return false;
}

bool MatchFaceFile(const FontObject& request, FaceFile* file) {
  using Key = std::tuple<std::string, bool, int, bool>;
  static std::map<Key, FaceFile> matches;
  Key key{ToUtf8(request.face_name), IsFixedPitchRequest(request), RequestedWeight(request), request.italic};
  if (auto found = matches.find(key); found != matches.end()) {
    *file = found->second;
    return true;
  }
  if (!QueryFontconfig(std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key), file)) return false;
  matches.emplace(std::move(key), *file);
  return true;
}

}  // namespace gdi
