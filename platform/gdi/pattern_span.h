// Writing a span from one row of a brush pattern. Span pixel i takes the
// row's word at (start + i) mod width, mixed into the destination by the
// binary raster operation `mode` (1..16). PatternRowPlain is the rule, one
// pixel at a time through the mode's span mixer; PatternRow copies whole
// runs of the row for R2_COPYPEN and mixes the others word by word with the
// mode's table, and must write the same words (the tests compare them on
// generated cases).
#pragma once

#include <cstddef>
#include <cstdint>

namespace gdi {

void PatternRowPlain(uint32_t* out, size_t count, const uint32_t* row, int32_t width, int32_t start, int mode);
void PatternRow(uint32_t* out, size_t count, const uint32_t* row, int32_t width, int32_t start, int mode);

}  // namespace gdi
