// BitBlt: the ternary raster operations that GDI programs use most, on
// whole rows. Only the destination clips: its bitmap and its clip region
// decide which pixels change, and destination pixels whose source would
// lie outside the source bitmap are left alone. A copy within one bitmap
// behaves as if the source had been copied aside first.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/gdi/device_context.h"
#include "platform/gdi/pen_brush.h"
#include "platform/gdi/raster.h"
#include "platform/kernel/kernel32.h"

namespace gdi {
namespace {

// out[i] = f(source word, pattern word, destination word) for n words.
using BlitRow = void (*)(uint32_t* out, const uint32_t* source, uint32_t pattern, size_t n);

template <class Op>
void Combine(uint32_t* out, const uint32_t* source, uint32_t pattern, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = Op{}(source ? source[i] : 0, pattern, out[i]) & kColorBits;
}

void CopyRow(uint32_t* out, const uint32_t* source, uint32_t, size_t n) {
  std::memmove(out, source, n * sizeof(uint32_t));
}

void FillRow(uint32_t* out, const uint32_t*, uint32_t pattern, size_t n) { FillSpan32(out, n, pattern); }

struct SourcePaint { uint32_t operator()(uint32_t s, uint32_t, uint32_t d) const { return s | d; } };
struct SourceAnd { uint32_t operator()(uint32_t s, uint32_t, uint32_t d) const { return s & d; } };
struct SourceInvert { uint32_t operator()(uint32_t s, uint32_t, uint32_t d) const { return s ^ d; } };
struct SourceErase { uint32_t operator()(uint32_t s, uint32_t, uint32_t d) const { return s & ~d; } };
struct NotSource { uint32_t operator()(uint32_t s, uint32_t, uint32_t) const { return ~s; } };
struct PatternInvert { uint32_t operator()(uint32_t, uint32_t p, uint32_t d) const { return p ^ d; } };
struct DestinationInvert { uint32_t operator()(uint32_t, uint32_t, uint32_t d) const { return ~d; } };

enum class Input { None, Source, Pattern };

struct BlitOp {
  DWORD rop;
  Input input;
  BlitRow row;
  uint32_t fill;  // the pattern word of the constant fills
};

constexpr std::array<BlitOp, 11> kBlitOps{{
    {SRCCOPY, Input::Source, CopyRow, 0},
    {SRCPAINT, Input::Source, Combine<SourcePaint>, 0},
    {SRCAND, Input::Source, Combine<SourceAnd>, 0},
    {SRCINVERT, Input::Source, Combine<SourceInvert>, 0},
    {SRCERASE, Input::Source, Combine<SourceErase>, 0},
    {NOTSRCCOPY, Input::Source, Combine<NotSource>, 0},
    {PATCOPY, Input::Pattern, FillRow, 0},
    {PATINVERT, Input::Pattern, Combine<PatternInvert>, 0},
    {DSTINVERT, Input::None, Combine<DestinationInvert>, 0},
    {BLACKNESS, Input::None, FillRow, 0},
    {WHITENESS, Input::None, FillRow, kColorBits},
}};

const BlitOp* FindBlitOp(DWORD rop) {
  for (const BlitOp& op : kBlitOps)
    if (op.rop == rop) return &op;
  return nullptr;
}

struct Block {
  int64_t left, top, right, bottom;
};

// The destination block whose source pixels exist.
Block SourcedBlock(Block block, int64_t dx, int64_t dy, const PixelSurface& source) {
  block.left = std::max(block.left, dx);
  block.top = std::max(block.top, dy);
  block.right = std::min(block.right, dx + source.width);
  block.bottom = std::min(block.bottom, dy + source.height);
  return block;
}

// True when the block is whole rows of an unclipped target whose rows lie
// end to end in memory, read from whole rows of a source laid out alike (or
// from no source), so that all its rows are one run. A copy within one
// bitmap keeps its ordered walk.
bool WholeRowsEndToEnd(const Raster& raster, const Block& block, const PixelSurface* source, int64_t dx, bool same) {
  if (same || !raster.WholeRowsEndToEnd(block.left, block.right)) return false;
  const PixelSurface& target = raster.Surface();
  return !source || (source->stride == source->width && source->width == target.width && dx == 0);
}

void Blit(Raster& raster, const BlitOp& op, Block block, const PixelSurface* source, int64_t dx, int64_t dy,
          uint32_t pattern) {
  const PixelSurface& target = raster.Surface();
  bool same = source && source->origin == target.origin;
  // Within one bitmap, rows and pieces go in the order that reads every
  // source pixel before it is overwritten; memmove orders each piece.
  bool bottom_up = same && dy > 0, right_to_left = same && dy == 0 && dx > 0;
  int64_t top = std::max<int64_t>(block.top, 0), bottom = std::min<int64_t>(block.bottom, target.height);
  const uint32_t fill = op.input == Input::Pattern ? pattern : op.fill;
  if (top < bottom && WholeRowsEndToEnd(raster, block, source, dx, same)) {
    const uint32_t* from = source ? source->Row(int32_t(top - dy)) : nullptr;
    raster.Touch(top, bottom, 0, target.width);
    op.row(target.Row(int32_t(top)), from, fill, size_t(bottom - top) * size_t(target.width));
    return;
  }
  auto piece = [&](int64_t y, int32_t a, int32_t b) {
    const uint32_t* from = source ? source->Row(int32_t(y - dy)) + (a - dx) : nullptr;
    op.row(target.Row(int32_t(y)) + a, from, fill, size_t(b - a));
  };
  std::vector<std::pair<int32_t, int32_t>> pieces;
  for (int64_t k = 0; k < bottom - top; ++k) {
    int64_t y = bottom_up ? bottom - 1 - k : top + k;
    if (!right_to_left) {
      raster.ForEachPiece(y, block.left, block.right, [&](int32_t a, int32_t b) { piece(y, a, b); });
      continue;
    }
    pieces.clear();
    raster.ForEachPiece(y, block.left, block.right, [&](int32_t a, int32_t b) { pieces.emplace_back(a, b); });
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) piece(y, it->first, it->second);
  }
}

}  // namespace
}  // namespace gdi

using namespace gdi;

extern "C" BOOL BitBlt(HDC destination, int x, int y, int cx, int cy, HDC source, int x1, int y1, DWORD rop) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dst = FindDc(destination);
  const BlitOp* op = FindBlitOp(rop);
  DeviceContext* src = op && op->input == Input::Source ? FindDc(source) : nullptr;
  if (!dst || (op && op->input == Input::Source && !src)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!op || cx < 0 || cy < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint32_t pattern = 0;
  if (op->input == Input::Pattern && !BrushPixel(dst->brush, &pattern)) {
    // A pattern brush paints as PatBlt does; the null brush paints nothing.
    BrushPaint paint;
    if (ResolveBrush(dst->brush, *dst, &paint))
      PaintPatternBlock(*dst, x, y, int64_t(x) + cx, int64_t(y) + cy, rop == PATCOPY ? R2_COPYPEN : R2_XORPEN,
                        paint);
    return TRUE;
  }
  Raster raster(*dst, R2_COPYPEN);
  if (!raster.Usable()) return TRUE;
  Block block{x, y, int64_t(x) + cx, int64_t(y) + cy};
  int64_t dx = int64_t(x) - x1, dy = int64_t(y) - y1;
  if (src) {
    if (!src->surface.origin) return TRUE;
    block = SourcedBlock(block, dx, dy, src->surface);
  }
  if (block.left < block.right && block.top < block.bottom)
    Blit(raster, *op, block, src ? &src->surface : nullptr, dx, dy, pattern);
  return TRUE;
}
