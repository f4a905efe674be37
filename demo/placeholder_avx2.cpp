// The placeholder's rows in 256-bit registers.
#include "demo/placeholder.h"
#include "demo/placeholder_rows.h"

// Both entry points pass their arguments unchanged to the header's inline loops, whose __restrict
// pointers require that the output not overlap the red and blue input.
void OrPlaceholderRowsAvx2(const uint8_t* red, const uint8_t* mask, const uint8_t* blueLane, const uint8_t* green,
                           uint8_t* out, size_t rowBytes, int32_t height) {
  OrPlaceholderRows(red, mask, blueLane, green, out, rowBytes, height);
}

void OrPlaceholderWordsAvx2(const uint32_t* red, uint32_t green, const uint32_t* blue, int32_t count, uint32_t* out) {
  OrPlaceholderWords(red, green, blue, count, out);
}
