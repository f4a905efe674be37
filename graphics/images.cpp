// XCreateImage, XDestroyImage and single-pixel access. Images take no lock:
// they touch no display state.
#include "graphics/images.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace xgraphics {
namespace {

bool OneBitPerPixel(const XImage& image) { return image.bits_per_pixel == 1; }

// Missing data counts as outside, so one test covers both the null pointer and the bounds.
// Coordinates are 64-bit so that callers can pass sums of offsets without wrapping.
bool InsideImage(const XImage& image, int64_t x, int64_t y) {
  return image.data && x >= 0 && y >= 0 && x < image.width && y < image.height;
}

// Pixels are packed eight to a byte, lowest bit first: x = 10 lies in byte 1 of its row, at bit 2.
// The caller must have checked the bounds.
uint8_t* BitByte(const XImage& image, int64_t x, int64_t y) {
  return reinterpret_cast<uint8_t*>(image.data) + y * image.bytes_per_line + x / 8;
}

uint8_t* PixelWord(const XImage& image, int64_t x, int64_t y) {
  return reinterpret_cast<uint8_t*>(image.data) + y * image.bytes_per_line + x * 4;
}

}  // namespace

uint32_t ImageSourcePixel(const XImage& image, int64_t x, int64_t y) {
  if (!InsideImage(image, x, y)) return 0;
  if (OneBitPerPixel(image)) return (*BitByte(image, x, y) >> (x % 8)) & 1u;
  uint32_t word;
  // Copied bytewise because neither data nor the stride has to be a multiple of four.
  std::memcpy(&word, PixelWord(image, x, y), sizeof(word));
  return word & 0x00FFFFFFu;
}

// Frees the pixels along with the record, so data must come from the malloc family or be null.
int BuiltInDestroyImage(XImage* image) {
  if (!image) return 0;
  std::free(image->data);
  std::free(image);
  return 1;
}

uint32_t BuiltInGetPixel(XImage* image, int x, int y) {
  if (!image) return 0;
  return ImageSourcePixel(*image, x, y);
}

// A 1-bit image stores any non-zero pixel as 1. A 32-bit image keeps all four bytes, but reading
// drops the top one: 0xFF123456 comes back as 0x00123456.
int BuiltInPutPixel(XImage* image, int x, int y, uint32_t pixel) {
  if (!image || !InsideImage(*image, x, y)) return 0;
  if (OneBitPerPixel(*image)) {
    uint8_t* byte = BitByte(*image, x, y);
    const uint8_t bit = uint8_t(1u << (x % 8));
    *byte = pixel != 0 ? uint8_t(*byte | bit) : uint8_t(*byte & ~bit);
    return 1;
  }
  std::memcpy(PixelWord(*image, x, y), &pixel, sizeof(pixel));
  return 1;
}

}  // namespace xgraphics

using namespace xgraphics;

// Every pixel access trusts bytes_per_line, so a stride shorter than a row,
// a negative one, or one that makes the whole image larger than the record's
// int fields can count is refused rather than recorded.
extern "C" XImage* XCreateImage(Display*, Visual*, unsigned int depth, int format, int offset, char* data,
                                unsigned int width, unsigned int height, int bitmap_pad, int bytes_per_line) {
  const bool oneBit = depth == 0 || depth == 1;
  // One-bit rows round up to whole bytes: width 10 gives (10 + 7) / 8 = 2 bytes, against 40 at 32
  // bits per pixel.
  const int64_t rowBytes = oneBit ? (int64_t(width) + 7) / 8 : int64_t(width) * 4;
  const int64_t stride = bytes_per_line != 0 ? bytes_per_line : rowBytes;
  // The product comes last: by then height and stride are each known to lie between 0 and INT_MAX,
  // so it cannot overflow 64 bits.
  if (width > INT_MAX || height > INT_MAX || stride < rowBytes || stride > INT_MAX ||
      stride * int64_t(height) > INT_MAX)
    return nullptr;

  auto* image = static_cast<XImage*>(std::calloc(1, sizeof(XImage)));
  if (!image) return nullptr;
  image->width = int(width);
  image->height = int(height);
  image->xoffset = offset;
  image->format = format;
  // The buffer is not copied. It may be null, as when BuiltInSubImage attaches its own afterwards.
  image->data = data;
  image->depth = int(depth);
  image->bitmap_unit = 32;
  image->bitmap_pad = bitmap_pad == 0 ? 32 : bitmap_pad;
  // This field alone selects the layout in the pixel calls, so every depth above 1 takes four
  // bytes per pixel.
  image->bits_per_pixel = oneBit ? 1 : 32;
  image->bytes_per_line = int(stride);
  image->red_mask = 0x00FF0000u;
  image->green_mask = 0x0000FF00u;
  image->blue_mask = 0x000000FFu;
  SetImageFunctions(*image);
  return image;
}

extern "C" int XDestroyImage(XImage* image) {
  // A null image skips the table and reaches the built-in form, which returns 0.
  if (image && image->f.destroy_image) return image->f.destroy_image(image);
  return BuiltInDestroyImage(image);
}

extern "C" uint32_t XGetPixel(XImage* image, int x, int y) {
  if (image && image->f.get_pixel) return image->f.get_pixel(image, x, y);
  return BuiltInGetPixel(image, x, y);
}

extern "C" int XPutPixel(XImage* image, int x, int y, uint32_t pixel) {
  if (image && image->f.put_pixel) return image->f.put_pixel(image, x, y, pixel);
  return BuiltInPutPixel(image, x, y, pixel);
}
