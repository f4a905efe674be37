// An image's f table, XInitImage for records a program filled itself, and
// the whole-image calls XSubImage and XAddPixel.
#include <cstdint>
#include <cstdlib>

#include "X11/Xutil.h"
#include "graphics/images.h"

namespace {

// A copy of the rectangle at (x, y), with 0 where it reaches beyond the
// source, in a new image of the source's depth and format.
XImage* BuiltInSubImage(XImage* image, int x, int y, unsigned int width, unsigned int height) {
  if (!image) return nullptr;
  XImage* sub = XCreateImage(nullptr, nullptr, unsigned(image->depth), image->format, 0, nullptr, width, height,
                             image->bitmap_pad, 0);
  if (!sub) return nullptr;
  const size_t bytes = size_t(sub->bytes_per_line) * size_t(sub->height);
  sub->data = static_cast<char*>(std::calloc(bytes == 0 ? 1 : bytes, 1));
  if (!sub->data) {
    XDestroyImage(sub);
    return nullptr;
  }
  for (int row = 0; row < sub->height; ++row)
    for (int column = 0; column < sub->width; ++column) {
      const int64_t sx = int64_t(x) + column, sy = int64_t(y) + row;
      if (sx < 0 || sy < 0 || sx >= image->width || sy >= image->height) continue;
      XPutPixel(sub, column, row, XGetPixel(image, int(sx), int(sy)));
    }
  return sub;
}

int BuiltInAddPixel(XImage* image, int32_t value) {
  if (!image || !image->data) return 0;
  for (int row = 0; row < image->height; ++row)
    for (int column = 0; column < image->width; ++column)
      XPutPixel(image, column, row, XGetPixel(image, column, row) + uint32_t(value));
  return 1;
}

// The pixel calls read 1-bit images least significant bit first and every
// other image as little-endian 32-bit words; a record laid out otherwise
// would be misread or overrun, so XInitImage refuses it.
bool LayoutReadable(const XImage& image) {
  if (image.width < 0 || image.height < 0 || image.bytes_per_line < 0) return false;
  if (image.depth < 1 || image.depth > 32) return false;
  if (image.format < XYBitmap || image.format > ZPixmap) return false;
  if (image.bits_per_pixel == 1) return image.bitmap_bit_order == LSBFirst;
  return image.bits_per_pixel == 32 && image.byte_order == LSBFirst;
}

int64_t RowBytes(const XImage& image) {
  return image.bits_per_pixel == 1 ? (int64_t(image.width) + 7) / 8 : int64_t(image.width) * 4;
}

}  // namespace

namespace xgraphics {

void SetImageFunctions(XImage& image) {
  image.f.create_image = XCreateImage;
  image.f.destroy_image = BuiltInDestroyImage;
  image.f.get_pixel = BuiltInGetPixel;
  image.f.put_pixel = BuiltInPutPixel;
  image.f.sub_image = BuiltInSubImage;
  image.f.add_pixel = BuiltInAddPixel;
}

}  // namespace xgraphics

// A bytes_per_line of 0 is worked out from the width, as XCreateImage does;
// a given one must hold a whole row.
extern "C" Status XInitImage(XImage* image) {
  if (!image || !LayoutReadable(*image)) return 0;
  const int64_t rowBytes = RowBytes(*image);
  if (image->bytes_per_line == 0) {
    if (rowBytes > INT32_MAX) return 0;
    image->bytes_per_line = int(rowBytes);
  } else if (image->bytes_per_line < rowBytes) {
    return 0;
  }
  xgraphics::SetImageFunctions(*image);
  return 1;
}

extern "C" XImage* XSubImage(XImage* image, int x, int y, unsigned int width, unsigned int height) {
  if (image && image->f.sub_image) return image->f.sub_image(image, x, y, width, height);
  return BuiltInSubImage(image, x, y, width, height);
}

extern "C" int XAddPixel(XImage* image, int32_t value) {
  if (image && image->f.add_pixel) return image->f.add_pixel(image, value);
  return BuiltInAddPixel(image, value);
}
