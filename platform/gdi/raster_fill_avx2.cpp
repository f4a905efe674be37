// The straight fill with 32-byte stores, for processors that have AVX2;
// FillSpan32 picks it at run time. The unaligned head and tail are each one
// overlapping store rather than a loop of single words.
#include <immintrin.h>

#include "platform/gdi/raster_mix.h"

namespace gdi {

void FillSpan32Avx2(uint32_t* out, size_t count, uint32_t value) {
  if (count < 8) {
    for (size_t i = 0; i < count; ++i) out[i] = value;
    return;
  }
  __m256i word = _mm256_set1_epi32(int(value));
  uint32_t* end = out + count;
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), word);
  uint32_t* p = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(out) + 32) & ~uintptr_t{31});
  for (; p + 32 <= end; p += 32) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(p), word);
    _mm256_store_si256(reinterpret_cast<__m256i*>(p + 8), word);
    _mm256_store_si256(reinterpret_cast<__m256i*>(p + 16), word);
    _mm256_store_si256(reinterpret_cast<__m256i*>(p + 24), word);
  }
  for (; p + 8 <= end; p += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(p), word);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 8), word);
}

}  // namespace gdi
