// Texts laid out for the vector form of the blend, and the cache of laid-out
// texts. Laying a text out means finding each glyph and placing its block of
// weighted rows; a repaint draws the same texts again, so a text laid out
// once in a face is kept and found by its characters, as a shaping cache
// keeps the words it has shaped. Every function here is called with
// GdiMutex held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/text_blend.h"

namespace gdi {

// An area in 64-bit coordinates, so that text far off the surface cannot
// overflow while it is placed and clipped.
struct Box {
  int64_t left, top, right, bottom;
};

// A text laid out from a pen start at (0, 0) on the baseline: its glyphs in
// order, the vector form's block of each glyph that has pixels, at its
// offset from the start on a surface of a given stride, the box that the
// blocks' groups of eight cover, and the text's advance.
struct Layout {
  std::vector<const GlyphImage*> glyphs;
  std::vector<WeightedRows> blocks;
  Box ink{};
  int64_t width = 0;
};

// Lays a text of `count` UTF-16 units out afresh into `layout`.
void LayOut(ResolvedFace& face, const WCHAR* text, int count, ptrdiff_t stride, Layout& layout);

// The layout of a text in a face on a surface of the given stride, from the
// cache when the text was laid out before. The cache is emptied whole when
// the glyph cache is, since layouts point into its glyphs, and when it holds
// too many texts; long texts are laid out every time. Valid until the next
// call or TrimGlyphCache.
const Layout& LayoutFor(ResolvedFace& face, const WCHAR* text, int count, ptrdiff_t stride);

}  // namespace gdi
