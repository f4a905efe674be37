// FillSpan32 in its scalar and 128-bit forms and the dispatch between the
// three forms. Pairs go through memcpy so that a 64-bit store of two 32-bit
// values stays well defined.
#include "toolkit/fill_span.h"

#include <emmintrin.h>

#include <cstring>

#include "tavrin/rounded_shape.h"

namespace {

constexpr size_t kVectorFloor = 16;

uint64_t PairOf(uint32_t value) { return uint64_t(value) << 32 | value; }

// Stores one value when dst is not yet 8-byte aligned; returns how many
// values it wrote (0 or 1, never more than n).
size_t AlignToEight(uint32_t* dst, size_t n, uint32_t value) {
  if (n == 0 || (reinterpret_cast<uintptr_t>(dst) & 7) == 0) return 0;
  *dst = value;
  return 1;
}

void FillPairsThenLast(uint32_t* dst, size_t n, uint32_t value) {
  const uint64_t pair = PairOf(value);
  size_t i = 0;
  for (; i + 2 <= n; i += 2) std::memcpy(dst + i, &pair, sizeof pair);
  if (i < n) dst[i] = value;
}

}  // namespace

void FillSpan32Plain(uint32_t* dst, size_t n, uint32_t value) {
  const size_t head = AlignToEight(dst, n, value);
  FillPairsThenLast(dst + head, n - head, value);
}

void FillSpan32Sse2(uint32_t* dst, size_t n, uint32_t value) {
  const size_t head = AlignToEight(dst, n, value);
  dst += head;
  n -= head;
  const __m128i lanes = _mm_set1_epi32(static_cast<int>(value));
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), lanes);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), lanes);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), lanes);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 12), lanes);
  }
  FillPairsThenLast(dst + i, n - i, value);
}

void FillSpan32Using(FillChoice choice, uint32_t* dst, size_t n, uint32_t value) {
  if (n < kVectorFloor) {
    FillSpan32Plain(dst, n, value);
    return;
  }
  const bool vector = choice == FillChoice::BySwitch ? SimdEnabled() : choice == FillChoice::Vector;
  if (vector) {
    FillSpan32Avx2(dst, n, value);
  } else {
    FillSpan32Sse2(dst, n, value);
  }
}

void FillSpan32(uint32_t* dst, size_t n, uint32_t value) { FillSpan32Using(FillChoice::BySwitch, dst, n, value); }
