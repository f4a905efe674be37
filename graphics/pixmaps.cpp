// Pixmaps: drawables without a window. Storage is 32 bits per pixel whatever
// the depth; the depth is only recorded. A freed pixmap keeps its slot, so
// its XID is never handed out again while the display is open.
#include <cstring>

#include "display/display.h"
#include "graphics/realise.h"

using xdisplay::DisplayLockGuard;
using xdisplay::DrawableRecord;

namespace {

// Bit x mod 8 of byte x / 8 of the row, least significant bit first; rows are
// padded to whole bytes.
void FillFromBitmapData(DrawableRecord& record, const unsigned char* data) {
  size_t row_bytes = (size_t(record.width) + 7) / 8;
  for (int32_t y = 0; y < record.height; ++y) {
    const unsigned char* row = data + size_t(y) * row_bytes;
    uint32_t* pixels = record.pixels + size_t(y) * size_t(record.width);
    for (int32_t x = 0; x < record.width; ++x) pixels[x] = (row[x / 8] >> (x % 8)) & 1u;
  }
}

}  // namespace

// Without an open display the table is empty and the pixmap would take XID 1,
// which the root takes at the next open: there is nothing to make it for.
extern "C" Pixmap XCreatePixmap(Display*, Drawable, unsigned int width, unsigned int height, unsigned int depth) {
  DisplayLockGuard lock;
  if (!xdisplay::CurrentDisplay()) return None;
  auto record = std::make_unique<DrawableRecord>();
  record->depth = depth;
  // A new bitmap's memory is zero, as the system makes it, so the pixels
  // already read 0 without a pass of their own.
  if (!xdisplay::CreateBackingStore(*record, int32_t(width), int32_t(height))) return None;
  return Pixmap(xdisplay::AddDrawable(std::move(record)));
}

extern "C" Pixmap XCreateBitmapFromData(Display* display, Drawable drawable, const char* data, unsigned int width,
                                        unsigned int height) {
  if (!data) return None;
  Pixmap pixmap = XCreatePixmap(display, drawable, width, height, 1);
  if (pixmap == None) return None;
  DisplayLockGuard lock;
  DrawableRecord* record = xdisplay::LookupDrawable(pixmap);
  if (!record || !record->pixels) return None;
  FillFromBitmapData(*record, reinterpret_cast<const unsigned char*>(data));
  return pixmap;
}

extern "C" int XFreePixmap(Display*, Pixmap pixmap) {
  DisplayLockGuard lock;
  DrawableRecord* record = xdisplay::LookupDrawable(pixmap);
  if (!record || record->is_window || record->is_root) return 0;
  xdisplay::DiscardBackingStore(*record);
  record->width = 0;
  record->height = 0;
  xgraphics::DropCachedClipRegions(pixmap);
  return 1;
}
