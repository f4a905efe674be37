#include "demo/preview_widget_pixels.h"

#include <cstring>

#include "tavrin/rounded_shape.h"

RgbImage ResampleNearest(const RgbImage& image, int32_t width, int32_t height) {
  if (width < 1 || height < 1 || image.width < 1 || image.height < 1) return {};
  if (int64_t(width) * height > kMaxResampledPixels) return {};
  RgbImage out;
  out.width = width;
  out.height = height;
  out.pixels.resize(size_t(width) * size_t(height) * 3);
  std::vector<size_t> columns(static_cast<size_t>(width));
  for (int64_t x = 0; x < width; ++x) columns[x] = size_t(x * image.width / width) * 3;
  uint8_t* target = out.pixels.data();
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t* row = image.pixels.data() + size_t(y * image.height / height) * size_t(image.width) * 3;
    for (size_t column : columns) {
      std::memcpy(target, row + column, 3);
      target += 3;
    }
  }
  return out;
}

void ConvertRgbToPixelsPlain(const uint8_t* rgb, size_t count, uint32_t* out) {
  for (size_t i = 0; i < count; ++i, rgb += 3)
    out[i] = 0xFF000000u | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]);
}

// A little-endian load of the four bytes at a triple holds red, green, blue
// and the next triple's red from the low byte up; reversing the bytes and
// shifting out the stray one leaves red << 16 | green << 8 | blue. The last
// triple has no fourth byte after it and takes the plain rule.
void ConvertRgbToPixelsScalar(const uint8_t* rgb, size_t count, uint32_t* out) {
  if (count == 0) return;
  const size_t wide = count - 1;
  for (size_t i = 0; i < wide; ++i) {
    uint32_t word;
    std::memcpy(&word, rgb + 3 * i, sizeof(word));
    out[i] = 0xFF000000u | __builtin_bswap32(word) >> 8;
  }
  ConvertRgbToPixelsPlain(rgb + 3 * wide, 1, out + wide);
}

void ConvertRgbToPixels(const uint8_t* rgb, size_t count, uint32_t* out) {
  if (SimdEnabled()) {
    ConvertRgbToPixelsAvx2(rgb, count, out);
  } else {
    ConvertRgbToPixelsScalar(rgb, count, out);
  }
}

ConversionBuffer& ThreadConversionBuffer() {
  thread_local ConversionBuffer buffer;
  return buffer;
}
