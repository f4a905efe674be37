// The sixteen binary raster operations on 0x00RRGGBB words. Each mode mixes
// the pen word P with the destination word D bit by bit; the results keep
// the low 24 bits and write the top byte 0 (R2_NOP writes nothing). MixPixelPlain is the rule itself
// (bit (P << 1 | D) of mode - 1); the span mixers are its fast forms and
// must give the same words (the tests compare them on generated cases).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/cpu_features.h"

namespace gdi {

constexpr uint32_t kColorBits = 0x00FFFFFFu;

constexpr bool IsRop2Mode(int mode) { return mode >= 1 && mode <= 16; }

constexpr uint32_t MixPixelPlain(int mode, uint32_t pen, uint32_t dest) {
  uint32_t out = 0;
  for (int bit = 0; bit < 24; ++bit) {
    uint32_t index = ((pen >> bit) & 1u) << 1 | ((dest >> bit) & 1u);
    out |= ((uint32_t(mode - 1) >> index) & 1u) << bit;
  }
  return out;
}

// Writes count words of one value: the straight fill behind R2_COPYPEN,
// FillRect and the solid spans of every shape. It runs the widest of the
// forms below that the processor has; each must write exactly what the
// plain loop writes.
void FillSpan32(uint32_t* out, size_t count, uint32_t value);
void FillSpan32Plain(uint32_t* out, size_t count, uint32_t value);
void FillSpan32Sse2(uint32_t* out, size_t count, uint32_t value);
void FillSpan32Avx2(uint32_t* out, size_t count, uint32_t value);

using SpanMixer = void (*)(uint32_t* out, size_t count, uint32_t pen);

// The mixer of a mode in 1..16.
SpanMixer MixerFor(int mode);

}  // namespace gdi
