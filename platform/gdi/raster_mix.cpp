#include "platform/gdi/raster_mix.h"

#include <array>
#include <emmintrin.h>

#include "platform/gdi/gdi32.h"

namespace gdi {
namespace {

template <int Mode>
constexpr uint32_t Mix(uint32_t p, uint32_t d) {
  if constexpr (Mode == R2_BLACK) return 0;
  if constexpr (Mode == R2_NOTMERGEPEN) return ~(p | d);
  if constexpr (Mode == R2_MASKNOTPEN) return ~p & d;
  if constexpr (Mode == R2_NOTCOPYPEN) return ~p;
  if constexpr (Mode == R2_MASKPENNOT) return p & ~d;
  if constexpr (Mode == R2_NOT) return ~d;
  if constexpr (Mode == R2_XORPEN) return p ^ d;
  if constexpr (Mode == R2_NOTMASKPEN) return ~(p & d);
  if constexpr (Mode == R2_MASKPEN) return p & d;
  if constexpr (Mode == R2_NOTXORPEN) return ~(p ^ d);
  if constexpr (Mode == R2_NOP) return d;
  if constexpr (Mode == R2_MERGENOTPEN) return ~p | d;
  if constexpr (Mode == R2_COPYPEN) return p;
  if constexpr (Mode == R2_MERGEPENNOT) return p | ~d;
  if constexpr (Mode == R2_MERGEPEN) return p | d;
  if constexpr (Mode == R2_WHITE) return ~0u;
}

template <int Mode>
void MixSpan(uint32_t* out, size_t count, uint32_t pen) {
  for (size_t i = 0; i < count; ++i) out[i] = Mix<Mode>(pen, out[i]) & kColorBits;
}

// Modes whose result does not depend on the destination are plain fills.
template <int Mode>
void FillMixSpan(uint32_t* out, size_t count, uint32_t pen) {
  FillSpan32(out, count, Mix<Mode>(pen, 0) & kColorBits);
}

void NopSpan(uint32_t*, size_t, uint32_t) {}

template <int Mode>
constexpr SpanMixer ChooseMixer() {
  if constexpr (Mode == R2_NOP) return NopSpan;
  if constexpr (Mode == R2_BLACK || Mode == R2_NOTCOPYPEN || Mode == R2_COPYPEN || Mode == R2_WHITE)
    return FillMixSpan<Mode>;
  return MixSpan<Mode>;
}

template <size_t... I>
constexpr std::array<SpanMixer, 16> MakeMixers(std::index_sequence<I...>) {
  return {ChooseMixer<int(I) + 1>()...};
}

constexpr std::array<SpanMixer, 16> kMixers = MakeMixers(std::make_index_sequence<16>());
static_assert(kMixers.size() == R2_WHITE - R2_BLACK + 1);
static_assert(Mix<R2_MASKPENNOT>(0x00F0F0F0u, 0x00FF00FFu) == MixPixelPlain(R2_MASKPENNOT, 0x00F0F0F0u, 0x00FF00FFu));
static_assert((Mix<R2_NOT>(0, 0x00123456u) & kColorBits) == 0x00EDCBA9u);

}  // namespace

void FillSpan32Plain(uint32_t* out, size_t count, uint32_t value) {
  for (size_t i = 0; i < count; ++i) out[i] = value;
}

void FillSpan32(uint32_t* out, size_t count, uint32_t value) {
  static const auto fill = CpuSupportsAvx2() ? FillSpan32Avx2 : FillSpan32Sse2;
  fill(out, count, value);
}

void FillSpan32Sse2(uint32_t* out, size_t count, uint32_t value) {
  size_t i = 0;
  // Scalar words up to a 16-byte boundary, then aligned 64-byte stores.
  while (i < count && (reinterpret_cast<uintptr_t>(out + i) & 15u) != 0) out[i++] = value;
  __m128i word = _mm_set1_epi32(int(value));
  for (; i + 16 <= count; i += 16) {
    _mm_store_si128(reinterpret_cast<__m128i*>(out + i), word);
    _mm_store_si128(reinterpret_cast<__m128i*>(out + i + 4), word);
    _mm_store_si128(reinterpret_cast<__m128i*>(out + i + 8), word);
    _mm_store_si128(reinterpret_cast<__m128i*>(out + i + 12), word);
  }
  for (; i + 4 <= count; i += 4) _mm_store_si128(reinterpret_cast<__m128i*>(out + i), word);
  for (; i < count; ++i) out[i] = value;
}

SpanMixer MixerFor(int mode) { return IsRop2Mode(mode) ? kMixers[size_t(mode - 1)] : NopSpan; }

}  // namespace gdi
