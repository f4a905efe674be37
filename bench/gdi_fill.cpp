// GDI fills against memset of the same bytes, measured in the same run:
// FillRect of 760 x 560 pixels, a filled 700 x 500 Ellipse against the fill
// floor of its bounding box, and the straight span fill itself. Each time is
// the best of twelve interleaved repetitions.
#include <utility>

#include "best_time_reporter.h"
#include "memory_floors.h"
#include "platform/win32.h"
#include "support/dib_canvas.h"

namespace {

constexpr int kFillWidth = 760, kFillHeight = 560;
constexpr int kEllipseWidth = 700, kEllipseHeight = 500;

HBRUSH Grey() { return CreateSolidBrush(RGB(0x5A, 0x5A, 0x5A)); }

void FillRectWindow(benchmark::State& state) {
  testing_support::DibCanvas target(kFillWidth, kFillHeight);
  HBRUSH brush = Grey();
  RECT rect{0, 0, kFillWidth, kFillHeight};
  for (auto _ : state) {
    FillRect(target.dc(), &rect, brush);
    benchmark::ClobberMemory();
  }
  DeleteObject(brush);
}

void FilledEllipse(benchmark::State& state) {
  testing_support::DibCanvas target(kEllipseWidth, kEllipseHeight);
  testing_support::Selected brush(target.dc(), Grey());
  for (auto _ : state) {
    Ellipse(target.dc(), 0, 0, kEllipseWidth, kEllipseHeight);
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (auto [name, function] : {std::pair{"MemsetWindow", &MemsetFloor<kFillWidth, kFillHeight>},
                                std::pair{"FillRect", &FillRectWindow},
                                std::pair{"MemsetEllipseBox", &MemsetFloor<kEllipseWidth, kEllipseHeight>},
                                std::pair{"Ellipse", &FilledEllipse}})
    benchmark::RegisterBenchmark(name, function)->Repetitions(12)->MinTime(0.1)->Unit(benchmark::kMicrosecond);
  InitializeInterleaved(&argc, argv);
  BestTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  bool met = reporter.PrintRatio("FillRect 760x560", "FillRect", "MemsetWindow", 1.5);
  met &= reporter.PrintRatio("Ellipse 700x500 filled", "Ellipse", "MemsetEllipseBox", 1.5);
  benchmark::Shutdown();
  return met ? 0 : 1;
}
