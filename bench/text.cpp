// Text against the fill of the same area, in one run: a cached XDrawString
// of the demo's status line through the whole drawing bracket against a
// FillRect of the string's extent (width from XTextWidth, the font's ascent
// plus descent); for the record, the same call with an empty text (the
// drawing bracket alone), XTextWidth of the string and a cached
// AllocRgbPixel. Each figure is the best of a few repetitions.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "best_time_reporter.h"
#include "X11/Xlib.h"
#include "display/display.h"
#include "tavrin/colors.h"

namespace {

constexpr const char* kStatusLine = "photo-003.jpg  960x600  zoom 1.00x";
constexpr const char* kDemoFont = "-misc-fixed-medium-r-normal--13-*";
constexpr int kX = 20, kY = 500;

// The demo's window-sized pixmap, its GC and font.
struct Scene {
  Scene() {
    display = XOpenDisplay(nullptr);
    pixmap = XCreatePixmap(display, 1, 760, 560, 32);
    gc = XCreateGC(display, pixmap, 0, nullptr);
    font = XLoadQueryFont(display, kDemoFont);
    XSetFont(display, gc, font->fid);
    XSetForeground(display, gc, 0x00C9D1D9);
  }
  ~Scene() {
    XFreeFont(display, font);
    XFreeGC(display, gc);
    XFreePixmap(display, pixmap);
    XCloseDisplay(display);
  }
  int Length() const { return int(std::strlen(kStatusLine)); }

  Display* display;
  Pixmap pixmap;
  GC gc;
  XFontStruct* font;
};

void FillRectExtent(benchmark::State& state) {
  Scene scene;
  int width = XTextWidth(scene.font, kStatusLine, scene.Length());
  RECT extent{kX, kY - scene.font->ascent, kX + width, kY + scene.font->descent};
  HBRUSH brush = CreateSolidBrush(RGB(13, 17, 23));
  HDC dc = xdisplay::LookupDrawable(scene.pixmap)->dc;
  for (auto _ : state) {
    FillRect(dc, &extent, brush);
    benchmark::ClobberMemory();
  }
  DeleteObject(brush);
}

void DrawStatusLine(benchmark::State& state) {
  Scene scene;
  XDrawString(scene.display, scene.pixmap, scene.gc, kX, kY, kStatusLine, scene.Length());
  for (auto _ : state) {
    XDrawString(scene.display, scene.pixmap, scene.gc, kX, kY, kStatusLine, scene.Length());
    benchmark::ClobberMemory();
  }
}

// The drawing bracket and the call around an empty text: what every
// XDrawString costs before a glyph is drawn.
void DrawEmptyString(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    XDrawString(scene.display, scene.pixmap, scene.gc, kX, kY, "", 0);
    benchmark::ClobberMemory();
  }
}

void TextWidth(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) benchmark::DoNotOptimize(XTextWidth(scene.font, kStatusLine, scene.Length()));
}

void CachedAllocRgbPixel(benchmark::State& state) {
  Scene scene;
  AllocRgbPixel(scene.display, 0, 40, 46, 56);
  for (auto _ : state) benchmark::DoNotOptimize(AllocRgbPixel(scene.display, 0, 40, 46, 56));
}

}  // namespace

int main(int argc, char** argv) {
  for (auto [name, function] :
       {std::pair{"FillRectExtent", &FillRectExtent}, std::pair{"DrawStatusLine", &DrawStatusLine},
        std::pair{"DrawEmptyString", &DrawEmptyString}, std::pair{"TextWidth", &TextWidth}, std::pair{"CachedAllocRgbPixel", &CachedAllocRgbPixel}})
    benchmark::RegisterBenchmark(name, function)->Repetitions(12)->MinTime(0.1)->ReportAggregatesOnly(false)->Unit(
        benchmark::kNanosecond);
  InitializeInterleaved(&argc, argv);
  BestTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double ratio = reporter.Best("DrawStatusLine") / reporter.Best("FillRectExtent");
  bool met = ratio <= 3.0;
  std::printf("\nXDrawString \"%s\" (%zu characters)\n", kStatusLine, std::strlen(kStatusLine));
  std::printf("%-40s %5.2f x FillRect of its extent (goal <= 3.00) %s\n", "cached XDrawString", ratio,
              met ? "met" : "NOT MET");
  std::printf("%-40s %5.2f x FillRect of its extent (for the record)\n", "XDrawString of \"\" (the bracket)",
              reporter.Best("DrawEmptyString") / reporter.Best("FillRectExtent"));
  std::printf("%-40s %8.1f ns\n", "FillRect of the extent", reporter.Best("FillRectExtent"));
  std::printf("%-40s %8.1f ns\n", "cached XDrawString", reporter.Best("DrawStatusLine"));
  std::printf("%-40s %8.1f ns\n", "XTextWidth of the same string", reporter.Best("TextWidth"));
  std::printf("%-40s %8.1f ns\n", "cached AllocRgbPixel", reporter.Best("CachedAllocRgbPixel"));
  benchmark::Shutdown();
  return met ? 0 : 1;
}
