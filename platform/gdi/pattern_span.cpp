#include "platform/gdi/pattern_span.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi32.h"
#include "platform/gdi/raster_mix.h"

namespace gdi {
namespace {

// The mode's table (mode - 1) holds the result bit for each (pattern,
// destination) pair, bit (p << 1 | d); as masks the four pairs select the
// bits that come out set.
struct WordMix {
  uint32_t both, pattern_only, destination_only, neither;
  explicit WordMix(int mode) {
    uint32_t table = uint32_t(mode - 1);
    both = 0u - (table >> 3 & 1u);
    pattern_only = 0u - (table >> 2 & 1u);
    destination_only = 0u - (table >> 1 & 1u);
    neither = 0u - (table & 1u);
  }
  uint32_t operator()(uint32_t p, uint32_t d) const {
    return ((p & d & both) | (p & ~d & pattern_only) | (~p & d & destination_only) | (~p & ~d & neither)) &
           kColorBits;
  }
};

// The pattern row is the brush's own memory, never the bitmap's.
template <class Mix>
void MixRun(uint32_t* __restrict out, const uint32_t* __restrict from, size_t count, Mix mix) {
  for (size_t i = 0; i < count; ++i) out[i] = mix(from[i], out[i]);
}

// The operations of a transparent stipple's passes in one instruction each;
// every other mode through its table.
void MixRun(uint32_t* out, const uint32_t* from, size_t count, int mode, const WordMix& table) {
  switch (mode) {
    case R2_MASKPEN: MixRun(out, from, count, [](uint32_t p, uint32_t d) { return p & d & kColorBits; }); break;
    case R2_MERGEPEN: MixRun(out, from, count, [](uint32_t p, uint32_t d) { return (p | d) & kColorBits; }); break;
    case R2_XORPEN: MixRun(out, from, count, [](uint32_t p, uint32_t d) { return (p ^ d) & kColorBits; }); break;
    default: MixRun(out, from, count, table); break;
  }
}

}  // namespace

void PatternRowPlain(uint32_t* out, size_t count, const uint32_t* row, int32_t width, int32_t start, int mode) {
  SpanMixer mix = MixerFor(mode);
  for (size_t i = 0; i < count; ++i) mix(out + i, 1, row[(size_t(start) + i) % size_t(width)]);
}

void PatternRow(uint32_t* out, size_t count, const uint32_t* row, int32_t width, int32_t start, int mode) {
  if (mode == R2_NOP) return;
  const WordMix mix(mode);
  size_t column = size_t(start);
  while (count > 0) {
    size_t run = std::min(count, size_t(width) - column);
    if (mode == R2_COPYPEN) {
      std::memcpy(out, row + column, run * sizeof(uint32_t));
    } else {
      MixRun(out, row + column, run, mode, mix);
    }
    out += run;
    count -= run;
    column = 0;
  }
}

}  // namespace gdi
