// Glyph rows blended into the surface: the plain rule, the packed word form
// and the choice between it and the AVX2 form.
#include "platform/gdi/text_blend.h"

namespace gdi {

void BlendRowsPlain(const GlyphRows& block, uint32_t text) {
  text &= 0x00FFFFFFu;
  for (int64_t r = 0; r < block.rows; ++r) {
    uint32_t* out = block.out + r * block.out_stride;
    const uint8_t* coverage = block.coverage + r * block.coverage_stride;
    for (int64_t i = 0; i < block.count; ++i)
      if (coverage[i] != 0) out[i] = BlendCoveragePlain(out[i], text, coverage[i]);
  }
}

void BlendRowsPacked(const GlyphRows& block, uint32_t text) {
  text &= 0x00FFFFFFu;
  for (int64_t r = 0; r < block.rows; ++r) {
    uint32_t* out = block.out + r * block.out_stride;
    const uint8_t* coverage = block.coverage + r * block.coverage_stride;
    for (int64_t i = 0; i < block.count; ++i) {
      uint32_t c = coverage[i];
      if (c == 255)
        out[i] = text;
      else if (c != 0)
        out[i] = BlendCoverage(out[i], text, c);
    }
  }
}

bool CpuHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

void BlendRows(const GlyphRows& block, int64_t room, uint32_t text) {
  static const bool vector = CpuHasAvx2();
  if (vector)
    BlendRowsAvx2(block, room, text);
  else
    BlendRowsPacked(block, text);
}

}  // namespace gdi
