#include "graphics/draw_state.h"

#include "graphics/realise.h"
#include "graphics/sum32.h"

namespace xgraphics {
namespace {

bool& RealiseInFull() {
  static bool full = false;
  return full;
}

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

HFONT FontFor(const _XGC& gc) {
  auto& fonts = xdisplay::FontTable();
  auto it = fonts.find(gc.font);
  return it == fonts.end() ? nullptr : it->second.font;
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

void SelectInFull(DrawState& state, GC gc) {
  state.restore = 1;
  state.old_pen = SelectObject(state.dc, state.pen);
  state.old_brush = SelectObject(state.dc, state.brush);
  SetTextColor(state.dc, PixelToColorref(gc->foreground));
  SetBkColor(state.dc, PixelToColorref(gc->background));
  SetBkMode(state.dc, TRANSPARENT);
  if (HFONT font = FontFor(*gc)) state.old_font = SelectObject(state.dc, font);
  TakeClipRegion(state, gc);
  SelectClipRgn(state.dc, state.region);
  state.old_rop2 = SetROP2(state.dc, RasterOpFor(gc->function));
}

// A pen or brush made for this call alone is selected over the remembered
// one, which EndDraw puts back before deleting it.
template <class Handle>
void SelectChangedObject(DrawState& state, Handle object, uint8_t shared, Handle& remembered, HGDIOBJ& old) {
  if (!shared) {
    old = SelectObject(state.dc, object);
  } else if (remembered != object) {
    SelectObject(state.dc, object);
    remembered = object;
  }
}

void SelectChangedColours(DcSelection& selection, HDC dc, const _XGC& gc) {
  const COLORREF text = PixelToColorref(gc.foreground), bk = PixelToColorref(gc.background);
  if (selection.text_color != text) selection.text_color = SetTextColor(dc, text) == CLR_INVALID ? CLR_INVALID : text;
  if (selection.bk_color != bk) selection.bk_color = SetBkColor(dc, bk) == CLR_INVALID ? CLR_INVALID : bk;
  if (selection.bk_mode != TRANSPARENT) selection.bk_mode = SetBkMode(dc, TRANSPARENT) ? TRANSPARENT : 0;
}

// The device context's own font comes back for a GC without a loaded font.
void SelectChangedFont(DcSelection& selection, HDC dc, HFONT font) {
  if (selection.font == font) return;
  HGDIOBJ previous = SelectObject(dc, font ? font : selection.original_font);
  if (!previous) return;
  if (!selection.font) selection.original_font = previous;
  selection.font = font;
}

void SelectChangedRop(DcSelection& selection, HDC dc, int rop2) {
  if (selection.rop2 != rop2) selection.rop2 = SetROP2(dc, rop2) ? rop2 : 0;
}

void SelectChanges(DrawState& state, DcSelection& selection, GC gc) {
  if (selection.dc != state.dc) {
    selection = DcSelection{};
    selection.dc = state.dc;
  }
  SelectChangedObject(state, state.pen, state.pen_shared, selection.pen, state.old_pen);
  SelectChangedObject(state, state.brush, state.brush_shared, selection.brush, state.old_brush);
  SelectChangedColours(selection, state.dc, *gc);
  SelectChangedFont(selection, state.dc, FontFor(*gc));
  if (!SameClip(selection.clip, *gc)) {
    selection.clip.kind = ClipKind::Unknown;
    TakeClipRegion(state, gc);
    const bool unclipped = gc->clip_mask == None && !gc->has_clip_rects;
    if (SelectClipRgn(state.dc, state.region) != ERROR && (state.region || unclipped))
      RememberClip(selection.clip, *gc);
  }
  SelectChangedRop(selection, state.dc, RasterOpFor(gc->function));
}

void Realise(DrawState& state, xdisplay::DrawableRecord& drawable, GC gc, bool hollow) {
  TakePen(state, *gc);
  TakeBrush(state, *gc, hollow);
  state.selection = &drawable.selection;
  if (RealiseInFull())
    SelectInFull(state, gc);
  else
    SelectChanges(state, drawable.selection, gc);
  // A drawable drawn into for long enough wraps around instead of overflowing.
  drawable.draw_count = Sum32(drawable.draw_count, 1);
}

// The plain rule leaves the colours, the background mode and the text
// alignment as the call set them and no clip region.
void PutBackInFull(DrawState& state) {
  SelectObject(state.dc, state.old_pen);
  SelectObject(state.dc, state.old_brush);
  if (state.old_font) SelectObject(state.dc, state.old_font);
  SelectClipRgn(state.dc, nullptr);
  SetROP2(state.dc, state.old_rop2);
  if (DcSelection* selection = state.selection; selection && selection->dc == state.dc) {
    selection->text_color = selection->bk_color = CLR_INVALID;
    selection->bk_mode = 0;
    selection->text_align = ~0u;
    selection->clip = ClipIdentity{};
    selection->clip.kind = ClipKind::Unclipped;
  }
}

}  // namespace

void SetRealiseInFull(bool on) { RealiseInFull() = on; }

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
  if (state.restore) {
    PutBackInFull(state);
  } else {
    if (state.pen && !state.pen_shared) SelectObject(state.dc, state.old_pen);
    if (state.brush && !state.brush_shared) SelectObject(state.dc, state.old_brush);
  }
  if (state.pen && !state.pen_shared) DeleteObject(state.pen);
  if (state.brush && !state.brush_shared) DeleteObject(state.brush);
  if (state.region && !state.region_shared) DeleteObject(state.region);
}

void DrawBracket::AlignText(UINT align) {
  DcSelection& selection = *state_.selection;
  if (!state_.restore && selection.text_align == align) return;
  UINT previous = SetTextAlign(state_.dc, align);
  selection.text_align = previous == GDI_ERROR ? ~0u : align;
}

void ReleaseSelectedFont(HFONT font) {
  if (!font) return;
  for (auto& record : xdisplay::DrawableTable()) {
    DcSelection& selection = record->selection;
    if (!record->dc || selection.dc != record->dc || selection.font != font) continue;
    if (SelectObject(record->dc, selection.original_font)) selection.font = nullptr;
  }
}

DrawTarget ResolveDrawTarget(Drawable drawable, GC gc) {
  xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(drawable);
  if (!record || !record->dc) return {};
  gc = gc ? LiveGc(gc) : DefaultGC(xdisplay::CurrentDisplay(), 0);
  if (!gc) return {};
  return {record, gc};
}

}  // namespace xgraphics
