// The anti-aliased panel path on the demo's panel, in one run: a cached
// DrawRoundedShape (hash lookup plus masked copy) against an unclipped
// XCopyArea of the same 784 x 584 buffer, and the first draw against the
// same copy, beside the cost of the new pixmap that a first draw fills and
// of fresh memory of its size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "best_time_reporter.h"
#include "X11/Xlib.h"
#include "X11/Xutil.h"
#include "tavrin/panel_aa.h"

namespace {

constexpr int kPanelWidth = 736;
constexpr int kPanelHeight = 536;
constexpr int kBufferWidth = 784;
constexpr int kBufferHeight = 584;
constexpr int kCanvasWidth = 800;
constexpr int kCanvasHeight = 600;

const Rgb kTop{44, 52, 64};
const Rgb kBottom{36, 42, 51};
const Rgb kBorder{90, 100, 120};

struct Canvas {
  Canvas() {
    display = XOpenDisplay(nullptr);
    target = XCreatePixmap(display, RootWindow(display, 0), kCanvasWidth, kCanvasHeight, 32);
    source = XCreatePixmap(display, RootWindow(display, 0), kBufferWidth, kBufferHeight, 32);
    gc = XCreateGC(display, target, 0, nullptr);
  }
  ~Canvas() { XCloseDisplay(display); }
  Display* display;
  Pixmap target;
  Pixmap source;
  GC gc;
};

bool DrawDemoPanel(Canvas& c, const Rgb& top) {
  return DrawRoundedShape(c.display, c.target, c.gc, 32, 24, 32 + kPanelWidth, 24 + kPanelHeight, 10, &top, &kBottom,
                          &kBorder, 1.0, nullptr);
}

void UnclippedCopy(benchmark::State& state) {
  Canvas c;
  for (auto _ : state) {
    XCopyArea(c.display, c.source, c.target, c.gc, 0, 0, kBufferWidth, kBufferHeight, 8, 0);
  }
}

void CachedDraw(benchmark::State& state) {
  Canvas c;
  DrawDemoPanel(c, kTop);
  for (auto _ : state) benchmark::DoNotOptimize(DrawDemoPanel(c, kTop));
}

// A new fill colour each time: every draw renders, uploads and masks anew.
void FirstDraw(benchmark::State& state) {
  Canvas c;
  int serial = 0;
  for (auto _ : state) {
    ++serial;
    benchmark::DoNotOptimize(DrawDemoPanel(c, Rgb{serial % 256, serial / 256 % 256, 7}));
  }
}

// What a first draw cannot do without: a new pixmap of the buffer's size
// filled from client memory, kept like a cached shape's. Its pages are
// fresh, and on some machines mapping them costs far more than the copy.
void NewFilledPixmap(benchmark::State& state) {
  Canvas c;
  std::vector<uint32_t> pixels(size_t(kBufferWidth) * kBufferHeight, 0x002C3440);
  XImage* image = XCreateImage(c.display, DefaultVisual(c.display, 0), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(pixels.data()), kBufferWidth, kBufferHeight, 32, 0);
  for (auto _ : state) {
    const Pixmap kept = XCreatePixmap(c.display, c.target, kBufferWidth, kBufferHeight, 24);
    XPutImage(c.display, kept, c.gc, image, 0, 0, 0, 0, kBufferWidth, kBufferHeight);
  }
  image->data = nullptr;
  XDestroyImage(image);
}

// What the machine charges for the new pixmap's memory alone: a fresh
// allocation of the buffer's size, written once and kept.
void FreshMemory(benchmark::State& state) {
  std::vector<std::unique_ptr<uint32_t[]>> kept;
  const size_t words = size_t(kBufferWidth) * kBufferHeight;
  for (auto _ : state) {
    kept.emplace_back(new uint32_t[words]);
    std::fill_n(kept.back().get(), words, 0x002C3440u);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(UnclippedCopy);
BENCHMARK(CachedDraw);
BENCHMARK(FirstDraw)->Iterations(40);
BENCHMARK(NewFilledPixmap)->Iterations(40);
BENCHMARK(FreshMemory)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  BestTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double copy = reporter.Time("UnclippedCopy");
  bool met = copy > 0;
  if (met) {
    std::printf("\nDemo panel 736 x 536 (buffer 784 x 584)\n");
    const double cached = reporter.Time("CachedDraw") / copy, first = reporter.Time("FirstDraw/iterations:40") / copy;
    met = cached <= 3 && first <= 5;
    std::printf("%-46s %5.2f x %-14s (goal <= %.2f) %s\n", "cached DrawRoundedShape", cached, "unclipped copy", 3.0,
                cached <= 3 ? "met" : "NOT MET");
    std::printf("%-46s %5.2f x %-14s (goal <= %.2f) %s\n", "first DrawRoundedShape", first, "unclipped copy", 5.0,
                first <= 5 ? "met" : "NOT MET");
    std::printf("%-46s %5.2f x %-14s (for the record)\n", "new pixmap filled by XPutImage",
                reporter.Time("NewFilledPixmap/iterations:40") / copy, "unclipped copy");
    std::printf("%-46s %5.2f x %-14s (for the record)\n", "fresh memory of its size, written once",
                reporter.Time("FreshMemory/iterations:40") / copy, "unclipped copy");
  }
  benchmark::Shutdown();
  return met ? 0 : 1;
}
