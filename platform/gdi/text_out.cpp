// SetTextAlign, GetTextAlign and TextOutW: glyph coverage blended in the
// text colour through the device context's clip region, with the text's
// cell filled in the background colour first in OPAQUE mode.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/font.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text_blend.h"
#include "platform/gdi/text_layout.h"
#include "platform/kernel/kernel32.h"

namespace gdi {
namespace {

constexpr UINT kKnownAlignFlags = TA_UPDATECP | TA_CENTER | TA_BASELINE | 256;

uint32_t ColorrefToPixel(COLORREF color) { return (color & 0xFFu) << 16 | (color & 0xFF00u) | ((color >> 16) & 0xFFu); }

// The rectangles drawing may touch: the clip region within the surface.
void FindDrawableArea(const DeviceContext& dc, std::vector<Box>& area) {
  area.clear();
  const PixelSurface& surface = dc.surface;
  if (!surface.origin || surface.width <= 0 || surface.height <= 0) return;
  Box bounds{0, 0, surface.width, surface.height};
  if (!dc.clip) {
    area.push_back(bounds);
    return;
  }
  for (const RECT& r : dc.clip->rects) {
    Box box{std::max<int64_t>(r.left, 0), std::max<int64_t>(r.top, 0), std::min<int64_t>(r.right, bounds.right),
            std::min<int64_t>(r.bottom, bounds.bottom)};
    if (box.left < box.right && box.top < box.bottom) area.push_back(box);
  }
}

Box Intersect(const Box& a, const Box& b) {
  return Box{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom)};
}

void FillCell(const PixelSurface& surface, const std::vector<Box>& area, const Box& cell, uint32_t pixel) {
  for (const Box& clip : area) {
    Box part = Intersect(clip, cell);
    if (part.left >= part.right || part.top >= part.bottom) continue;
    for (int64_t y = part.top; y < part.bottom; ++y)
      std::fill(surface.Row(int32_t(y)) + part.left, surface.Row(int32_t(y)) + part.right, pixel);
  }
}

// Whole glyphs waiting for the vector form, which blends them in one call.
struct WaitingInk {
  std::vector<WeightedRows> blocks;
  uint32_t* base = nullptr;
  ptrdiff_t stride = 0;
  uint32_t color = 0;
  void Blend() {
    if (!blocks.empty()) BlendWeightedAvx2(base, 0, stride, blocks.data(), blocks.size(), color);
    blocks.clear();
  }
};

// A glyph that one clip box holds whole, with room there for its last
// group of eight, waits for the vector form; a part cut by the clip is
// blended word by word once the glyphs before it are, so that glyphs are
// blended in the order of the text.
void BlendGlyph(const PixelSurface& surface, const std::vector<Box>& area, const GlyphImage& glyph, int64_t x,
                int64_t y, WaitingInk& waiting) {
  const bool vector = CpuSupportsAvx2();
  const int64_t groups = WeightGroups(glyph.width);
  Box box{x, y, x + glyph.width, y + glyph.rows};
  for (const Box& clip : area) {
    Box part = Intersect(clip, box);
    if (part.left >= part.right || part.top >= part.bottom) continue;
    const int64_t skipped_rows = part.top - y;
    if (vector && part.left == box.left && part.right == box.right &&
        clip.right - box.left >= groups * kWeightGroupPixels) {
      waiting.blocks.push_back(WeightedRows{part.top * surface.stride + part.left,
                                            glyph.weights.data() + size_t(skipped_rows * groups) * kWeightGroupBytes,
                                            groups, part.bottom - part.top});
      continue;
    }
    waiting.Blend();
    BlendRowsPacked(GlyphRows{surface.Row(int32_t(part.top)) + part.left, surface.stride,
                              glyph.coverage.data() + skipped_rows * glyph.width + (part.left - x), glyph.width,
                              part.bottom - part.top, part.right - part.left},
                    waiting.color);
  }
}

// The glyphs from the pen position `left` on, in order, each through every
// clip box.
void BlendGlyphs(const PixelSurface& surface, const std::vector<Box>& area,
                 const std::vector<const GlyphImage*>& glyphs, int64_t left, int64_t baseline, WaitingInk& waiting) {
  waiting.base = surface.origin;
  waiting.stride = surface.stride;
  int64_t pen = left;
  for (const GlyphImage* glyph : glyphs) {
    BlendGlyph(surface, area, *glyph, pen + glyph->left, baseline - glyph->top, waiting);
    pen += glyph->advance;
  }
  waiting.Blend();
}

// With one clip box that holds every block of the text, as when nothing
// clips but the surface, the blocks go to the vector form as laid out, from
// the pen start. False when the text needs the glyph by glyph path.
bool BlendInOneBox(const PixelSurface& surface, const std::vector<Box>& area, const Layout& layout, int64_t left,
                   int64_t baseline, uint32_t color) {
  if (!CpuSupportsAvx2() || area.size() != 1) return false;
  if (layout.blocks.empty()) return true;
  const Box& clip = area.front();
  const Box& ink = layout.ink;
  if (left + ink.left < clip.left || baseline + ink.top < clip.top || left + ink.right > clip.right ||
      baseline + ink.bottom > clip.bottom)
    return false;
  BlendWeightedAvx2(surface.origin, baseline * surface.stride + left, surface.stride, layout.blocks.data(),
                    layout.blocks.size(), color);
  return true;
}

int64_t AlignedLeft(UINT align, int64_t x, int64_t width) {
  if ((align & TA_CENTER) == TA_CENTER) return x - width / 2;
  if ((align & TA_CENTER) == TA_RIGHT) return x - width;
  return x;
}

int64_t AlignedBaseline(UINT align, int64_t y, const FaceMetrics& metrics) {
  if ((align & TA_BASELINE) == TA_BASELINE) return y;
  if ((align & TA_BASELINE) == TA_BOTTOM) return y - metrics.descent;
  return y + metrics.ascent;
}

void AdvancePosition(DeviceContext& dc, int64_t width) {
  if ((dc.text_align & TA_CENTER) == TA_CENTER) return;
  int64_t moved = (dc.text_align & TA_CENTER) == TA_RIGHT ? dc.position.x - width : dc.position.x + width;
  dc.position.x = LONG(std::clamp<int64_t>(moved, INT32_MIN, INT32_MAX));
}

// Adds what a text may write, `text` within the drawable area, to the DC's
// drawn box.
void NoteTextDrawn(const DeviceContext& dc, const std::vector<Box>& area, const Box& text) {
  for (const Box& clip : area) {
    Box part = Intersect(clip, text);
    if (part.left < part.right && part.top < part.bottom)
      dc.NoteDrawn(DrawnBox{int32_t(part.left), int32_t(part.top), int32_t(part.right), int32_t(part.bottom)});
  }
}

Box Union(const Box& a, const Box& b) {
  return Box{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
             std::max(a.bottom, b.bottom)};
}

// Scratch lists kept between calls (GdiMutex is held), so that drawing
// cached glyphs allocates nothing.
struct TextScratch {
  std::vector<Box> area;
  WaitingInk ink;
};

void DrawText(DeviceContext& dc, ResolvedFace& face, int x, int y, const WCHAR* text, int count) {
  static TextScratch scratch;
  const Layout& layout = LayoutFor(face, text, count, dc.surface.stride);
  const int64_t width = layout.width;
  bool update = dc.text_align & TA_UPDATECP;
  int64_t left = AlignedLeft(dc.text_align, update ? dc.position.x : x, width);
  int64_t baseline = AlignedBaseline(dc.text_align, update ? dc.position.y : y, face.metrics);
  std::vector<Box>& area = scratch.area;
  FindDrawableArea(dc, area);
  // A text without ink (spaces only) keeps the empty ink box's sentinels,
  // which no position may be added to.
  Box touched = layout.blocks.empty() ? Box{left, baseline, left, baseline}
                                      : Box{left + layout.ink.left, baseline + layout.ink.top,
                                            left + layout.ink.right, baseline + layout.ink.bottom};
  if (dc.bk_mode == OPAQUE) {
    int64_t top = baseline - face.metrics.ascent;
    const Box cell{left, top, left + width, top + face.metrics.height};
    FillCell(dc.surface, area, cell, ColorrefToPixel(dc.bk_color));
    touched = layout.blocks.empty() ? cell : Union(touched, cell);
  }
  NoteTextDrawn(dc, area, touched);
  const uint32_t color = ColorrefToPixel(dc.text_color);
  if (!BlendInOneBox(dc.surface, area, layout, left, baseline, color)) {
    scratch.ink.color = color;
    BlendGlyphs(dc.surface, area, layout.glyphs, left, baseline, scratch.ink);
  }
  if (update) AdvancePosition(dc, width);
}

}  // namespace
}  // namespace gdi

using namespace gdi;

extern "C" UINT SetTextAlign(HDC hdc, UINT align) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return GDI_ERROR;
  UINT previous = dc->text_align;
  dc->text_align = align & kKnownAlignFlags;
  return previous;
}

extern "C" UINT GetTextAlign(HDC hdc) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return GDI_ERROR;
  return dc->text_align;
}

extern "C" BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDc(hdc);
  if (!dc || count < 0 || (count > 0 && !text)) {
    SetLastError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (count == 0) return TRUE;
  FontObject* font = Find<FontObject>(dc->font);
  ResolvedFace* face = font ? FaceOf(*font) : nullptr;
  if (!face) return FALSE;
  TrimGlyphCache();
  DrawText(*dc, *face, x, y, text, count);
  return TRUE;
}
