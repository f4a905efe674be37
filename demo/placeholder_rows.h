// The placeholder's row loop, compiled once per instruction set: each file
// that includes it gets a copy of its own (internal linkage), so the AVX2
// build of the loop is only reached through its own entry point.
#pragma once

#include <cstddef>
#include <cstdint>

namespace {

// Row y = red lane | (green[y] & green mask) | blue lane from byte 3y on.
inline void OrPlaceholderRows(const uint8_t* __restrict red, const uint8_t* __restrict mask,
                              const uint8_t* blueLane, const uint8_t* green, uint8_t* out, size_t rowBytes,
                              int32_t height) {
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t g = green[y];
    const uint8_t* __restrict blue = blueLane + size_t(y) * 3;
    uint8_t* __restrict row = out + size_t(y) * rowBytes;
    for (size_t i = 0; i < rowBytes; ++i) row[i] = uint8_t(red[i] | (g & mask[i]) | blue[i]);
  }
}

// Placeholder words: out[i] = red[i] | green | blue[i].
inline void OrPlaceholderWords(const uint32_t* __restrict red, uint32_t green, const uint32_t* __restrict blue,
                               int32_t count, uint32_t* __restrict out) {
  for (int32_t i = 0; i < count; ++i) out[i] = red[i] | green | blue[i];
}

}  // namespace
