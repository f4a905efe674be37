// XGetImage: a drawable's pixels, copied row by row into a new image.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "display/display.h"
#include "graphics/images.h"

namespace {

using xdisplay::DrawableRecord;

XImage* NewImageRecord(unsigned int width, unsigned int height, int format) {
  auto* image = static_cast<XImage*>(std::calloc(1, sizeof(XImage)));
  if (!image) return nullptr;
  image->width = int(width);
  image->height = int(height);
  image->format = format;
  image->depth = 32;
  image->bits_per_pixel = 32;
  image->bytes_per_line = int(width * 4);
  image->bitmap_unit = 32;
  image->bitmap_pad = 32;
  image->red_mask = 0x00FF0000u;
  image->green_mask = 0x0000FF00u;
  image->blue_mask = 0x000000FFu;
  xgraphics::SetImageFunctions(*image);
  return image;
}

// The data comes zeroed from calloc, which is what every source pixel outside
// the drawable reads as, so only the part inside the drawable is copied.
void CopyInside(const DrawableRecord& source, int64_t x, int64_t y, XImage& image) {
  const int64_t firstRow = std::max<int64_t>(0, -y);
  const int64_t lastRow = std::min<int64_t>(image.height, source.height - y);
  const int64_t firstColumn = std::max<int64_t>(0, -x);
  const int64_t lastColumn = std::min<int64_t>(image.width, source.width - x);
  if (lastColumn <= firstColumn) return;
  const size_t rowBytes = size_t(lastColumn - firstColumn) * 4;
  for (int64_t r = firstRow; r < lastRow; ++r) {
    const uint32_t* from = source.pixels + (y + r) * source.width + x + firstColumn;
    std::memcpy(image.data + r * image.bytes_per_line + firstColumn * 4, from, rowBytes);
  }
}

}  // namespace

// The byte count is width x height x 4 in 64 bits; sizes whose row length
// does not fit the record's int fields are refused. The data comes from
// calloc, so rows that lie outside the drawable cost no memory until they
// are written.
extern "C" XImage* XGetImage(Display*, Drawable drawable, int x, int y, unsigned int width, unsigned int height,
                             uint32_t, int format) {
  xdisplay::DisplayLockGuard lock;
  DrawableRecord* source = xdisplay::LookupDrawable(drawable);
  if (!source || !source->pixels) return nullptr;
  if (width > INT_MAX / 4 || height > INT_MAX) return nullptr;
  XImage* image = NewImageRecord(width, height, format);
  if (!image) return nullptr;
  const uint64_t pixels = uint64_t(width) * uint64_t(height);
  image->data = static_cast<char*>(std::calloc(pixels == 0 ? 1 : pixels, 4));
  if (!image->data) {
    std::free(image);
    return nullptr;
  }
  if (width == 0 || height == 0) return image;
  CopyInside(*source, x, y, *image);
  return image;
}
