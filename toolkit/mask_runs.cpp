// Mask runs: the pixels whose coverage byte is 5 or more, as horizontal
// runs, so that a mask is drawn with one rectangle per run.
#include "toolkit/mask_runs.h"

#include <cstdlib>

#include "toolkit/fill_span.h"

namespace {

constexpr uint8_t kMaskedAbove = 4;

// -1 undecided, 0 off, 1 on.
int vector_switch = -1;

}  // namespace

void AppendMaskRunsScalar(const uint8_t* row, int32_t rowIndex, int32_t width, std::vector<MaskRun>& runs) {
  int32_t i = 0;
  while (i < width) {
    if (row[i] <= kMaskedAbove) {
      ++i;
      continue;
    }
    int32_t j = i + 1;
    while (j < width && row[j] > kMaskedAbove) ++j;
    runs.push_back(MaskRun{rowIndex, i, j});
    i = j;
  }
}

bool MaskRunsUseVectors() {
  if (vector_switch < 0) vector_switch = DecideSimd(std::getenv("TAVRIN_SIMD"), CpuSupportsAvx2()) ? 1 : 0;
  return vector_switch == 1;
}

void ExtractMaskRunsUsing(bool vector, const uint8_t* coverage, int32_t width, int32_t height,
                          std::vector<MaskRun>& runs) {
  runs.clear();
  if (width <= 0 || height <= 0) return;
  for (int32_t row = 0; row < height; ++row) {
    const uint8_t* bytes = coverage + size_t(row) * size_t(width);
    if (vector) {
      AppendMaskRunsAvx2(bytes, row, width, runs);
    } else {
      AppendMaskRunsScalar(bytes, row, width, runs);
    }
  }
}

void ExtractMaskRuns(const uint8_t* coverage, int32_t width, int32_t height, std::vector<MaskRun>& runs) {
  ExtractMaskRunsUsing(MaskRunsUseVectors(), coverage, width, height, runs);
}
