// CreatePen, ExtCreatePen and CreateSolidBrush, and how a pen draws.
#include "platform/gdi/pen_brush.h"

#include <algorithm>

#include "platform/gdi/raster.h"
#include "platform/kernel/kernel32.h"

namespace gdi {
namespace {

// Dash patterns of the standard styles PS_DASH .. PS_DASHDOTDOT: on and off
// lengths in pixels for cosmetic pens and in pen widths for geometric ones.
struct DashPattern {
  int cosmetic[6];
  int geometric[6];
  int count;
};
// Indexed by style - PS_DASH, so the rows must keep the order of the style constants; the
// assertion below checks only their number.
constexpr DashPattern kDashPatterns[] = {
    {{18, 6}, {3, 1}, 2},
    {{3, 3}, {1, 1}, 2},
    {{9, 6, 3, 6}, {3, 1, 1, 1}, 4},
    {{9, 3, 3, 3, 3, 3}, {3, 1, 1, 1, 1, 1}, 6},
};
static_assert(std::size(kDashPatterns) == PS_DASHDOTDOT - PS_DASH + 1);

// AddObject takes the GDI lock again while the callers already hold it, so the lock must allow
// re-entry by its owner.
HPEN AddPen(std::unique_ptr<PenObject> pen) {
  HPEN handle = static_cast<HPEN>(AddObject(GdiKind::Pen, std::move(pen)));
  if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return handle;
}

HPEN Reject() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

std::vector<int> DashesOf(const PenObject& pen, DWORD style, bool geometric, int width) {
  std::vector<int> dashes;
  if (style == PS_USERSTYLE) {
    // The clamp keeps a huge DWORD length from turning negative as an int. User lengths are not
    // multiplied by the pen width.
    for (DWORD length : pen.user_dashes) dashes.push_back(int(std::min<DWORD>(length, 1u << 20)));
  } else if (style == PS_ALTERNATE) {
    dashes = {1, 1};
  } else if (style >= PS_DASH && style <= PS_DASHDOTDOT) {
    const DashPattern& pattern = kDashPatterns[style - PS_DASH];
    // A geometric PS_DASH pen of width 5 gets {15, 5}; a cosmetic one gets {18, 6}.
    for (int k = 0; k < pattern.count; ++k)
      dashes.push_back(geometric ? pattern.geometric[k] * width : pattern.cosmetic[k]);
  }
  // A pattern with no length at all would never advance: draw solid.
  bool any = std::any_of(dashes.begin(), dashes.end(), [](int d) { return d > 0; });
  if (!any) dashes.clear();
  if (dashes.size() % 2) dashes.insert(dashes.end(), dashes.begin(), dashes.end());
  return dashes;
}

}  // namespace

// Call with the GDI lock held, as Find requires. The result is a copy, so it outlives both the
// lock and the pen. An unknown handle and a PS_NULL pen both return the default shape, whose kind
// is Null.
PenShape DescribePen(HPEN handle, int bk_mode) {
  PenShape shape;
  PenObject* pen = Find<PenObject>(handle);
  if (!pen) return shape;
  DWORD style = pen->style & PS_STYLE_MASK;
  if (style == PS_NULL) return shape;
  shape.pixel = ColorrefToPixel(pen->color);
  // A CreatePen pen carries no type bits, so its width decides: 0 and 1 are cosmetic, 2 and up
  // geometric.
  bool geometric = (pen->style & PS_TYPE_MASK) == PS_GEOMETRIC || (!pen->extended && pen->width > 1);
  shape.inside_frame = style == PS_INSIDEFRAME;
  if (!geometric) {
    shape.kind = PenKind::Cosmetic;
    shape.dashes = DashesOf(*pen, style, false, 1);
    shape.fills_gaps = !pen->extended && bk_mode == OPAQUE && !shape.dashes.empty();
    return shape;
  }
  shape.kind = PenKind::Geometric;
  // ExtCreatePen accepts a geometric width of 0, which is drawn as 1.
  shape.width = std::max(pen->width, 1);
  // Wide CreatePen pens keep the round cap and join defaults and are drawn solid, even with a dash
  // style.
  if (pen->extended) {
    shape.cap = pen->style & PS_ENDCAP_MASK;
    shape.join = pen->style & PS_JOIN_MASK;
    shape.dashes = DashesOf(*pen, style, true, shape.width);
  }
  return shape;
}

bool BrushPixel(HBRUSH handle, uint32_t* pixel) {
  // System colour indices are matched as plain numbers before the handle lookup, which would not
  // find them.
  uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  if (value == COLOR_WINDOW + 1) {
    *pixel = ColorrefToPixel(RGB(255, 255, 255));
    return true;
  }
  if (value == COLOR_BTNFACE + 1) {
    *pixel = ColorrefToPixel(RGB(240, 240, 240));
    return true;
  }
  BrushObject* brush = Find<BrushObject>(handle);
  if (!brush || brush->style != BS_SOLID) return false;
  *pixel = ColorrefToPixel(brush->color);
  return true;
}

}  // namespace gdi

using namespace gdi;

extern "C" HPEN CreatePen(int style, int width, COLORREF color) {
  std::lock_guard lock(GdiMutex());
  // PS_USERSTYLE and PS_ALTERNATE lie above this range and can only come through ExtCreatePen.
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return Reject();
  auto pen = std::make_unique<PenObject>();
  pen->style = DWORD(style);
  // Width 0 is one pixel whatever the transform; a negative width is taken
  // as 0 too rather than as a huge stroke.
  pen->width = std::max(width, 0);
  pen->color = color & 0x00FFFFFFu;
  return AddPen(std::move(pen));
}

extern "C" HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount,
                             const DWORD* styles) {
  std::lock_guard lock(GdiMutex());
  DWORD type = style & PS_TYPE_MASK, line = style & PS_STYLE_MASK;
  DWORD cap = style & PS_ENDCAP_MASK, join = style & PS_JOIN_MASK;
  DWORD known = PS_TYPE_MASK | PS_STYLE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK;
  if (!brush || (style & ~known) || (type != PS_COSMETIC && type != PS_GEOMETRIC)) return Reject();
  // The masks are wider than the defined values, so bits that passed the check above can still
  // name no style, cap or join.
  if (line > PS_ALTERNATE || cap > PS_ENDCAP_FLAT || join > PS_JOIN_MITER) return Reject();
  if (type == PS_COSMETIC && (width != 1 || brush->lbStyle != BS_SOLID)) return Reject();
  // The width limit keeps dash lengths within int: the longest is 3 * 65536 = 196608.
  if (type == PS_GEOMETRIC && (line == PS_ALTERNATE || width > (1u << 16))) return Reject();
  if (line == PS_USERSTYLE ? (styleCount < 1 || styleCount > 16 || !styles) : (styleCount != 0 || styles))
    return Reject();
  // Only solid and null brushes are carried out; patterned pens are refused
  // rather than drawn in a colour they do not have.
  if (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL) return Reject();
  auto pen = std::make_unique<PenObject>();
  // A null brush is recorded as PS_NULL in the style bits, so DescribePen needs no brush style to
  // know that the pen draws nothing.
  pen->style = brush->lbStyle == BS_NULL ? (style & ~PS_STYLE_MASK) | PS_NULL : style;
  pen->width = int(width);
  pen->color = brush->lbColor & 0x00FFFFFFu;
  pen->extended = true;
  // The lengths are copied, so the caller's array need not outlive the call.
  if (line == PS_USERSTYLE) pen->user_dashes.assign(styles, styles + styleCount);
  return AddPen(std::move(pen));
}

extern "C" HBRUSH CreateSolidBrush(COLORREF color) {
  std::lock_guard lock(GdiMutex());
  // The style stays at its BS_SOLID default, which BrushPixel requires before it gives out the
  // colour.
  auto brush = std::make_unique<BrushObject>();
  brush->color = color & 0x00FFFFFFu;
  HBRUSH handle = static_cast<HBRUSH>(AddObject(GdiKind::Brush, std::move(brush)));
  if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return handle;
}
