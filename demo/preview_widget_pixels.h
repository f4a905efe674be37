// The preview widget's picture work: nearest-neighbour resampling and the
// conversion of RGB bytes into the 32-bit pixels that XPutImage takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "demo/preview_image.h"

// The largest resampled picture, the bound LoadPreviewImage keeps as well.
inline constexpr int64_t kMaxResampledPixels = kMaxPreviewPixels;

// `image` stretched to width x height (both >= 1): target (x, y) takes the
// source pixel (x * image width / width, y * image height / height),
// truncated. The empty image when the result would pass kMaxResampledPixels.
RgbImage ResampleNearest(const RgbImage& image, int32_t width, int32_t height);

// out[i] = 0xFF000000 | red << 16 | green << 8 | blue of the i-th RGB triple,
// in the vector form while the toolkit's SimdEnabled switch is on, else in
// the scalar one.
void ConvertRgbToPixels(const uint8_t* rgb, size_t count, uint32_t* out);
// The two forms: eight triples per step with AVX2 (only when the processor
// and the system support it), and a word per triple.
void ConvertRgbToPixelsAvx2(const uint8_t* rgb, size_t count, uint32_t* out);
void ConvertRgbToPixelsScalar(const uint8_t* rgb, size_t count, uint32_t* out);
// One triple at a time: the rule the other forms are held to.
void ConvertRgbToPixelsPlain(const uint8_t* rgb, size_t count, uint32_t* out);

// A view of a placeholder: the part [left, right) x [top, bottom) of the
// placeholder of `seed` at width x height, its rows stretched to
// shownHeight. Its pixels follow from these numbers alone.
struct PlaceholderView {
  int32_t seed = 0, width = 0, height = 0, shownHeight = 0;
  int64_t left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const PlaceholderView&) const = default;
};

// The largest view the conversion buffer keeps whole, in pixels.
inline constexpr int64_t kMaxKeptViewPixels = int64_t(1) << 21;

// The calling thread's conversion buffer: created at first use, kept from
// paint to paint and freed when the thread ends. `last` is the placeholder
// view the last paint put, if it put one, and `holdsLast` whether `pixels`
// hold it whole, row after row.
struct ConversionBuffer {
  std::vector<uint32_t> pixels;
  std::optional<PlaceholderView> last;
  bool holdsLast = false;
};
ConversionBuffer& ThreadConversionBuffer();
