// The FreeType side of the face table, shared by the face and glyph code.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

namespace gdi {

struct OpenFace {
  FT_Face face = nullptr;  // sized to its pixel size once, at opening
  uint32_t id = 0;
};

// The process's FreeType library; null when FreeType cannot start.
FT_Library FreeTypeLibrary();

}  // namespace gdi
