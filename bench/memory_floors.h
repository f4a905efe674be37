// The floor the fills are measured against in the same run: memset of the
// bytes of a Width x Height picture of 32-bit pixels.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

template <int Width, int Height>
void MemsetFloor(benchmark::State& state) {
  std::vector<uint32_t> pixels(static_cast<size_t>(Width) * Height);
  for (auto _ : state) {
    std::memset(pixels.data(), 0x5A, pixels.size() * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
}
