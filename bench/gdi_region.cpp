// Building a clip region from a mask the way the Xlib layer does, one
// one-row rectangle and one RGN_OR per run of set pixels in row order,
// against a plain scan of the same mask that only counts the runs. The
// region should cost a small constant per run; doubling the mask should
// double the time, not quadruple it.
#include <vector>

#include "best_time_reporter.h"
#include "platform/win32.h"

namespace {

constexpr int kWidth = 760;

// Every row alternates 3 set and 2 clear pixels, shifted per row so that
// no two rows are alike: 152 runs a row.
std::vector<uint32_t> Mask(int height) {
  std::vector<uint32_t> mask(size_t(kWidth) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < kWidth; ++x) mask[size_t(y) * kWidth + x] = (x + y) % 5 < 3;
  return mask;
}

template <class Run>
void ScanRuns(const std::vector<uint32_t>& mask, int height, Run&& run) {
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = mask.data() + size_t(y) * kWidth;
    for (int x = 0; x < kWidth;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      int start = x;
      while (x < kWidth && row[x]) ++x;
      run(start, y, x);
    }
  }
}

template <int Height>
void BuildRegion(benchmark::State& state) {
  std::vector<uint32_t> mask = Mask(Height);
  for (auto _ : state) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ScanRuns(mask, Height, [&](int left, int top, int right) {
      HRGN piece = CreateRectRgn(left, top, right, top + 1);
      CombineRgn(region, region, piece, RGN_OR);
      DeleteObject(piece);
    });
    DeleteObject(region);
  }
}

void CountRuns(benchmark::State& state) {
  std::vector<uint32_t> mask = Mask(560);
  for (auto _ : state) {
    int runs = 0;
    ScanRuns(mask, 560, [&](int, int, int) { ++runs; });
    benchmark::DoNotOptimize(runs);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterRepeated("CountRuns", CountRuns);
  RegisterRepeated("Region280", BuildRegion<280>);
  RegisterRepeated("Region560", BuildRegion<560>);
  benchmark::Initialize(&argc, argv);
  BestTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  bool met = reporter.PrintRatio("region of 85120 runs / 42560 runs", "Region560", "Region280", 2.5);
  // Times are in microseconds.
  std::printf("%-46s %5.0f ns a run (counting alone: %.1f ns)\n", "region of 85120 runs",
              reporter.Best("Region560") * 1000 / 85120, reporter.Best("CountRuns") * 1000 / 85120);
  benchmark::Shutdown();
  return met ? 0 : 1;
}
