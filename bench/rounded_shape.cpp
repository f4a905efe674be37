// The rasteriser on the demo's panel against its floors, in one run:
// the first (unprofiled) and the cached (profiled) rasterisation against
// memset of the pixel and coverage bytes, the per-pixel rule against the
// cached rasterisation, and FillSpan32 against memset of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "best_time_reporter.h"
#include "tavrin/rounded_shape.h"
#include "toolkit/demo_panel.h"
#include "toolkit/rounded_shape_rule.h"

namespace {

using shape_cases::DemoPanel;

constexpr size_t kBufferPixels = 784 * 584;

void FillFloor(benchmark::State& state) {
  ShapePixels pixels(kBufferPixels);
  std::vector<uint8_t> coverage(kBufferPixels);
  for (auto _ : state) {
    std::memset(pixels.data(), 0x2A, pixels.size() * sizeof(uint32_t));
    std::memset(coverage.data(), 0xFF, coverage.size());
    benchmark::DoNotOptimize(pixels.data());
    benchmark::DoNotOptimize(coverage.data());
    benchmark::ClobberMemory();
  }
}

void Cached(benchmark::State& state) {
  const RoundedShapeParams p = DemoPanel();
  std::vector<uint8_t> coverage;
  for (int warm = 0; warm < 2; ++warm) RasterizeRoundedShape(p, &coverage, nullptr, nullptr);
  for (auto _ : state) {
    std::vector<uint8_t> fresh;
    ShapePixels pixels = RasterizeRoundedShape(p, &fresh, nullptr, nullptr);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::DoNotOptimize(fresh.data());
  }
}

// Each iteration asks for a geometry never seen before (the opacity moves
// by a tiny step), so no profile exists: the cost of a first draw.
void First(benchmark::State& state) {
  RoundedShapeParams p = DemoPanel();
  for (auto _ : state) {
    p.shadowOpacity += 0x1p-40;
    std::vector<uint8_t> fresh;
    ShapePixels pixels = RasterizeRoundedShape(p, &fresh, nullptr, nullptr);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::DoNotOptimize(fresh.data());
  }
}

void PerPixelRule(benchmark::State& state) {
  const RoundedShapeParams p = DemoPanel();
  for (auto _ : state) {
    std::vector<uint8_t> fresh;
    ShapePixels pixels = RasterizeRoundedShapeReference(p, &fresh, nullptr, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
}

void FillSpan(benchmark::State& state) {
  std::vector<uint32_t> words(size_t(state.range(0)));
  for (auto _ : state) {
    FillSpan32(words.data(), words.size(), 0x002A2A2A);
    benchmark::DoNotOptimize(words.data());
    benchmark::ClobberMemory();
  }
}

void MemsetSpan(benchmark::State& state) {
  std::vector<uint32_t> words(size_t(state.range(0)));
  for (auto _ : state) {
    std::memset(words.data(), 0x2A, words.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(words.data());
    benchmark::ClobberMemory();
  }
}

// Twelve short repetitions each, interleaved, so that the floor and the
// rasterisations are measured under the same load and the best counts.
BENCHMARK(FillFloor)->Repetitions(12)->MinTime(0.1);
BENCHMARK(Cached)->Repetitions(12)->MinTime(0.1);
BENCHMARK(First)->Repetitions(12)->MinTime(0.1);
BENCHMARK(PerPixelRule)->Iterations(20);
BENCHMARK(FillSpan)->Arg(734)->Arg(int64_t(kBufferPixels));
BENCHMARK(MemsetSpan)->Arg(734)->Arg(int64_t(kBufferPixels));

void PrintRatio(const char* what, double numerator, double denominator, const char* goal) {
  if (denominator > 0) std::printf("%-44s %8.2f   (%s)\n", what, numerator / denominator, goal);
}

}  // namespace

int main(int argc, char** argv) {
  InitializeInterleaved(&argc, argv);
  BestTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double floor = reporter.Best("FillFloor");
  const double cached = reporter.Best("Cached");
  std::printf("\nDemo panel 736 x 536 (buffer 784 x 584 with coverage), SIMD %s\n", SimdEnabled() ? "on" : "off");
  PrintRatio("cached rasterisation / fill floor", cached, floor, "goal <= 3");
  PrintRatio("first rasterisation / fill floor", reporter.Best("First"), floor, "goal <= 6");
  PrintRatio("per-pixel rule / cached rasterisation", reporter.Time("PerPixelRule/iterations:20"), cached,
             "goal >= 20");
  PrintRatio("FillSpan32 / memset, 734 values", reporter.Time("FillSpan/734"), reporter.Time("MemsetSpan/734"),
             "for the record");
  const std::string whole = std::to_string(kBufferPixels).insert(0, 1, '/');
  PrintRatio("FillSpan32 / memset, whole buffer", reporter.Time("FillSpan" + whole),
             reporter.Time("MemsetSpan" + whole), "for the record");
  benchmark::Shutdown();
  return 0;
}
