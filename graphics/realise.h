// How a GC's attributes become GDI state: the pen style bits and widths, the
// raster operation for each X function, and the three process-wide caches
// that let repeated drawing with seen attributes create no GDI object.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "X11/Xlib.h"
#include "graphics/dc_selection.h"
#include "graphics/gc.h"
#include "platform/win32.h"

namespace xgraphics {

inline constexpr size_t kPenCacheLimit = 4096;
inline constexpr size_t kBrushCacheLimit = 4096;
inline constexpr size_t kClipRegionCacheLimit = 1024;
inline constexpr size_t kClipRegionCacheBytes = size_t(32) << 20;

// Widths below 1 draw as 1.
int32_t PenWidth(const _XGC& gc);
// PS_SOLID or PS_DASH, plus the end cap and the join.
uint32_t PenStyleBits(const _XGC& gc);
// A cosmetic one-pixel pen for plain thin lines, otherwise a geometric pen
// with the GC's caps and joins. Null when no pen could be made.
HPEN MakePen(uint32_t foreground, int32_t width, uint32_t style_bits);
// The SetROP2 mode for an X function; values outside 0-15 copy.
int RasterOpFor(int32_t function);

struct PenKey {
  uint32_t foreground;
  int32_t width;
  uint32_t style_bits;
  // The lengths of a PS_USERSTYLE pen, on first; none for every other.
  std::array<uint8_t, 16> dashes{};
  uint8_t dash_count = 0;
  auto operator<=>(const PenKey&) const = default;
};

// The pen a GC draws with. A dashed line style with a dash list of the
// GC's own (XSetDashes) is a user style of that list; every other GC keeps
// its pen style bits.
PenKey PenKeyFor(const _XGC& gc);
// MakePen for a key, the user style's lengths included.
HPEN MakeKeyedPen(const PenKey& key);

// A mask's region depends on the mask's content, which `draw_count` and the
// backing bitmap identify together: the bitmap changes when the mask is freed,
// resized or when a reopened display hands the same XID to a new pixmap.
struct ClipRegionKey {
  Pixmap clip_mask;
  int32_t draw_count;
  int32_t clip_x_origin;
  int32_t clip_y_origin;
  uintptr_t mask_bitmap;
  auto operator<=>(const ClipRegionKey&) const = default;
};

// Each lookup gives the cached handle or null. An insertion past the limit is
// refused (false) and the caller keeps ownership of the handle.
HPEN FindCachedPen(const PenKey& key);
bool CachePen(const PenKey& key, HPEN pen);
HBRUSH FindCachedBrush(uint32_t foreground);
bool CacheBrush(uint32_t foreground, HBRUSH brush);
HRGN FindCachedClipRegion(const ClipRegionKey& key);
bool CacheClipRegion(const ClipRegionKey& key, HRGN region);

size_t PenCacheSize();
size_t BrushCacheSize();
size_t ClipRegionCacheSize();
// What the cached regions' data takes, as GetRegionData counts it.
size_t ClipRegionCacheBytes();

// A mask that is freed, or drawn into without a drawing bracket, or a display
// that is closed, takes its regions out of the cache: they would never be
// asked for again, or would be wrong if they were.
void DropCachedClipRegions(Pixmap mask);
void DropAllCachedClipRegions();

// Whether the GC's clip region would have the content of the one the
// identity was taken for, and taking the identity. Called with DisplayLock
// held; an unknown identity is never the same.
bool SameClip(const ClipIdentity& identity, const _XGC& gc);
void RememberClip(ClipIdentity& identity, const _XGC& gc);

}  // namespace xgraphics
