#include <algorithm>
#include <vector>

#include "display/display.h"
#include "graphics/draw_state.h"
#include "graphics/realise.h"
#include "graphics/sum32.h"

namespace xgraphics {
namespace {

void AddRectangle(HRGN region, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  HRGN piece = CreateRectRgn(left, top, right, bottom);
  CombineRgn(region, region, piece, RGN_OR);
  DeleteObject(piece);
}

// Every non-zero word of the mask is inside, whatever its depth; each row
// contributes its maximal runs of such words as one-row rectangles.
void AddMaskRuns(HRGN region, const xdisplay::DrawableRecord& mask, int32_t dx, int32_t dy) {
  for (int32_t y = 0; y < mask.height; ++y) {
    const uint32_t* row = mask.pixels + size_t(y) * size_t(mask.width);
    int32_t x = 0;
    while (x < mask.width) {
      while (x < mask.width && row[x] == 0) ++x;
      if (x == mask.width) break;
      int32_t start = x;
      while (x < mask.width && row[x] != 0) ++x;
      AddRectangle(region, Sum32(start, dx), Sum32(y, dy), Sum32(x, dx), Sum32(y, dy, 1));
    }
  }
}

HRGN RegionFromMask(const _XGC& gc) {
  const xdisplay::DrawableRecord* mask = xdisplay::LookupDrawable(gc.clip_mask);
  if (!mask || !mask->pixels) return nullptr;
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (region && mask->width > 0 && mask->height > 0)
    AddMaskRuns(region, *mask, gc.clip_x_origin, gc.clip_y_origin);
  return region;
}

// One region from the whole list, which costs a constant a rectangle in any
// order, where a union per rectangle would grow with the region.
HRGN RegionFromRectangles(const _XGC& gc) {
  std::vector<char> bytes(sizeof(RGNDATAHEADER) + gc.clip_rects.size() * sizeof(RECT));
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  data->rdh = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, DWORD(gc.clip_rects.size()), 0, RECT{}};
  RECT* rects = reinterpret_cast<RECT*>(data->Buffer);
  for (size_t i = 0; i < gc.clip_rects.size(); ++i) {
    const XRectangle& r = gc.clip_rects[i];
    int32_t left = Sum32(r.x, gc.clip_x_origin);
    int32_t top = Sum32(r.y, gc.clip_y_origin);
    rects[i] = RECT{left, top, Sum32(left, r.width), Sum32(top, r.height)};
  }
  return ExtCreateRegion(nullptr, DWORD(bytes.size()), data);
}

ClipKind KindOf(const _XGC& gc) {
  if (gc.clip_mask != None) return ClipKind::Mask;
  return gc.has_clip_rects ? ClipKind::Rectangles : ClipKind::Unclipped;
}

bool SameRectangles(const std::vector<XRectangle>& a, const std::vector<XRectangle>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const XRectangle& p, const XRectangle& q) {
    return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
  });
}

// The mask's part of the identity.
ClipIdentity MaskIdentity(const _XGC& gc) {
  ClipIdentity identity;
  identity.kind = ClipKind::Mask;
  identity.mask = gc.clip_mask;
  if (const xdisplay::DrawableRecord* mask = xdisplay::LookupDrawable(gc.clip_mask)) {
    identity.mask_draw_count = mask->draw_count;
    identity.mask_direct_writes = mask->direct_writes;
    identity.mask_bitmap = reinterpret_cast<uintptr_t>(mask->bitmap);
  }
  return identity;
}

}  // namespace

bool SameClip(const ClipIdentity& identity, const _XGC& gc) {
  const ClipKind kind = KindOf(gc);
  if (identity.kind != kind) return false;
  if (kind == ClipKind::Unclipped) return true;
  if (identity.x_origin != gc.clip_x_origin || identity.y_origin != gc.clip_y_origin) return false;
  if (kind == ClipKind::Rectangles) return SameRectangles(identity.rectangles, gc.clip_rects);
  const ClipIdentity mask = MaskIdentity(gc);
  return identity.mask == mask.mask && identity.mask_draw_count == mask.mask_draw_count &&
         identity.mask_direct_writes == mask.mask_direct_writes && identity.mask_bitmap == mask.mask_bitmap;
}

void RememberClip(ClipIdentity& identity, const _XGC& gc) {
  identity.kind = ClipKind::Unknown;
  const ClipKind kind = KindOf(gc);
  if (kind == ClipKind::Mask) {
    identity = MaskIdentity(gc);
  } else if (kind == ClipKind::Rectangles) {
    identity.rectangles = gc.clip_rects;
  }
  identity.x_origin = gc.clip_x_origin;
  identity.y_origin = gc.clip_y_origin;
  identity.kind = kind;
}

HRGN BuildClipRegion(GC gc) {
  if (gc->clip_mask != None) return RegionFromMask(*gc);
  if (gc->has_clip_rects) return RegionFromRectangles(*gc);
  return nullptr;
}

}  // namespace xgraphics
