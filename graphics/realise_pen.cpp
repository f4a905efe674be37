#include <array>

#include "graphics/draw_state.h"
#include "graphics/realise.h"

namespace xgraphics {
namespace {

// Indexed by the X function GXclear (0) ... GXset (15). Only clear, no-op,
// xor, invert and set have modes of their own; every other function copies,
// so GXand draws exactly like GXcopy.
constexpr std::array<int, 16> kRasterOps = {
    R2_BLACK,    R2_COPYPEN, R2_COPYPEN, R2_COPYPEN, R2_COPYPEN, R2_NOP,     R2_XORPEN,  R2_COPYPEN,
    R2_COPYPEN,  R2_COPYPEN, R2_NOT,     R2_COPYPEN, R2_COPYPEN, R2_COPYPEN, R2_COPYPEN, R2_WHITE,
};
static_assert(kRasterOps.size() == GXset + 1);

constexpr uint32_t kThinSolidStyle = PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER;
static_assert(kThinSolidStyle == 0x2200);

uint32_t LineStyleBits(int32_t line_style) {
  return line_style == LineOnOffDash || line_style == LineDoubleDash ? PS_DASH : PS_SOLID;
}

uint32_t CapStyleBits(int32_t cap_style) {
  switch (cap_style) {
    case CapRound: return PS_ENDCAP_ROUND;
    case CapProjecting: return PS_ENDCAP_SQUARE;
    default: return PS_ENDCAP_FLAT;
  }
}

uint32_t JoinStyleBits(int32_t join_style) {
  switch (join_style) {
    case JoinRound: return PS_JOIN_ROUND;
    case JoinBevel: return PS_JOIN_BEVEL;
    default: return PS_JOIN_MITER;
  }
}

}  // namespace

int32_t PenWidth(const _XGC& gc) { return gc.line_width > 0 ? gc.line_width : 1; }

uint32_t PenStyleBits(const _XGC& gc) {
  return LineStyleBits(gc.line_style) + CapStyleBits(gc.cap_style) + JoinStyleBits(gc.join_style);
}

HPEN MakePen(uint32_t foreground, int32_t width, uint32_t style_bits) {
  COLORREF colour = PixelToColorref(foreground);
  if (width <= 1 && style_bits == kThinSolidStyle) return CreatePen(PS_SOLID, 1, colour);
  LOGBRUSH brush{BS_SOLID, colour, 0};
  if (HPEN pen = ExtCreatePen(PS_GEOMETRIC | style_bits, DWORD(width), &brush, 0, nullptr)) return pen;
  return CreatePen(PS_SOLID, width, colour);
}

int RasterOpFor(int32_t function) {
  if (function < 0 || function > GXset) return R2_COPYPEN;
  return kRasterOps[size_t(function)];
}

}  // namespace xgraphics
