// Blending glyph coverage in the text colour. The plain rule is the exact
// per-channel rounding below, applied pixel by pixel along a glyph row; the
// packed word form and the AVX2 weighted form must give the same words for
// every input (the tests compare them on generated rows). A pixel of
// coverage 0 is left untouched; every other pixel written gets a top byte
// of 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/cpu_features.h"

namespace gdi {

// round((text * coverage + dest * (255 - coverage)) / 255) per channel; the
// top byte of the result is 0.
constexpr uint32_t BlendCoveragePlain(uint32_t dest, uint32_t text, uint32_t coverage) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t t = (text >> shift) & 0xFF, d = (dest >> shift) & 0xFF;
    out |= ((t * coverage + d * (255 - coverage) + 127) / 255) << shift;
  }
  return out;
}
static_assert(BlendCoveragePlain(0xFF000000u, 0x00ABCDEFu, 255) == 0x00ABCDEFu);
static_assert(BlendCoveragePlain(0x00123456u, 0x00ABCDEFu, 1) == 0x00133557u);

// x / 255 rounded, for x up to 255 * 255 in each 16-bit lane.
constexpr uint32_t DivideLanesBy255(uint32_t lanes) {
  lanes += 0x00800080u;
  return ((lanes + ((lanes >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// The plain rule with red and blue in one multiply.
constexpr uint32_t BlendCoverage(uint32_t dest, uint32_t text, uint32_t coverage) {
  uint32_t inverse = 255 - coverage;
  uint32_t red_blue = (text & 0x00FF00FFu) * coverage + (dest & 0x00FF00FFu) * inverse;
  uint32_t green = ((text >> 8) & 0xFFu) * coverage + ((dest >> 8) & 0xFFu) * inverse;
  return DivideLanesBy255(red_blue) | (DivideLanesBy255(green) << 8);
}
static_assert(BlendCoverage(0x00123456u, 0x00ABCDEFu, 77) == BlendCoveragePlain(0x00123456u, 0x00ABCDEFu, 77));

// A block of glyph rows: row r of the block is out + r * out_stride (in
// pixels) and coverage + r * coverage_stride; in each row, pixel i < count
// takes the text colour at its coverage.
struct GlyphRows {
  uint32_t* out;
  ptrdiff_t out_stride;
  const uint8_t* coverage;
  ptrdiff_t coverage_stride;
  int64_t rows;
  int64_t count;
};

void BlendRowsPlain(const GlyphRows& block, uint32_t text);
// The same with the packed word form: fully covered pixels are stored, the
// others blended one word at a time.
void BlendRowsPacked(const GlyphRows& block, uint32_t text);

// Blend weights: a glyph's coverage laid out for the AVX2 form, built once
// per glyph. Each row is cut into groups of eight pixels, kWeightGroupBytes
// each; a pixel's eight bytes are the byte pairs (c, 255 - c) of its three
// colour channels and a pair for the top byte that gives 0 where c is not 0
// and keeps the destination where it is. The pixels past the row's width
// keep the destination whole.
constexpr int64_t kWeightGroupPixels = 8;
constexpr size_t kWeightGroupBytes = 64;
constexpr int64_t WeightGroups(int64_t width) { return (width + kWeightGroupPixels - 1) / kWeightGroupPixels; }
std::vector<uint8_t> BlendWeights(const uint8_t* coverage, int64_t width, int64_t rows);

// Whole glyph rows through their weights, all on one surface: row r of a
// block starts `start + offset + r * stride` pixels from `base`, and its
// weights are groups groups on from the row before. Every group's eight
// pixels are written, those past the glyph's width unchanged, so the
// destination must have room for groups * 8 pixels in each row. The blocks
// are blended in order, so that where glyphs overlap the later one is on
// top. Only to be called when CpuSupportsAvx2() is true.
struct WeightedRows {
  ptrdiff_t offset;
  const uint8_t* weights;
  int64_t groups;
  int64_t rows;
};
void BlendWeightedAvx2(uint32_t* base, ptrdiff_t start, ptrdiff_t stride, const WeightedRows* blocks, size_t count,
                       uint32_t text);

}  // namespace gdi
