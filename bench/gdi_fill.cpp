// GDI fills against memset of the same bytes, measured in the same run:
// FillRect of 760 x 560 pixels, a filled 700 x 500 Ellipse against the fill
// floor of its bounding box, and the straight span fill itself.
#include <cstring>
#include <vector>

#include "best_time_reporter.h"
#include "platform/win32.h"

namespace {

constexpr int kFillWidth = 760, kFillHeight = 560;
constexpr int kEllipseWidth = 700, kEllipseHeight = 500;

struct Target {
  Target(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
    brush = CreateSolidBrush(RGB(0x5A, 0x5A, 0x5A));
  }
  ~Target() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    DeleteObject(brush);
  }
  HBITMAP bitmap;
  HDC dc;
  HGDIOBJ old;
  HBRUSH brush;
};

template <int Width, int Height>
void MemsetFloor(benchmark::State& state) {
  std::vector<uint32_t> pixels(static_cast<size_t>(Width) * Height);
  for (auto _ : state) {
    std::memset(pixels.data(), 0x5A, pixels.size() * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
}

void FillRectWindow(benchmark::State& state) {
  Target target(kFillWidth, kFillHeight);
  RECT rect{0, 0, kFillWidth, kFillHeight};
  for (auto _ : state) {
    FillRect(target.dc, &rect, target.brush);
    benchmark::ClobberMemory();
  }
}

void FilledEllipse(benchmark::State& state) {
  Target target(kEllipseWidth, kEllipseHeight);
  SelectObject(target.dc, target.brush);
  for (auto _ : state) {
    Ellipse(target.dc, 0, 0, kEllipseWidth, kEllipseHeight);
    benchmark::ClobberMemory();
  }
  SelectObject(target.dc, GetStockObject(WHITE_BRUSH));
}

}  // namespace

int main(int argc, char** argv) {
  RegisterRepeated("MemsetWindow", MemsetFloor<kFillWidth, kFillHeight>);
  RegisterRepeated("FillRect", FillRectWindow);
  RegisterRepeated("MemsetEllipseBox", MemsetFloor<kEllipseWidth, kEllipseHeight>);
  RegisterRepeated("Ellipse", FilledEllipse);
  benchmark::Initialize(&argc, argv);
  BestTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  bool met = reporter.PrintRatio("FillRect 760x560", "FillRect", "MemsetWindow", 1.5);
  met &= reporter.PrintRatio("Ellipse 700x500 filled, its bounding box", "Ellipse", "MemsetEllipseBox", 1.5);
  benchmark::Shutdown();
  return met ? 0 : 1;
}
