// The anti-aliased rounded-shape rasteriser: one rounded rectangle with a
// vertical gradient fill, an inward border fade and a soft drop shadow,
// pre-composited over a known backdrop into client memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "tavrin/rgb.h"

struct RoundedShapeParams {
  int32_t shapeWidth = 0;
  int32_t shapeHeight = 0;
  int32_t cornerRadius = 0;
  int32_t borderWidth = 0;
  int32_t shadowOffset = 0;
  int32_t shadowBlur = 0;
  double shadowOpacity = 0.0;
  Rgb fillTop;
  Rgb fillBottom;
  Rgb borderRgb;
  Rgb backdrop;
};

// What one pixel of the shape is made of, before any colour is applied.
struct ShapeSample {
  double coverage = 0.0;     // 0..1
  double shadowAlpha = 0.0;  // 0..shadowOpacity
  double borderMix = -1.0;   // 0..1, or -1 where no border applies
  int32_t shadowIndex = -1;  // into a profile's shadow-alpha table, -1 when none
};

// An allocator whose vectors grow without clearing their new elements, for
// buffers whose every element is written right after.
template <class T>
struct UncleanAllocator : std::allocator<T> {
  using value_type = T;
  UncleanAllocator() = default;
  template <class U>
  UncleanAllocator(const UncleanAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

// The rasteriser's pixel buffer: 0x00RRGGBB values, row-major, no padding.
using ShapePixels = std::vector<uint32_t, UncleanAllocator<uint32_t>>;

// Renders the shape into a buffer of (shapeWidth + 2P) x (shapeHeight + 2P)
// pixels 0x00RRGGBB, P being the shadow margin. When coverage is given it is
// resized to the same count and receives each pixel's combined opacity of
// shape and shadow (0..255). width and height, when given, receive the
// buffer's size. A buffer too large for memory raises std::length_error or
// std::bad_alloc with nothing cached.
ShapePixels RasterizeRoundedShape(const RoundedShapeParams& params, std::vector<uint8_t>* coverage,
                                  int32_t* width, int32_t* height);

// The same into a buffer the caller keeps for the next shape: pixels is
// resized to the buffer's size, reusing its memory when it holds enough.
void RasterizeRoundedShapeInto(const RoundedShapeParams& params, ShapePixels& pixels, std::vector<uint8_t>* coverage,
                               int32_t* width, int32_t* height);

// The sample of the pixel at shape coordinates (x, y); shadowIndex is -1.
ShapeSample SampleRoundedShape(const RoundedShapeParams& params, int32_t x, int32_t y);

// Per channel lround((b - a) * t + a).
Rgb MixRgb(Rgb a, Rgb b, double t);

// Writes n copies of value from dst on; identical memory whichever of its
// scalar, 128-bit or 256-bit forms runs.
void FillSpan32(uint32_t* dst, size_t n, uint32_t value);

// The process-wide vector switch: off when TAVRIN_SIMD is exactly "0" or
// "off", otherwise on when the processor and the operating system support
// AVX2. Decided on first use, then kept.
bool SimdEnabled();
