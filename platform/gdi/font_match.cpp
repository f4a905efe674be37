// Face matching. The system's own two faces come from the DejaVu package by
// name; every other face goes through fontconfig, where the requested face
// comes first and behind it stand the DejaVu face of the request's kind and
// then the generic family, so that a face this machine lacks lands on the
// same DejaVu face on every machine of ours, and on some font anywhere.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string_view>
#include <tuple>

#include <unistd.h>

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

// The two faces the system itself asks for stand for DejaVu on Linux, as
// the substitution table says, so their file is taken from the DejaVu
// package by name: no fontconfig configuration has to be read for them,
// and they are the same file on every machine. Without the package, or
// when the program's environment names a fontconfig configuration of its
// own, they go through fontconfig like any other face.
struct Substitute {
  std::string_view face;
  std::string_view stem;
};
constexpr Substitute kSubstitutes[] = {{"consolas", "DejaVuSansMono"}, {"tahoma", "DejaVuSans"}};
constexpr const char* kDejaVuDirectory = "/usr/share/fonts/truetype/dejavu/";
constexpr size_t kMostMatches = 256;

bool FontconfigConfiguredByEnvironment() {
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

bool SubstituteFile(const std::string& face, int weight, bool italic, FaceFile* file) {
  const std::string lowered = Lower(face);
  const auto substitute = std::find_if(std::begin(kSubstitutes), std::end(kSubstitutes),
                                       [&](const Substitute& s) { return s.face == lowered; });
  if (substitute == std::end(kSubstitutes) || FontconfigConfiguredByEnvironment()) return false;
  const bool bold = weight >= FW_SEMIBOLD;
  const char* style = bold ? (italic ? "-BoldOblique" : "-Bold") : (italic ? "-Oblique" : "");
  std::string path = kDejaVuDirectory;
  path.append(substitute->stem).append(style).append(".ttf");
  if (access(path.c_str(), R_OK) != 0) return false;
  *file = FaceFile{std::move(path), 0, false, false};
  return true;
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
  if (!SubstituteFile(std::get<0>(key), std::get<2>(key), std::get<3>(key), file) &&
      !QueryFontconfig(std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key), file))
    return false;
  // Face names come from programs: a process that asks for endless new ones
  // starts the table again rather than growing it.
  if (matches.size() >= kMostMatches) matches.clear();
  matches.emplace(std::move(key), *file);
  return true;
}

}  // namespace gdi
