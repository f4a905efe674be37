// The Xlib drawing calls against the memory floors measured in the same run:
// XFillRectangle of 760 x 560 pixels through the whole drawing bracket
// against memset of the same bytes, and XCopyArea of 704 x 440, unclipped and
// through a two-rectangle clip list, against memcpy of the same rows. Each
// figure is the best of a few repetitions, so a stray slow repetition does
// not decide the ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "X11/Xlib.h"
#include "best_time_reporter.h"
#include "memory_floors.h"

namespace {

constexpr unsigned kFillWidth = 760;
constexpr unsigned kFillHeight = 560;
constexpr unsigned kCopyWidth = 704;
constexpr unsigned kCopyHeight = 440;
constexpr uint32_t kFillPixel = 0x005A5A5A;

void FillRectangle(benchmark::State& state) {
  Display* display = XOpenDisplay(nullptr);
  Pixmap pixmap = XCreatePixmap(display, 1, kFillWidth, kFillHeight, 32);
  GC gc = XCreateGC(display, pixmap, 0, nullptr);
  XSetForeground(display, gc, kFillPixel);
  for (auto _ : state) {
    XFillRectangle(display, pixmap, gc, 0, 0, kFillWidth, kFillHeight);
    benchmark::ClobberMemory();
  }
  XFreeGC(display, gc);
  XFreePixmap(display, pixmap);
}

// Rows of a wider bitmap, as a copy between two drawables reads them.
void MemcpyFloor(benchmark::State& state) {
  std::vector<uint32_t> source(size_t(kFillWidth) * kFillHeight, kFillPixel);
  std::vector<uint32_t> dest(size_t(kFillWidth) * kFillHeight);
  for (auto _ : state) {
    for (unsigned y = 0; y < kCopyHeight; ++y)
      std::memcpy(dest.data() + size_t(y) * kFillWidth, source.data() + size_t(y) * kFillWidth,
                  kCopyWidth * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
}

void CopyArea(benchmark::State& state) {
  Display* display = XOpenDisplay(nullptr);
  Pixmap source = XCreatePixmap(display, 1, kFillWidth, kFillHeight, 32);
  Pixmap dest = XCreatePixmap(display, 1, kFillWidth, kFillHeight, 32);
  GC gc = XCreateGC(display, dest, 0, nullptr);
  for (auto _ : state) {
    XCopyArea(display, source, dest, gc, 0, 0, kCopyWidth, kCopyHeight, 0, 0);
    benchmark::ClobberMemory();
  }
  XFreeGC(display, gc);
  XFreePixmap(display, dest);
  XFreePixmap(display, source);
}

// The same copy through a GC whose clip list holds two rectangles that split
// the area, as the clip region of BitBlt sees it.
void ClippedCopyArea(benchmark::State& state) {
  Display* display = XOpenDisplay(nullptr);
  Pixmap source = XCreatePixmap(display, 1, kFillWidth, kFillHeight, 32);
  Pixmap dest = XCreatePixmap(display, 1, kFillWidth, kFillHeight, 32);
  GC gc = XCreateGC(display, dest, 0, nullptr);
  XRectangle halves[] = {{0, 0, kCopyWidth / 2, kCopyHeight}, {kCopyWidth / 2 + 8, 0, kCopyWidth / 2 - 8, kCopyHeight}};
  XSetClipRectangles(display, gc, 0, 0, halves, 2, 0);
  for (auto _ : state) {
    XCopyArea(display, source, dest, gc, 0, 0, kCopyWidth, kCopyHeight, 0, 0);
    benchmark::ClobberMemory();
  }
  XFreeGC(display, gc);
  XFreePixmap(display, dest);
  XFreePixmap(display, source);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterRepeated("MemsetFloor", &MemsetFloor<kFillWidth, kFillHeight>);
  RegisterRepeated("FillRectangle", &FillRectangle);
  RegisterRepeated("MemcpyFloor", &MemcpyFloor);
  RegisterRepeated("CopyArea", &CopyArea);
  RegisterRepeated("ClippedCopyArea", &ClippedCopyArea);
  benchmark::Initialize(&argc, argv);
  BestTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  bool met = reporter.PrintRatio("XFillRectangle 760x560 through the bracket", "FillRectangle", "MemsetFloor", 1.6);
  met &= reporter.PrintRatio("XCopyArea 704x440 unclipped", "CopyArea", "MemcpyFloor", 1.3);
  met &= reporter.PrintRatio("XCopyArea 704x440 through two clip rectangles", "ClippedCopyArea", "MemcpyFloor", 1.5);
  benchmark::Shutdown();
  return met ? 0 : 1;
}
