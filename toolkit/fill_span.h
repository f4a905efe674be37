// The three forms of FillSpan32 and the vector switch behind them, open to
// the rasteriser and to tests that compare the forms.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/cpu_features.h"

// Plain stores: one value to reach 8-byte alignment, pairs as 64-bit words,
// then a last single value.
void FillSpan32Plain(uint32_t* dst, size_t n, uint32_t value);

// 128-bit stores, 16 values per iteration after aligning dst to 8 bytes,
// then pairs, then a last single value.
void FillSpan32Sse2(uint32_t* dst, size_t n, uint32_t value);

// 256-bit stores, 32 values per iteration, then 8 at a time, then single
// values. Only to be called when CpuSupportsAvx2() is true.
void FillSpan32Avx2(uint32_t* dst, size_t n, uint32_t value);


// The vector rule without a memo: a TAVRIN_SIMD of exactly "0" or "off"
// (or any value when the processor lacks AVX2) means no vectors.
bool DecideSimd(const char* tavrinSimd, bool cpuSupportsAvx2);

// How a span fill chooses its form: by the SimdEnabled switch, or forced.
enum class FillChoice { BySwitch, Vector, Scalar };

// FillSpan32 with the choice made by the caller; below 16 values the plain
// form runs whatever the choice.
void FillSpan32Using(FillChoice choice, uint32_t* dst, size_t n, uint32_t value);
