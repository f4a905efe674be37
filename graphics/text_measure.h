// Measuring text in a loaded font: the widths GetTextExtentPoint32W gives
// and the ink of each glyph that GetGlyphOutlineW reports, as XCharStruct
// metrics. Every function here is called with DisplayLock held.
#pragma once

#include <string>

#include "X11/Xlib.h"
#include "platform/win32.h"

namespace xgraphics {

// The GDI font that the font table holds for an id, or null.
HFONT LoadedFont(Font fid);

// The first `count` bytes of UTF-8 text as UTF-16; a NUL inside them ends
// the text.
std::wstring WideFromBytes(const char* text, int count);
// Two-byte characters as UTF-16 units, byte1 the high byte.
std::wstring WideFromChar2b(const XChar2b* text, int count);

// The overall metrics of a UTF-16 text: its width as GetTextExtentPoint32W
// measures it, and the bearings, ascent and descent of the ink of all its
// glyphs placed one after another. An empty text gives all zeros.
XCharStruct MeasureWide(HFONT font, const std::wstring& text);

// The width of a UTF-16 text as GetTextExtentPoint32W measures it.
int WidthWide(HFONT font, const std::wstring& text);

// The metrics of each of `count` characters from `first` on.
void CharMetrics(HFONT font, unsigned first, int count, XCharStruct* metrics);

// Overall metrics of `count` characters in a record that the font table
// does not hold: each character has its per_char entry when the record has
// one for it, else max_bounds, as X reads such records.
XCharStruct MeasureByRecord(const XFontStruct& font, const unsigned* characters, int count);

}  // namespace xgraphics
