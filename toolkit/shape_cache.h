// The process-wide cache of rendered rounded shapes: per shape key, a pixmap
// of the screen depth and a depth 1 mask of the pixels that belong to the
// shape or its shadow.
#pragma once

#include <cstddef>
#include <vector>

#include "X11/Xlib.h"
#include "tavrin/rounded_shape.h"

// The pixels that belong to the shape or its shadow are given by clip
// rectangles; only a buffer too large for their 16-bit fields has a depth 1
// mask instead.
struct ShapeCacheEntry {
  Pixmap shapePixmap = None;
  Pixmap maskPixmap = None;
  bool clippedByRectangles = false;
  std::vector<XRectangle> clipRectangles;
  int32_t width = 0;
  int32_t height = 0;
  int32_t padding = 0;
};

// The entry of the shape, or null. An entry whose pixmaps went with a
// closed display is dropped and not found.
ShapeCacheEntry* FindCachedShape(Display* display, const RoundedShapeParams& key);

// Stores a new entry; when the cache already holds more than 1024 entries
// it first frees every pixmap and mask it holds and empties itself.
ShapeCacheEntry& StoreCachedShape(Display* display, const RoundedShapeParams& key, ShapeCacheEntry&& entry);

// How many entries the cache holds, for tests.
size_t CachedShapeCount();
