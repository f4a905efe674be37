// Building a clip region from a mask the way the Xlib layer does, one
// one-row rectangle and one RGN_OR per run of set pixels in row order,
// against a plain scan of the same mask that only counts the runs. The
// region should cost a small constant per run; doubling the mask should
// double the time, not quadruple it. And the same unions with the rows
// listed from the bottom up, against row order, at 10,000 and 100,000
// rectangles: the order should not change the cost.
#include <algorithm>
#include <string>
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

// The first `count` runs of the mask, in row order or with the rows listed
// from the bottom up (each row still from the left).
std::vector<RECT> Runs(size_t count, bool reverse_rows) {
  const int height = int((count + 151) / 152);
  std::vector<uint32_t> mask = Mask(height);
  std::vector<RECT> runs;
  ScanRuns(mask, height, [&](int left, int top, int right) {
    if (runs.size() < count) runs.push_back(RECT{left, top, right, top + 1});
  });
  if (reverse_rows)
    std::stable_sort(runs.begin(), runs.end(), [](const RECT& a, const RECT& b) { return a.top > b.top; });
  return runs;
}

// One RGN_OR per rectangle, then a read of the region, which has it whole.
template <size_t Count, bool ReverseRows>
void UniteRectangles(benchmark::State& state) {
  const std::vector<RECT> runs = Runs(Count, ReverseRows);
  for (auto _ : state) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : runs) {
      HRGN piece = CreateRectRgn(r.left, r.top, r.right, r.bottom);
      CombineRgn(region, region, piece, RGN_OR);
      DeleteObject(piece);
    }
    benchmark::DoNotOptimize(GetRegionData(region, 0, nullptr));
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
  RegisterRepeated("RowOrder10000", UniteRectangles<10000, false>);
  RegisterRepeated("ReverseRowOrder10000", UniteRectangles<10000, true>);
  RegisterRepeated("RowOrder100000", UniteRectangles<100000, false>);
  RegisterRepeated("ReverseRowOrder100000", UniteRectangles<100000, true>);
  InitializeInterleaved(&argc, argv);
  BestTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  bool met = reporter.PrintRatio("region of 85120 runs / 42560 runs", "Region560", "Region280", 2.5);
  // Times are in microseconds.
  std::printf("%-46s %5.0f ns a run (counting alone: %.1f ns)\n", "region of 85120 runs",
              reporter.Best("Region560") * 1000 / 85120, reporter.Best("CountRuns") * 1000 / 85120);
  for (const char* count : {"10000", "100000"}) {
    std::printf("%s rectangles:\n", count);
    met &= reporter.PrintRatioNamed("region from rectangles in reverse row order",
                                    (std::string("ReverseRowOrder") + count).c_str(),
                                    (std::string("RowOrder") + count).c_str(), "region from rectangles in row order",
                                    1.5);
  }
  benchmark::Shutdown();
  return met ? 0 : 1;
}
