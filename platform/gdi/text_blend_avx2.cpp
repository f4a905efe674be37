// The AVX2 form of a glyph row: eight pixels at once, each channel in a
// 16-bit lane. x = t * c + d * (255 - c) is at most 255 * 255, so x + 128
// fits a lane and ((x + 128) * 257) >> 16 is x / 255 rounded: the plain
// rule's result exactly. Past the row's end pixels are rewritten unchanged where the room
// allows a whole group, and neither loaded nor stored where it does not.
#include <immintrin.h>

#include "platform/gdi/text_blend.h"

namespace gdi {
namespace {

// Eight blended pixels from eight coverage values in 32-bit lanes; lanes of
// coverage 0 keep the destination.
[[gnu::always_inline]] inline __m256i BlendEight(__m256i dest, __m256i coverage32, __m256i text16) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i spread_bytes = _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 0, 0, 0, 0, 4, 4,
                                                4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
  __m256i spread = _mm256_shuffle_epi8(coverage32, spread_bytes);
  __m256i keep = _mm256_cmpeq_epi32(coverage32, zero);
  const __m256i full = _mm256_set1_epi16(255), round = _mm256_set1_epi16(128), by257 = _mm256_set1_epi16(257);
  auto half = [&](__m256i c, __m256i d) {
    __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(text16, c), _mm256_mullo_epi16(d, _mm256_sub_epi16(full, c)));
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, round), by257);
  };
  __m256i low = half(_mm256_unpacklo_epi8(spread, zero), _mm256_unpacklo_epi8(dest, zero));
  __m256i high = half(_mm256_unpackhi_epi8(spread, zero), _mm256_unpackhi_epi8(dest, zero));
  __m256i blended = _mm256_and_si256(_mm256_packus_epi16(low, high), _mm256_set1_epi32(0x00FFFFFF));
  return _mm256_blendv_epi8(blended, dest, keep);
}

// Stores the first n (< 8) pixels by halves, quarters and one: a masked
// store is slow on some processors of this family.
[[gnu::always_inline]] inline void StoreFirst(uint32_t* out, int64_t n, __m256i pixels) {
  __m128i part = _mm256_castsi256_si128(pixels);
  if (n & 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), part);
    part = _mm256_extracti128_si256(pixels, 1);
    out += 4;
  }
  if (n & 2) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), part);
    part = _mm_srli_si128(part, 8);
    out += 2;
  }
  if (n & 1) *out = uint32_t(_mm_cvtsi128_si32(part));
}

}  // namespace

void BlendRowsAvx2(const GlyphRows& block, int64_t room, uint32_t text) {
  text &= 0x00FFFFFFu;
  const __m256i text16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(text)), _mm256_setzero_si256());
  // Every row has the same whole groups and the same last, partial group.
  const int64_t whole = block.count & ~int64_t(7), rest = block.count - whole;
  const __m256i inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(int(rest)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const bool rest_has_room = room - whole >= 8;
  for (int64_t r = 0; r < block.rows; ++r) {
    uint32_t* out = block.out + r * block.out_stride;
    const uint8_t* coverage = block.coverage + r * block.coverage_stride;
    for (int64_t i = 0; i < whole; i += 8) {
      __m256i coverage32 = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage + i)));
      __m256i* target = reinterpret_cast<__m256i*>(out + i);
      _mm256_storeu_si256(target, BlendEight(_mm256_loadu_si256(target), coverage32, text16));
    }
    if (rest == 0) continue;
    __m256i coverage32 = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage + whole)));
    coverage32 = _mm256_and_si256(coverage32, inside);
    uint32_t* last = out + whole;
    if (rest_has_room) {
      __m256i* target = reinterpret_cast<__m256i*>(last);
      _mm256_storeu_si256(target, BlendEight(_mm256_loadu_si256(target), coverage32, text16));
    } else {
      __m256i dest = _mm256_maskload_epi32(reinterpret_cast<const int*>(last), inside);
      StoreFirst(last, rest, BlendEight(dest, coverage32, text16));
    }
  }
}

}  // namespace gdi
