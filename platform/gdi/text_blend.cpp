// Glyph rows blended into the surface: the plain rule, the packed word form
// and the weights of the AVX2 form.
#include "platform/gdi/text_blend.h"

namespace gdi {
namespace {

// Where pixel i of a group sits among the group's weights. The AVX2 form
// interleaves the destination with the text colour by 128-bit lane halves,
// so one register holds pixels 0, 1, 4 and 5 and the other 2, 3, 6 and 7.
constexpr size_t WeightSlot(int64_t i) {
  constexpr size_t kSlots[kWeightGroupPixels] = {0, 1, 4, 5, 2, 3, 6, 7};
  return kSlots[i] * 8;
}

void PutWeights(uint8_t coverage, uint8_t* pixel) {
  for (int channel = 0; channel < 3; ++channel) {
    pixel[2 * channel] = coverage;
    pixel[2 * channel + 1] = uint8_t(255 - coverage);
  }
  pixel[6] = coverage != 0 ? 255 : 0;  // against a text top byte of 0
  pixel[7] = coverage != 0 ? 0 : 255;
}

}  // namespace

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

std::vector<uint8_t> BlendWeights(const uint8_t* coverage, int64_t width, int64_t rows) {
  const int64_t groups = WeightGroups(width);
  std::vector<uint8_t> weights(size_t(groups * rows) * kWeightGroupBytes);
  for (int64_t r = 0; r < rows; ++r)
    for (int64_t g = 0; g < groups; ++g) {
      uint8_t* group = weights.data() + size_t(r * groups + g) * kWeightGroupBytes;
      for (int64_t i = 0; i < kWeightGroupPixels; ++i) {
        int64_t x = g * kWeightGroupPixels + i;
        PutWeights(x < width ? coverage[r * width + x] : 0, group + WeightSlot(i));
      }
    }
  return weights;
}

}  // namespace gdi
