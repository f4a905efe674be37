// The AVX2 form of glyph rows, eight pixels at once from the glyph's
// weights. Text and destination bytes, each less 128 so that they fit signed
// bytes, are interleaved and multiplied by the weight pairs in one
// vpmaddubsw: (t - 128) * c + (d - 128) * (255 - c), which lies within a
// signed 16-bit lane. Adding 128 * 255 + 128 gives x + 128 for the plain
// rule's x = t * c + d * (255 - c), and ((x + 128) * 257) >> 16 is x / 255
// rounded: the plain rule's result exactly. The top byte's pair turns the
// text's top byte (0, less 128) into 0, or keeps the destination's.
#include <immintrin.h>

#include "platform/gdi/text_blend.h"

namespace gdi {

namespace {

struct Constants {
  __m256i bias = _mm256_set1_epi8(char(0x80));
  __m256i text_bytes;
  // 32768 as a 16-bit word: the lanes are read without a sign.
  __m256i offset = _mm256_set1_epi16(static_cast<short>(128 * 255 + 128));
  __m256i by257 = _mm256_set1_epi16(257);
};

[[gnu::always_inline]] inline void BlendGroup(__m256i* out, const uint8_t* weights, const Constants& k) {
  __m256i dest = _mm256_xor_si256(_mm256_loadu_si256(out), k.bias);
  __m256i low = _mm256_maddubs_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights)),
                                     _mm256_unpacklo_epi8(k.text_bytes, dest));
  __m256i high = _mm256_maddubs_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 32)),
                                      _mm256_unpackhi_epi8(k.text_bytes, dest));
  low = _mm256_mulhi_epu16(_mm256_add_epi16(low, k.offset), k.by257);
  high = _mm256_mulhi_epu16(_mm256_add_epi16(high, k.offset), k.by257);
  _mm256_storeu_si256(out, _mm256_packus_epi16(low, high));
}

}  // namespace

void BlendWeightedAvx2(uint32_t* base, const ptrdiff_t start, const ptrdiff_t stride, const WeightedRows* blocks,
                       size_t count, uint32_t text) {
  Constants k;
  k.text_bytes = _mm256_set1_epi32(int((text & 0x00FFFFFFu) ^ 0x80808080u));
  for (const WeightedRows* block = blocks; block != blocks + count; ++block) {
    // Copies, so that the stores below cannot be taken to change them.
    const uint8_t* weights = block->weights;
    const int64_t groups = block->groups, rows = block->rows;
    uint32_t* row = base + (start + block->offset);
    if (groups == 1) {
      // A glyph no wider than a group, as most are: one group a row.
      for (int64_t r = 0; r < rows; ++r, row += stride, weights += kWeightGroupBytes)
        BlendGroup(reinterpret_cast<__m256i*>(row), weights, k);
      continue;
    }
    for (int64_t r = 0; r < rows; ++r, row += stride)
      for (int64_t g = 0; g < groups; ++g, weights += kWeightGroupBytes)
        BlendGroup(reinterpret_cast<__m256i*>(row) + g, weights, k);
  }
}

}  // namespace gdi
