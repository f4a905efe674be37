// Pen and brush records.
#pragma once

#include "platform/gdi/objects.h"
#include "platform/gdi/gdi32.h"

namespace gdi {

struct PenObject : GdiObjectBody {
  static constexpr GdiKind kKind = GdiKind::Pen;
  DWORD style = PS_SOLID;  // style, end cap, join and type bits
  int width = 1;
  COLORREF color = 0;
};

struct BrushObject : GdiObjectBody {
  static constexpr GdiKind kKind = GdiKind::Brush;
  UINT style = BS_SOLID;
  COLORREF color = 0;
};

}  // namespace gdi
