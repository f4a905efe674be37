// The RGB-to-pixel conversion eight pixels at a time: each 128-bit lane
// shuffles four RGB triples into four 0xFFRRGGBB words.
#include <immintrin.h>

#include "demo/preview_widget_pixels.h"

void ConvertRgbToPixelsAvx2(const uint8_t* rgb, size_t count, uint32_t* out) {
  // Per lane: pixel k takes blue, green, red from bytes 3k + 2, 3k + 1, 3k;
  // its top byte is cleared by the shuffle and set by the OR.
  const __m256i order = _mm256_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1,  //
                                         2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
  size_t i = 0;
  // The load for pixels i + 4 .. i + 7 reads 16 bytes from byte 3i + 12, so
  // four bytes past the eighth triple must still be inside the input.
  for (; 3 * i + 28 <= 3 * count; i += 8) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + 3 * i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + 3 * i + 12));
    const __m256i triples = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    const __m256i words = _mm256_or_si256(_mm256_shuffle_epi8(triples, order), alpha);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), words);
  }
  ConvertRgbToPixelsPlain(rgb + 3 * i, count - i, out + i);
}
