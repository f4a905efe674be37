// The demo's paint against the memory floors measured in the same run: a
// full Repaint at zoom 1.0 and the placeholder against memset of the same
// bytes, the Repaints at zoom 8, 0.8 and 0.1 against the one at zoom 1.0,
// the direct XPutImage and the RGB-to-pixel conversion against memcpy of the
// same rows; the whole `marlisk-demo --shot` process against cp writing the
// same file; and the peak memory of `marlisk-demo --shot`, also at zoom 8.
// For the record, the passes a repaint cannot leave out, written plainly,
// against memset and against the repaint. Each time is the best of twelve
// interleaved repetitions.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "best_time_reporter.h"
#include "X11/Xlib.h"
#include "demo/entry.h"
#include "demo/preview_image.h"
#include "demo/preview_widget_pixels.h"

namespace {

constexpr size_t kWindowPixels = 760 * 560;
constexpr unsigned kPictureWidth = 704, kPictureHeight = 440;
constexpr size_t kPicturePixels = size_t(kPictureWidth) * kPictureHeight;

const ImageSource kSource{"photo-003.jpg", "", 960, 600, 4};

void MemsetWindow(benchmark::State& state) {
  std::vector<uint32_t> pixels(kWindowPixels);
  for (auto _ : state) {
    std::memset(pixels.data(), 0x5A, pixels.size() * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
}

void MemsetPicture(benchmark::State& state) {
  std::vector<uint32_t> pixels(kPicturePixels);
  for (auto _ : state) {
    std::memset(pixels.data(), 0x5A, pixels.size() * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
}

// 704 rows of 440 pixels out of and into 760-pixel-wide bitmaps, as the put
// of the widget's picture writes them.
void MemcpyPictureRows(benchmark::State& state) {
  std::vector<uint32_t> source(kWindowPixels, 0x123456), dest(kWindowPixels);
  for (auto _ : state) {
    for (unsigned y = 0; y < kPictureHeight; ++y)
      std::memcpy(dest.data() + size_t(y) * 760, source.data() + size_t(y) * 760, kPictureWidth * 4);
    benchmark::ClobberMemory();
  }
}

void MemcpyPicture(benchmark::State& state) {
  std::vector<uint32_t> source(kPicturePixels, 0x123456), dest(kPicturePixels);
  for (auto _ : state) {
    std::memcpy(dest.data(), source.data(), kPicturePixels * 4);
    benchmark::ClobberMemory();
  }
}

// The passes that no repaint of the demo's window can leave out, written
// plainly with the C library: the window outside the picture filled, the
// 704 x 440 picture made by the placeholder's rule a band of 4096 words at a
// time and copied into the rows it covers, and the whole window copied into
// a surface as wide as the headless screen, as the present does. On the
// machine at hand, this is what the repaint stands against.
void RepaintPasses(benchmark::State& state) {
  constexpr size_t kWidth = 760, kHeight = 560, kLeft = 28, kTop = 58, kScreenWidth = 1920;
  constexpr size_t kBandRows = 4096 / kPictureWidth;
  std::vector<uint32_t> window(kWindowPixels), screen(kScreenWidth * kHeight), band(kBandRows * kPictureWidth);
  std::vector<uint32_t> red(kPictureWidth), green(kPictureHeight), blue(kPictureWidth + kPictureHeight);
  for (size_t i = 0; i < red.size(); ++i) red[i] = 0xFF000000u | uint32_t(i % 256) << 16;
  for (size_t i = 0; i < green.size(); ++i) green[i] = uint32_t(i % 256) << 8;
  for (size_t i = 0; i < blue.size(); ++i) blue[i] = uint32_t(i % 256);
  for (auto _ : state) {
    for (size_t y = 0; y < kHeight; ++y) {
      uint32_t* row = window.data() + y * kWidth;
      if (y < kTop || y >= kTop + kPictureHeight) {
        std::fill_n(row, kWidth, 0x2C3440u);
      } else {
        std::fill_n(row, kLeft, 0x2C3440u);
        std::fill_n(row + kLeft + kPictureWidth, kWidth - kLeft - kPictureWidth, 0x2C3440u);
      }
    }
    for (size_t first = 0; first < kPictureHeight; first += kBandRows) {
      const size_t rows = std::min(kBandRows, kPictureHeight - first);
      for (size_t r = 0; r < rows; ++r)
        for (size_t x = 0; x < kPictureWidth; ++x)
          band[r * kPictureWidth + x] = red[x] | green[first + r] | blue[x + first + r];
      for (size_t r = 0; r < rows; ++r)
        std::memcpy(window.data() + (kTop + first + r) * kWidth + kLeft, band.data() + r * kPictureWidth,
                    kPictureWidth * 4);
    }
    for (size_t y = 0; y < kHeight; ++y)
      std::memcpy(screen.data() + y * kScreenWidth, window.data() + y * kWidth, kWidth * 4);
    benchmark::ClobberMemory();
  }
}

// The demo's Repaint after its start-up, with the widget at `zoom`.
void RepaintAt(benchmark::State& state, double zoom) {
  char program[] = "marlisk-demo";
  char* argv[] = {program, nullptr};
  DemoSession session;
  if (StartDemo(1, argv, session)) {
    state.SkipWithError("the demo did not start");
    return;
  }
  session.widget.zoom = zoom;
  for (auto _ : state) {
    Repaint(session);
    benchmark::ClobberMemory();
  }
  QuitDemo(session);
}

void RepaintAtZoomOne(benchmark::State& state) { RepaintAt(state, 1.0); }
void RepaintAtZoomEight(benchmark::State& state) { RepaintAt(state, 8.0); }
void RepaintAtZoomPointEight(benchmark::State& state) { RepaintAt(state, 0.8); }
void RepaintAtZoomPointOne(benchmark::State& state) { RepaintAt(state, 0.1); }

void PutImageDirect(benchmark::State& state) {
  Display* display = XOpenDisplay(nullptr);
  Window window = XCreateSimpleWindow(display, 1, 0, 0, 760, 560, 1, 0, 0xFFFFFF);
  std::vector<uint32_t> pixels(kPicturePixels, 0xFF123456);
  XImage* image = XCreateImage(display, DefaultVisual(display, 0), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(pixels.data()), kPictureWidth, kPictureHeight, 32, 0);
  GC gc = DefaultGC(display, 0);
  for (auto _ : state) {
    XPutImage(display, window, gc, image, 0, 0, 28, 58, kPictureWidth, kPictureHeight);
    benchmark::ClobberMemory();
  }
  image->data = nullptr;
  XDestroyImage(image);
  XCloseDisplay(display);
}

void Placeholder(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LoadPreviewImage(kSource, int(kPictureWidth)));
}

void ConvertToPixels(benchmark::State& state) {
  const RgbImage picture = LoadPreviewImage(kSource, int(kPictureWidth));
  std::vector<uint32_t> out(kPicturePixels);
  for (auto _ : state) {
    ConvertRgbToPixels(picture.pixels.data(), kPicturePixels, out.data());
    benchmark::ClobberMemory();
  }
}

// The demo binary sits one folder above this program in the build tree.
std::string DemoBinary() {
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof(self) - 1) <= 0) return {};
  std::string path(self);
  path.erase(path.rfind('/'));
  return path.substr(0, path.rfind('/')) + "/marlisk-demo";
}

std::string ThisProgram() {
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof(self) - 1) <= 0) return {};
  return self;
}

constexpr char kShotAtZoomEight[] = "--shot-at-zoom-8";

// The demo's own run with its widget at zoom 8: start-up, a repaint at that
// zoom, and the screenshot, as this program's child.
int ShotAtZoomEight(const char* path) {
  char program[] = "marlisk-demo";
  char shot[] = "--shot";
  std::string file = path;
  char* argv[] = {program, shot, file.data(), nullptr};
  DemoSession session;
  if (std::optional<int> status = StartDemo(3, argv, session)) return *status;
  session.widget.zoom = 8.0;
  Repaint(session);
  return FinishDemo(3, argv, session);
}

// Runs a program to its end; false when it cannot start or does not exit 0.
bool RunToEnd(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string shot_path, copy_path;

// The whole `marlisk-demo --shot` process, from its start to its exit.
void ShotProcess(benchmark::State& state) {
  const std::vector<std::string> arguments{DemoBinary(), "--shot", shot_path};
  for (auto _ : state)
    if (!RunToEnd(arguments)) state.SkipWithError("the demo failed");
}

// A program that writes the same file: cp of the screenshot.
void WriteSameFile(benchmark::State& state) {
  const std::vector<std::string> arguments{"/bin/cp", shot_path, copy_path};
  for (auto _ : state)
    if (!RunToEnd(arguments)) state.SkipWithError("cp failed");
}

// Peak resident memory of a child, in megabytes, as the kernel reports it
// to wait4 (the figure /usr/bin/time prints). A child started from a
// process counts that process's own peak at the start as its own, so these
// are measured before the benchmarks, while this program is small, and a
// figure not above this program's own peak then is reported as not the
// child's.
bool PrintPeakMemory(const char* what, const std::vector<std::string>& arguments, double goalMegabytes) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const double megabytes = double(usage.ru_maxrss) / 1024.0, own = double(self.ru_maxrss) / 1024.0;
  const bool alone = usage.ru_maxrss > self.ru_maxrss;
  const bool met = WIFEXITED(status) && WEXITSTATUS(status) == 0 && alone && megabytes <= goalMegabytes;
  std::printf("%-46s %6.1f MB (exit %d, this program %.1f MB%s) (goal <= %.0f) %s\n", what, megabytes,
              WIFEXITED(status) ? WEXITSTATUS(status) : -1, own, alone ? "" : ", not the child's own",
              goalMegabytes, met ? "met" : "NOT MET");
  return met;
}

}  // namespace

int main(int argc, char** argv) {
  unsetenv("DISPLAY");
  unsetenv("TAVRIN_THEME");
  if (argc == 3 && std::strcmp(argv[1], kShotAtZoomEight) == 0) return ShotAtZoomEight(argv[2]);
  const std::string out = "/tmp/bench_demo_shot_" + std::to_string(getpid()) + ".ppm";
  bool met = PrintPeakMemory("peak memory of marlisk-demo --shot", {DemoBinary(), "--shot", out}, 40);
  met &= PrintPeakMemory("peak memory of marlisk-demo --shot at zoom 8", {ThisProgram(), kShotAtZoomEight, out}, 40);
  shot_path = out;
  copy_path = out + ".copy";
  for (auto [name, function] :
       {std::pair{"MemsetWindow", &MemsetWindow}, std::pair{"Repaint at zoom 1.0", &RepaintAtZoomOne},
        std::pair{"RepaintPasses", &RepaintPasses},
        std::pair{"Repaint at zoom 8.0", &RepaintAtZoomEight},
        std::pair{"Repaint at zoom 0.8", &RepaintAtZoomPointEight},
        std::pair{"Repaint at zoom 0.1", &RepaintAtZoomPointOne},
        std::pair{"MemcpyPictureRows", &MemcpyPictureRows}, std::pair{"PutImageDirect", &PutImageDirect},
        std::pair{"MemsetPicture", &MemsetPicture}, std::pair{"Placeholder", &Placeholder},
        std::pair{"MemcpyPicture", &MemcpyPicture}, std::pair{"ConvertToPixels", &ConvertToPixels},
        std::pair{"--shot whole process", &ShotProcess}, std::pair{"a program writing the same file", &WriteSameFile}})
    benchmark::RegisterBenchmark(name, function)->Repetitions(12)->MinTime(0.1)->Unit(benchmark::kMicrosecond);
  InitializeInterleaved(&argc, argv);
  BestTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  met &= reporter.PrintRatio("Repaint 760x560 at zoom 1.0", "Repaint at zoom 1.0", "MemsetWindow", 6);
  reporter.PrintRecord("passes of a repaint, written plainly", "RepaintPasses", "MemsetWindow", "MemsetWindow");
  reporter.PrintRecord("Repaint 760x560 at zoom 1.0", "Repaint at zoom 1.0", "RepaintPasses",
                       "its passes written plainly");
  met &= reporter.PrintRatio("Repaint 760x560 at zoom 8.0", "Repaint at zoom 8.0", "Repaint at zoom 1.0", 2);
  met &= reporter.PrintRatio("Repaint 760x560 at zoom 0.8", "Repaint at zoom 0.8", "Repaint at zoom 1.0", 1);
  met &= reporter.PrintRatio("Repaint 760x560 at zoom 0.1", "Repaint at zoom 0.1", "Repaint at zoom 1.0", 1);
  met &= reporter.PrintRatio("XPutImage 704x440, direct path", "PutImageDirect", "MemcpyPictureRows", 1.5);
  met &= reporter.PrintRatio("placeholder at width 704", "Placeholder", "MemsetPicture", 4);
  met &= reporter.PrintRatio("RGB to pixel conversion 704x440", "ConvertToPixels", "MemcpyPicture", 2);
  met &= reporter.PrintRatio("--shot whole process", "--shot whole process", "a program writing the same file", 4);
  std::remove(shot_path.c_str());
  std::remove(copy_path.c_str());
  benchmark::Shutdown();
  return met ? 0 : 1;
}
