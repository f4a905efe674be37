// ExtractMaskRuns' vector form: 32 coverage bytes per step. A byte is
// marked when it is 5 or more: flipped by 0x80 it compares, as a signed
// byte, at or above 0x85, so its signed minimum with 0x85 equals 0x85.
// Compiled for AVX2 alone; reached only after CpuSupportsAvx2() said yes.
#include <immintrin.h>

#include "toolkit/mask_runs.h"

namespace {

constexpr uint32_t kAllMarked = 0xFFFFFFFFu;

// The state of one row's walk: the start of the open run, or -1.
class RunWalk {
 public:
  RunWalk(int32_t rowIndex, std::vector<MaskRun>& runs) : row_(rowIndex), runs_(runs) {}

  void Mark(int32_t column, bool marked) {
    if (marked && open_ < 0) {
      open_ = column;
    } else if (!marked && open_ >= 0) {
      Close(column);
    }
  }

  void Close(int32_t column) {
    if (open_ < 0) return;
    runs_.push_back(MaskRun{row_, open_, column});
    open_ = -1;
  }

 private:
  int32_t row_;
  std::vector<MaskRun>& runs_;
  int32_t open_ = -1;
};

}  // namespace

void AppendMaskRunsAvx2(const uint8_t* row, int32_t rowIndex, int32_t width, std::vector<MaskRun>& runs) {
  const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i threshold = _mm256_set1_epi8(static_cast<char>(0x85));
  RunWalk walk(rowIndex, runs);
  int32_t i = 0;
  for (; i + 32 <= width; i += 32) {
    const __m256i bytes = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i)), flip);
    const __m256i marked = _mm256_cmpeq_epi8(_mm256_min_epi8(bytes, threshold), threshold);
    const uint32_t bits = static_cast<uint32_t>(_mm256_movemask_epi8(marked));
    if (bits == kAllMarked) {
      walk.Mark(i, true);
    } else if (bits == 0) {
      walk.Close(i);
    } else {
      for (int32_t k = 0; k < 32; ++k) walk.Mark(i + k, (bits >> k) & 1u);
    }
  }
  for (; i < width; ++i) walk.Mark(i, row[i] > 4);
  walk.Close(width);
}
