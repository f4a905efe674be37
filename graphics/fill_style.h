// Fills with the GC's tile or stipple: a GDI pattern brush made from the
// pixmap for each fill, laid from the GC's tile/stipple origin. A tile is a
// colour pattern; a stipple is a monochrome one, painted in the foreground
// where it is set and, opaquely, in the background where it is not. A
// transparent stipple takes two passes through a mask operation, so that
// the pixels it leaves unset stay as they were.
#pragma once

#include <functional>

#include "graphics/draw_state.h"

namespace xgraphics {

// True when a fill through this GC paints a pattern: FillTiled with a tile,
// or either stippled style with a stipple, that names a live pixmap. Any
// other combination fills solid in the foreground, as X's default tile and
// stipple would. Called with DisplayLock held.
bool FillsWithPattern(const _XGC& gc);

// Fills the rectangle as FillRect fills: the GC's function does not apply.
void FillRectWithPattern(const DrawBracket& bracket, const _XGC& gc, const RECT& rect);

// Runs `shape` for each pass the fill needs, with the pattern brush and the
// null pen selected: the shape's interior is the filled area, and the GC's
// function mixes it as it mixes a solid fill.
void FillShapeWithPattern(const DrawBracket& bracket, const _XGC& gc, const std::function<void(HDC)>& shape);

// The binary operation that a ternary one reading no source performs on
// pattern and destination, for checking the tables of PatBlt operations:
// the operation's bits for source 0, (pattern << 2 | destination), are the
// binary table (pattern << 1 | destination).
constexpr int PatternRop2(DWORD rop3) {
  uint32_t code = (rop3 >> 16) & 0xFFu;
  return int((code & 1u) | (code >> 1 & 1u) << 1 | (code >> 4 & 1u) << 2 | (code >> 5 & 1u) << 3) + 1;
}

// A monochrome bitmap of the block (left, top, width, height), which lies
// inside the source, with a 0 bit where a pixel has a bit of `plane` set and
// a 1 bit elsewhere: as a pattern brush it paints the text colour on the
// set pixels and the background colour on the others. Rows are padded to
// 16 bits, the leftmost pixel in the top bit. Null when it cannot be made.
HBITMAP InvertedPlaneBitmap(const xdisplay::DrawableRecord& source, int32_t left, int32_t top, int32_t width,
                            int32_t height, uint32_t plane);

}  // namespace xgraphics
