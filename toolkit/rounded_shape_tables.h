// The small tables the rasteriser builds once per call: the shadow-only
// edges and the border ramp of the straight rows, and the colours of a
// profile's shadow alphas.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tavrin/rounded_shape.h"

// n values on the stack when n <= N, on the heap otherwise.
template <class T, size_t N>
class ScratchTable {
 public:
  explicit ScratchTable(size_t n) : data_(n <= N ? local_.data() : Grow(n)) {}
  ScratchTable(const ScratchTable&) = delete;
  ScratchTable& operator=(const ScratchTable&) = delete;
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  const T* data() const { return data_; }

 private:
  T* Grow(size_t n) {
    heap_.resize(n);
    return heap_.data();
  }
  std::array<T, N> local_;
  std::vector<T> heap_;
  T* data_;
};

struct StraightRowTables {
  StraightRowTables(const RoundedShapeParams& p, int64_t padding);
  // Columns [0, P) left of a straight edge and [W - P, W) right of it.
  ScratchTable<uint32_t, 128> leftColour;
  ScratchTable<uint32_t, 128> rightColour;
  ScratchTable<uint8_t, 128> leftMask;
  ScratchTable<uint8_t, 128> rightMask;
  // The border mix of the k-th pixel inside a straight edge.
  ScratchTable<double, 64> ramp;
};

// Entry j is the backdrop shadowed by alphas[j].
struct ShadowColourTable {
  explicit ShadowColourTable(const RoundedShapeParams& p, const std::vector<double>& alphas);
  ScratchTable<uint32_t, 256> colours;
};
