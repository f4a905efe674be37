#include "demo/placeholder.h"

#include <cstddef>
#include <vector>

#include "demo/placeholder_rows.h"
#include "tavrin/rounded_shape.h"

namespace {

// Every table entry keeps only its low 8 bits, so the seed terms are taken
// modulo 2^32, which leaves those bits as they are.

// A channel ramp: out[k] = offset + k * 255 / denominator for every k.
using Ramp = void (*)(std::vector<uint8_t>& out, uint32_t offset, int64_t denominator);

// The rule as it reads: one division an entry.
void DividedRamp(std::vector<uint8_t>& out, uint32_t offset, int64_t denominator) {
  for (size_t k = 0; k < out.size(); ++k) out[k] = uint8_t(offset + uint32_t(int64_t(k) * 255 / denominator));
}

// The same ramp with the quotient carried from one k to the next.
void CarriedRamp(std::vector<uint8_t>& out, uint32_t offset, int64_t denominator) {
  const int64_t step = 255 / denominator, carry = 255 % denominator;
  int64_t quotient = 0, remainder = 0;
  for (uint8_t& value : out) {
    value = uint8_t(offset + uint32_t(quotient));
    quotient += step;
    remainder += carry;
    if (remainder >= denominator) {
      remainder -= denominator;
      ++quotient;
    }
  }
}

PlaceholderChannels BuildTables(int32_t width, int32_t height, int32_t seed, Ramp ramp) {
  uint32_t s = seed == 0 ? 1u : uint32_t(seed);
  int64_t diagonal = int64_t(width) + height;
  PlaceholderChannels tables;
  tables.red.resize(size_t(width));
  tables.green.resize(size_t(height));
  tables.blue.resize(size_t(diagonal - 1));
  ramp(tables.red, s * 37u, width);
  ramp(tables.green, s * 91u, height);
  ramp(tables.blue, s * 53u, diagonal);
  return tables;
}

}  // namespace

PlaceholderChannels PlaceholderTables(int32_t width, int32_t height, int32_t seed) {
  return BuildTables(width, height, seed, CarriedRamp);
}

void FillPlaceholderPlain(uint8_t* out, int32_t width, int32_t height, int32_t seed) {
  PlaceholderChannels t = BuildTables(width, height, seed, DividedRamp);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      *out++ = t.red[x];
      *out++ = t.green[y];
      *out++ = t.blue[size_t(x) + size_t(y)];
    }
  }
}

// Row y is the bytewise OR of three streams with disjoint byte lanes: the red
// bytes at 3x, the row's green byte at 3x + 1, and a blue stream with B[k] at
// 3k + 2 read from offset 3y, which puts B[x + y] under column x. Plain loads,
// ANDs and ORs, so the compiler turns a row into whole-register work, in
// 256-bit registers while the toolkit's SimdEnabled switch is on.
void FillPlaceholder(uint8_t* out, int32_t width, int32_t height, int32_t seed) {
  PlaceholderChannels t = PlaceholderTables(width, height, seed);
  const size_t rowBytes = size_t(width) * 3;
  std::vector<uint8_t> redLane(rowBytes, 0), greenMask(rowBytes, 0);
  std::vector<uint8_t> blueLane((size_t(width) + size_t(height)) * 3, 0);
  for (size_t x = 0; x < size_t(width); ++x) {
    redLane[3 * x] = t.red[x];
    greenMask[3 * x + 1] = 0xFF;
  }
  for (size_t k = 0; k < t.blue.size(); ++k) blueLane[3 * k + 2] = t.blue[k];

  if (SimdEnabled()) {
    OrPlaceholderRowsAvx2(redLane.data(), greenMask.data(), blueLane.data(), t.green.data(), out, rowBytes, height);
  } else {
    OrPlaceholderRows(redLane.data(), greenMask.data(), blueLane.data(), t.green.data(), out, rowBytes, height);
  }
}
