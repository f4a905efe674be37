// BitBlt SRCCOPY of 704 x 440 pixels between two 760 x 560 bitmaps against
// memcpy of the same rows, measured in the same run: unclipped, and through
// a destination clip region of two rectangles that split every row.
#include <cstring>
#include <vector>

#include "best_time_reporter.h"
#include "platform/win32.h"
#include "support/dib_canvas.h"

namespace {

constexpr int kWidth = 760, kHeight = 560;
constexpr int kCopyWidth = 704, kCopyHeight = 440;

void MemcpyRows(benchmark::State& state) {
  std::vector<uint32_t> source(size_t(kWidth) * kHeight, 0x333333), dest(size_t(kWidth) * kHeight);
  for (auto _ : state) {
    for (int y = 0; y < kCopyHeight; ++y)
      std::memcpy(dest.data() + size_t(y) * kWidth, source.data() + size_t(y) * kWidth, kCopyWidth * 4);
    benchmark::ClobberMemory();
  }
}

void Blit(benchmark::State& state, bool clipped) {
  testing_support::DibCanvas source(kWidth, kHeight), dest(kWidth, kHeight);
  source.Fill(0x33333333);
  dest.Fill(0x33333333);
  if (clipped) {
    HRGN left = CreateRectRgn(0, 0, kCopyWidth / 2, kCopyHeight);
    HRGN right = CreateRectRgn(kCopyWidth / 2 + 8, 0, kCopyWidth, kCopyHeight);
    CombineRgn(left, left, right, RGN_OR);
    SelectClipRgn(dest.dc(), left);
    DeleteObject(left);
    DeleteObject(right);
  }
  for (auto _ : state) {
    BitBlt(dest.dc(), 0, 0, kCopyWidth, kCopyHeight, source.dc(), 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
  }
}

void Unclipped(benchmark::State& state) { Blit(state, false); }
void TwoRectangleClip(benchmark::State& state) { Blit(state, true); }

}  // namespace

int main(int argc, char** argv) {
  RegisterRepeated("MemcpyRows", MemcpyRows);
  RegisterRepeated("BitBlt", Unclipped);
  RegisterRepeated("BitBltClipped", TwoRectangleClip);
  benchmark::Initialize(&argc, argv);
  BestTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  bool met = reporter.PrintRatio("BitBlt 704x440 unclipped", "BitBlt", "MemcpyRows", 1.3);
  met &= reporter.PrintRatio("BitBlt 704x440 through two clip rectangles", "BitBltClipped", "MemcpyRows", 1.5);
  benchmark::Shutdown();
  return met ? 0 : 1;
}
