// Pen and brush records, and what a pen draws like.
#pragma once

#include <vector>

#include "platform/gdi/objects.h"
#include "platform/gdi/gdi32.h"

namespace gdi {

struct PenObject : GdiObjectBody {
  static constexpr GdiKind kKind = GdiKind::Pen;
  DWORD style = PS_SOLID;  // style, end cap, join and type bits
  int width = 1;
  COLORREF color = 0;
  // Made by ExtCreatePen: the background mode never fills its gaps.
  bool extended = false;
  std::vector<DWORD> user_dashes;  // PS_USERSTYLE lengths
};

struct BrushObject : GdiObjectBody {
  static constexpr GdiKind kKind = GdiKind::Brush;
  UINT style = BS_SOLID;
  COLORREF color = 0;
};

enum class PenKind { Null, Cosmetic, Geometric };

// A pen as the line and shape code draws it.
struct PenShape {
  PenKind kind = PenKind::Null;
  int width = 1;  // geometric pens only
  DWORD cap = PS_ENDCAP_ROUND;
  DWORD join = PS_JOIN_ROUND;
  bool inside_frame = false;
  // Alternating on and off lengths, starting with on; empty for solid pens.
  // In pixels along the line for cosmetic pens, in width units already
  // multiplied out for geometric ones.
  std::vector<int> dashes;
  // Cosmetic CreatePen pens in OPAQUE mode paint their gaps in the
  // background colour.
  bool fills_gaps = false;
  uint32_t pixel = 0;
};

// The pen selected into a DC, seen with that DC's background mode. A handle
// that names no pen draws nothing.
PenShape DescribePen(HPEN pen, int bk_mode);

// The brush's pixel, or false for the null brush and handles that name no
// brush. FillRect also takes the system colour indices (COLOR_WINDOW + 1 ...).
bool BrushPixel(HBRUSH brush, uint32_t* pixel);

}  // namespace gdi
