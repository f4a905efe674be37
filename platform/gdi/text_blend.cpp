// Glyph rows blended into the surface. The vector form works on four pixels
// at once in 16-bit lanes, where t * c + d * (255 - c) + 128 and the rounding
// step that divides it by 255 both stay below 65536, so it is exact.
#include "platform/gdi/text_blend.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gdi {

void BlendRowPlain(uint32_t* out, const uint8_t* coverage, int64_t count, uint32_t text) {
  for (int64_t i = 0; i < count; ++i)
    if (coverage[i] != 0) out[i] = BlendCoveragePlain(out[i], text & 0x00FFFFFFu, coverage[i]);
}

#if defined(__SSE2__)
namespace {

// Four blended pixels; lanes of zero coverage keep the destination.
__m128i BlendFour(__m128i dest, uint32_t coverage4, __m128i text16) {
  const __m128i zero = _mm_setzero_si128();
  __m128i spread = _mm_cvtsi32_si128(int(coverage4));
  spread = _mm_unpacklo_epi8(spread, spread);
  spread = _mm_unpacklo_epi16(spread, spread);  // each pixel's coverage in its four bytes
  __m128i keep = _mm_cmpeq_epi32(spread, zero);
  const __m128i full = _mm_set1_epi16(255), round = _mm_set1_epi16(128);
  __m128i halves[2];
  for (int half = 0; half < 2; ++half) {
    __m128i c = half ? _mm_unpackhi_epi8(spread, zero) : _mm_unpacklo_epi8(spread, zero);
    __m128i d = half ? _mm_unpackhi_epi8(dest, zero) : _mm_unpacklo_epi8(dest, zero);
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(text16, c), _mm_mullo_epi16(d, _mm_sub_epi16(full, c)));
    x = _mm_add_epi16(x, round);
    halves[half] = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
  }
  __m128i blended = _mm_and_si128(_mm_packus_epi16(halves[0], halves[1]), _mm_set1_epi32(0x00FFFFFF));
  return _mm_or_si128(_mm_and_si128(keep, dest), _mm_andnot_si128(keep, blended));
}

}  // namespace

void BlendRow(uint32_t* out, const uint8_t* coverage, int64_t count, int64_t room, uint32_t text) {
  text &= 0x00FFFFFFu;
  const __m128i text16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(text)), _mm_setzero_si128());
  const __m128i solid = _mm_set1_epi32(int(text));
  int64_t i = 0;
  for (; i < count && i + 4 <= room; i += 4) {
    uint32_t coverage4;
    std::memcpy(&coverage4, coverage + i, 4);
    if (coverage4 == 0) continue;
    __m128i* target = reinterpret_cast<__m128i*>(out + i);
    if (coverage4 == 0xFFFFFFFFu)
      _mm_storeu_si128(target, solid);
    else
      _mm_storeu_si128(target, BlendFour(_mm_loadu_si128(target), coverage4, text16));
  }
  for (; i < count; ++i)
    if (coverage[i] != 0) out[i] = BlendCoverage(out[i], text, coverage[i]);
}
#else
void BlendRow(uint32_t* out, const uint8_t* coverage, int64_t count, int64_t, uint32_t text) {
  BlendRowPlain(out, coverage, count, text);
}
#endif

}  // namespace gdi
