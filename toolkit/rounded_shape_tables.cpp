// Building the rasteriser's per-call tables. Each value equals what the
// per-pixel rule gives the pixel it stands for: left of a straight edge the
// shadow distance is exactly P - i - 0.5, inside it the border mix exactly
// (bw - k - 0.5) / bw, since all of these are small multiples of 0.5.
#include "toolkit/rounded_shape_tables.h"

#include <emmintrin.h>

#include <algorithm>

#include "toolkit/rounded_shape_rule.h"

namespace {

size_t CountOf(int64_t n) { return n > 0 ? size_t(n) : 0; }

void BuildEdges(const RoundedShapeParams& p, int64_t padding, StraightRowTables& t) {
  for (int64_t i = 0; i < padding; ++i) {
    const double s = p.shadowOpacity > 0 ? ShadowAlpha(p, double(padding - i) - 0.5) : 0.0;
    const uint32_t colour = PackRgb(ShadowedBackdrop(p.backdrop, s));
    const uint8_t mask = CoverageByte(0.0, s);
    const size_t mirror = size_t(padding - 1 - i);
    t.leftColour[size_t(i)] = colour;
    t.rightColour[mirror] = colour;
    t.leftMask[size_t(i)] = mask;
    t.rightMask[mirror] = mask;
  }
}

double RampAt(int32_t bw, int32_t k) { return std::clamp((double(bw) - double(k) - 0.5) / bw, 0.0, 1.0); }

// Four values per step in two 128-bit vectors; the operations are the
// scalar formula's, so the values are the same.
void BuildRamp(int32_t bw, StraightRowTables& t) {
  const __m128d width = _mm_set1_pd(bw);
  const __m128d half = _mm_set1_pd(0.5);
  const __m128d zero = _mm_setzero_pd();
  const __m128d one = _mm_set1_pd(1.0);
  int32_t k = 0;
  for (; k + 4 <= bw; k += 4) {
    for (int32_t pair = 0; pair < 4; pair += 2) {
      const __m128d ks = _mm_set_pd(double(k + pair + 1), double(k + pair));
      const __m128d v = _mm_div_pd(_mm_sub_pd(_mm_sub_pd(width, ks), half), width);
      _mm_storeu_pd(&t.ramp[size_t(k + pair)], _mm_min_pd(_mm_max_pd(v, zero), one));
    }
  }
  for (; k < bw; ++k) t.ramp[size_t(k)] = RampAt(bw, k);
}

}  // namespace

StraightRowTables::StraightRowTables(const RoundedShapeParams& p, int64_t padding)
    : leftColour(CountOf(padding)),
      rightColour(CountOf(padding)),
      leftMask(CountOf(padding)),
      rightMask(CountOf(padding)),
      ramp(CountOf(p.borderWidth)) {
  BuildEdges(p, padding, *this);
  BuildRamp(p.borderWidth, *this);
}

ShadowColourTable::ShadowColourTable(const RoundedShapeParams& p, const std::vector<double>& alphas)
    : colours(alphas.size()) {
  for (size_t j = 0; j < alphas.size(); ++j) colours[j] = PackRgb(ShadowedBackdrop(p.backdrop, alphas[j]));
}
