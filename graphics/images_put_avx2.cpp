// The row copy of a 32-bit image put, eight words per step.
#include <immintrin.h>

#include "graphics/images.h"

namespace xgraphics {

void CopyWordsWithoutTopByteAvx2(uint32_t* out, const uint8_t* source, size_t count) {
  const __m256i low24 = _mm256_set1_epi32(0x00FFFFFF);
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i words = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 4 * i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_and_si256(words, low24));
  }
  CopyWordsWithoutTopByteScalar(out + i, source + 4 * i, count - i);
}

}  // namespace xgraphics
