// Coordinate sums of the drawing calls are 32-bit, as the Xlib interface
// defines them; they wrap instead of overflowing, so that far-out arguments
// give far-out (and then clipped) shapes rather than undefined behaviour.
#pragma once

#include <cstdint>

namespace xgraphics {

constexpr int32_t Sum32(int64_t a, int64_t b, int64_t c = 0) {
  return int32_t(uint32_t(a) + uint32_t(b) + uint32_t(c));
}

}  // namespace xgraphics
