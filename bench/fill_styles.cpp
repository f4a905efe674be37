// Patterned fills against the solid fill and memset of the same bytes:
// XFillRectangle of 760 x 560 pixels with an 8 x 8 tile, an opaque and a
// transparent 8 x 8 stipple, each through the whole drawing bracket and the
// pattern brush it makes. The pattern's rows are copied in runs of at
// least 64 words; a transparent stipple costs two passes of mixing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "X11/Xlib.h"
#include "best_time_reporter.h"
#include "memory_floors.h"

namespace {

constexpr unsigned kWidth = 760;
constexpr unsigned kHeight = 560;

void Fill(benchmark::State& state, int style) {
  Display* display = XOpenDisplay(nullptr);
  Pixmap target = XCreatePixmap(display, 1, kWidth, kHeight, 24);
  const char checker[] = {0x55, char(0xAA), 0x55, char(0xAA), 0x55, char(0xAA), 0x55, char(0xAA)};
  Pixmap stipple = XCreateBitmapFromData(display, 1, checker, 8, 8);
  Pixmap tile = XCreatePixmapFromBitmapData(display, 1, const_cast<char*>(checker), 8, 8, 0x00FF8000, 0x00800080, 24);
  GC gc = XCreateGC(display, target, 0, nullptr);
  XSetForeground(display, gc, 0x005A5A5A);
  XSetFillStyle(display, gc, style);
  XSetTile(display, gc, tile);
  XSetStipple(display, gc, stipple);
  for (auto _ : state) {
    XFillRectangle(display, target, gc, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  XFreeGC(display, gc);
  XFreePixmap(display, tile);
  XFreePixmap(display, stipple);
  XFreePixmap(display, target);
  XCloseDisplay(display);
}

void Solid(benchmark::State& state) { Fill(state, FillSolid); }
void Tiled(benchmark::State& state) { Fill(state, FillTiled); }
void OpaqueStippled(benchmark::State& state) { Fill(state, FillOpaqueStippled); }
void Stippled(benchmark::State& state) { Fill(state, FillStippled); }

}  // namespace

int main(int argc, char** argv) {
  RegisterRepeated("MemsetFloor", &MemsetFloor<kWidth, kHeight>);
  RegisterRepeated("Solid", &Solid);
  RegisterRepeated("Tiled", &Tiled);
  RegisterRepeated("OpaqueStippled", &OpaqueStippled);
  RegisterRepeated("Stippled", &Stippled);
  InitializeInterleaved(&argc, argv);
  BestTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  bool met = reporter.PrintRatio("XFillRectangle 760x560 solid", "Solid", "MemsetFloor", 1.6);
  met &= reporter.PrintRatio("XFillRectangle 760x560 tiled 8x8", "Tiled", "MemsetFloor", 3);
  met &= reporter.PrintRatio("XFillRectangle 760x560 opaque stipple 8x8", "OpaqueStippled", "MemsetFloor", 3);
  // Two passes, each reading and writing every pixel.
  met &= reporter.PrintRatio("XFillRectangle 760x560 stipple 8x8", "Stippled", "MemsetFloor", 10);
  benchmark::Shutdown();
  return met ? 0 : 1;
}
