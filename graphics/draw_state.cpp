#include "graphics/draw_state.h"

#include "graphics/realise.h"
#include "graphics/sum32.h"

namespace xgraphics {
namespace {

void TakePen(DrawState& state, const _XGC& gc) {
  PenKey key = PenKeyFor(gc);
  if ((state.pen = FindCachedPen(key))) {
    state.pen_shared = 1;
    return;
  }
  state.pen = MakeKeyedPen(key);
  if (state.pen && CachePen(key, state.pen)) state.pen_shared = 1;
}

void TakeBrush(DrawState& state, const _XGC& gc, bool hollow) {
  if (hollow) {
    state.brush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    state.brush_shared = 1;
    return;
  }
  if ((state.brush = FindCachedBrush(gc.foreground))) {
    state.brush_shared = 1;
    return;
  }
  state.brush = CreateSolidBrush(PixelToColorref(gc.foreground));
  if (state.brush && CacheBrush(gc.foreground, state.brush)) state.brush_shared = 1;
}

void SelectFont(DrawState& state, const _XGC& gc) {
  auto& fonts = xdisplay::FontTable();
  auto it = fonts.find(gc.font);
  if (it != fonts.end() && it->second.font) state.old_font = SelectObject(state.dc, it->second.font);
}

ClipRegionKey MaskKey(const _XGC& gc) {
  const xdisplay::DrawableRecord* mask = xdisplay::LookupDrawable(gc.clip_mask);
  return {gc.clip_mask, mask ? mask->draw_count : 0, gc.clip_x_origin, gc.clip_y_origin,
          mask ? reinterpret_cast<uintptr_t>(mask->bitmap) : 0};
}

void TakeClipRegion(DrawState& state, GC gc) {
  if (gc->clip_mask == None) {
    state.region = BuildClipRegion(gc);
    return;
  }
  ClipRegionKey key = MaskKey(*gc);
  if ((state.region = FindCachedClipRegion(key))) {
    state.region_shared = 1;
    return;
  }
  state.region = BuildClipRegion(gc);
  if (state.region && CacheClipRegion(key, state.region)) state.region_shared = 1;
}

void Realise(DrawState& state, xdisplay::DrawableRecord& drawable, GC gc, bool hollow) {
  TakePen(state, *gc);
  TakeBrush(state, *gc, hollow);
  state.old_pen = SelectObject(state.dc, state.pen);
  state.old_brush = SelectObject(state.dc, state.brush);
  SetTextColor(state.dc, PixelToColorref(gc->foreground));
  SetBkColor(state.dc, PixelToColorref(gc->background));
  SetBkMode(state.dc, TRANSPARENT);
  SelectFont(state, *gc);
  TakeClipRegion(state, gc);
  SelectClipRgn(state.dc, state.region);
  // A drawable drawn into for long enough wraps around instead of overflowing.
  drawable.draw_count = Sum32(drawable.draw_count, 1);
  state.old_rop2 = SetROP2(state.dc, RasterOpFor(gc->function));
}

}  // namespace

COLORREF PixelToColorref(uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
}

void BeginDraw(DrawState& state, xdisplay::DrawableRecord& drawable, GC gc, bool hollow) {
  state = DrawState{};
  state.dc = drawable.dc;
  try {
    Realise(state, drawable, gc, hollow);
  } catch (...) {
    // A cache insertion ran out of memory: put back what was set up so far.
    EndDraw(state);
    throw;
  }
}

void EndDraw(DrawState& state) {
  if (!state.dc) return;
  SelectObject(state.dc, state.old_pen);
  SelectObject(state.dc, state.old_brush);
  if (state.old_font) SelectObject(state.dc, state.old_font);
  SelectClipRgn(state.dc, nullptr);
  SetROP2(state.dc, state.old_rop2);
  if (state.pen && !state.pen_shared) DeleteObject(state.pen);
  if (state.brush && !state.brush_shared) DeleteObject(state.brush);
  if (state.region && !state.region_shared) DeleteObject(state.region);
}

DrawTarget ResolveDrawTarget(Drawable drawable, GC gc) {
  xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(drawable);
  if (!record || !record->dc) return {};
  gc = gc ? LiveGc(gc) : DefaultGC(xdisplay::CurrentDisplay(), 0);
  if (!gc) return {};
  return {record, gc};
}

}  // namespace xgraphics
