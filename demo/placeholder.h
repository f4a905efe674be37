// The seeded placeholder gradient: red runs left to right, green top to
// bottom, blue along the diagonal, each channel offset by the seed.
#pragma once

#include <cstdint>

// Writes width x height RGB pixels (width, height >= 1) to `out`. A seed of 0
// counts as 1.
void FillPlaceholder(uint8_t* out, int32_t width, int32_t height, int32_t seed);

// The per-pixel rule FillPlaceholder is held to: three byte tables looked up
// for every pixel.
void FillPlaceholderPlain(uint8_t* out, int32_t width, int32_t height, int32_t seed);
