// The seeded placeholder gradient: red runs left to right, green top to
// bottom, blue along the diagonal, each channel offset by the seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Writes width x height RGB pixels (width, height >= 1) to `out`. A seed of 0
// counts as 1.
void FillPlaceholder(uint8_t* out, int32_t width, int32_t height, int32_t seed);

// The three channel tables that FillPlaceholder reads: pixel (x, y) is
// (red[x], green[y], blue[x + y]).
struct PlaceholderChannels {
  std::vector<uint8_t> red, green, blue;
};
PlaceholderChannels PlaceholderTables(int32_t width, int32_t height, int32_t seed);

// The per-pixel rule FillPlaceholder is held to: three byte tables looked up
// for every pixel.
void FillPlaceholderPlain(uint8_t* out, int32_t width, int32_t height, int32_t seed);

// The row loop of FillPlaceholder built for AVX2; only to be called while
// SimdEnabled() is true.
void OrPlaceholderRowsAvx2(const uint8_t* red, const uint8_t* mask, const uint8_t* blueLane, const uint8_t* green,
                           uint8_t* out, size_t rowBytes, int32_t height);

// A row of placeholder words, red[i] | green | blue[i] (the tables of
// PreviewPicture), built for AVX2; only to be called while SimdEnabled() is
// true.
void OrPlaceholderWordsAvx2(const uint32_t* red, uint32_t green, const uint32_t* blue, int32_t count, uint32_t* out);
