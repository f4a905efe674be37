// FillSpan32's 256-bit form. Compiled for AVX2 alone; reached only after
// CpuSupportsAvx2() said yes.
#include <immintrin.h>

#include "toolkit/fill_span.h"

void FillSpan32Avx2(uint32_t* dst, size_t n, uint32_t value) {
  const __m256i lanes = _mm256_set1_epi32(static_cast<int>(value));
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), lanes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), lanes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 16), lanes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 24), lanes);
  }
  for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), lanes);
  for (; i < n; ++i) dst[i] = value;
}
