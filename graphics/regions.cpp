// Regions and their set operations, carried out by GDI's region calls, and
// XSetRegion, which clips a GC to one.
#include "graphics/regions.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

bool Valid(Region region) { return region && region->rgn; }

Region Adopt(HRGN rgn) {
  if (!rgn) return nullptr;
  auto* region = new (std::nothrow) _XRegion;
  if (!region) {
    DeleteObject(rgn);
    return nullptr;
  }
  region->rgn = rgn;
  return region;
}

int Combine(Region a, Region b, Region result, int mode) {
  if (!Valid(a) || !Valid(b) || !Valid(result)) return 0;
  return CombineRgn(result->rgn, a->rgn, b->rgn, mode) != ERROR;
}

// The region's rectangles, top to bottom and left to right.
std::vector<RECT> Rects(Region region) {
  const DWORD size = GetRegionData(region->rgn, 0, nullptr);
  if (size < sizeof(RGNDATAHEADER)) return {};
  std::vector<char> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  if (GetRegionData(region->rgn, size, data) == 0) return {};
  const RECT* first = reinterpret_cast<const RECT*>(data->Buffer);
  return std::vector<RECT>(first, first + data->rdh.nCount);
}

}  // namespace

namespace xgraphics {

Region RegionFromRects(const RECT* rects, size_t count) {
  Region region = Adopt(CreateRectRgn(0, 0, 0, 0));
  if (!region) return nullptr;
  for (size_t i = 0; i < count; ++i) {
    HRGN piece = CreateRectRgn(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
    const bool united = piece && CombineRgn(region->rgn, region->rgn, piece, RGN_OR) != ERROR;
    if (piece) DeleteObject(piece);
    if (!united) {
      XDestroyRegion(region);
      return nullptr;
    }
  }
  return region;
}

}  // namespace xgraphics

extern "C" Region XCreateRegion(void) { return Adopt(CreateRectRgn(0, 0, 0, 0)); }

extern "C" int XDestroyRegion(Region region) {
  if (!region) return 0;
  if (region->rgn) DeleteObject(region->rgn);
  delete region;
  return 1;
}

extern "C" int XUnionRectWithRegion(XRectangle* rectangle, Region source, Region dest) {
  if (!rectangle || !Valid(source) || !Valid(dest)) return 0;
  HRGN piece = CreateRectRgn(rectangle->x, rectangle->y, rectangle->x + rectangle->width,
                             rectangle->y + rectangle->height);
  if (!piece) return 0;
  const int result = CombineRgn(dest->rgn, source->rgn, piece, RGN_OR) != ERROR;
  DeleteObject(piece);
  return result;
}

extern "C" int XUnionRegion(Region a, Region b, Region result) { return Combine(a, b, result, RGN_OR); }
extern "C" int XIntersectRegion(Region a, Region b, Region result) { return Combine(a, b, result, RGN_AND); }
extern "C" int XSubtractRegion(Region a, Region b, Region result) { return Combine(a, b, result, RGN_DIFF); }
extern "C" int XXorRegion(Region a, Region b, Region result) { return Combine(a, b, result, RGN_XOR); }

extern "C" int XOffsetRegion(Region region, int dx, int dy) {
  return Valid(region) && OffsetRgn(region->rgn, dx, dy) != ERROR;
}

extern "C" Bool XEmptyRegion(Region region) {
  RECT box;
  return !Valid(region) || GetRgnBox(region->rgn, &box) == NULLREGION;
}

extern "C" Bool XEqualRegion(Region a, Region b) {
  if (!Valid(a) || !Valid(b)) return False;
  HRGN difference = CreateRectRgn(0, 0, 0, 0);
  if (!difference) return False;
  const bool equal = CombineRgn(difference, a->rgn, b->rgn, RGN_XOR) == NULLREGION;
  DeleteObject(difference);
  return equal;
}

extern "C" Bool XPointInRegion(Region region, int x, int y) {
  return Valid(region) && PtInRegion(region->rgn, x, y);
}

// RectangleIn when no part of the rectangle lies outside the region,
// RectangleOut when no part lies inside, RectanglePart otherwise.
extern "C" int XRectInRegion(Region region, int x, int y, unsigned int width, unsigned int height) {
  if (!Valid(region) || width == 0 || height == 0) return RectangleOut;
  HRGN rect = CreateRectRgn(x, y, int(int64_t(x) + width), int(int64_t(y) + height));
  HRGN part = CreateRectRgn(0, 0, 0, 0);
  int answer = RectangleOut;
  if (rect && part && CombineRgn(part, rect, region->rgn, RGN_AND) != NULLREGION)
    answer = CombineRgn(part, rect, region->rgn, RGN_DIFF) == NULLREGION ? RectangleIn : RectanglePart;
  if (rect) DeleteObject(rect);
  if (part) DeleteObject(part);
  return answer;
}

extern "C" int XClipBox(Region region, XRectangle* rectangle_return) {
  if (!Valid(region) || !rectangle_return) return 0;
  RECT box{};
  if (GetRgnBox(region->rgn, &box) == NULLREGION) box = {};
  *rectangle_return = {short(box.left), short(box.top), static_cast<unsigned short>(box.right - box.left),
                       static_cast<unsigned short>(box.bottom - box.top)};
  return 1;
}

// The GC's clip becomes the region's rectangles, with the clip origin at 0.
extern "C" int XSetRegion(Display* display, GC gc, Region region) {
  if (!gc || !Valid(region)) return 0;
  const std::vector<RECT> rects = Rects(region);
  std::vector<XRectangle> clip;
  clip.reserve(rects.size());
  for (const RECT& r : rects)
    clip.push_back({short(r.left), short(r.top), static_cast<unsigned short>(r.right - r.left),
                    static_cast<unsigned short>(r.bottom - r.top)});
  return XSetClipRectangles(display, gc, 0, 0, clip.data(), int(clip.size()), YXBanded);
}
