// What the drawing brackets left selected in a drawable's device context.
// Kept with the drawable, so that a bracket sets only what its GC asks for
// differently, and a run of calls with one GC on one drawable selects
// nothing. It describes `dc` alone: a record whose device context is
// replaced or deleted starts again from nothing known.
#pragma once

#include <cstdint>
#include <vector>

#include "X11/Xlib.h"
#include "platform/win32.h"

namespace xgraphics {

enum class ClipKind : uint8_t { Unknown, Unclipped, Rectangles, Mask };

// What decides the content of a GC's clip region. A mask region follows the
// mask's bitmap and drawing count, as the region cache's key does, and the
// writes that bypass the brackets.
struct ClipIdentity {
  ClipKind kind = ClipKind::Unknown;
  int32_t x_origin = 0;
  int32_t y_origin = 0;
  std::vector<XRectangle> rectangles;
  Pixmap mask = None;
  int32_t mask_draw_count = 0;
  int32_t mask_direct_writes = 0;
  uintptr_t mask_bitmap = 0;
};

struct DcSelection {
  HDC dc = nullptr;
  // Null for the device context's own font, which `original_font` holds
  // once another font was selected over it.
  HFONT font = nullptr;
  HGDIOBJ original_font = nullptr;
  // Only cached pens and brushes, which live as long as the process, are
  // remembered; null means not known.
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  COLORREF text_color = CLR_INVALID;
  COLORREF bk_color = CLR_INVALID;
  int bk_mode = 0;
  int rop2 = 0;
  UINT text_align = ~0u;
  ClipIdentity clip;
};

}  // namespace xgraphics
