// Presenting a window on an X server: what XFlush costs after a one-pixel
// change and after a change of the whole window, against the bare xcb image
// put of the whole window that a changed frame cannot beat.
// Runs against an Xvfb of its own.
#include <benchmark/benchmark.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "best_time_reporter.h"
#include "support/xvfb_server.h"

// Last: the X headers define names such as None.
#include <X11/Xlib.h>

namespace {

constexpr int kWidth = 760, kHeight = 560;

std::string server_name;

struct BareWindow {
  xcb_connection_t* c = nullptr;
  xcb_window_t window = 0;
  xcb_gcontext_t gc = 0;

  BareWindow() {
    c = xcb_connect(server_name.c_str(), nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, kWidth, kHeight, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(c, window);
    gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, nullptr);
    RoundTrip();
  }
  ~BareWindow() { xcb_disconnect(c); }
  void RoundTrip() { free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }
};

void BM_BareSharedMemoryPut(benchmark::State& state) {
  BareWindow bare;
  size_t bytes = size_t(kWidth) * kHeight * 4;
  int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  void* memory = shmat(id, nullptr, 0);
  xcb_shm_seg_t segment = xcb_generate_id(bare.c);
  xcb_shm_attach(bare.c, segment, id, 0);
  shmctl(id, IPC_RMID, nullptr);
  auto* pixels = static_cast<uint32_t*>(memory);
  uint32_t colour = 0;
  for (auto _ : state) {
    ++colour;
    pixels[colour % (kWidth * kHeight)] = colour;
    xcb_shm_put_image(bare.c, bare.window, bare.gc, kWidth, kHeight, 0, 0, kWidth, kHeight, 0, 0, 24,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, 0);
    // The segment may be written again only once the server has read it.
    bare.RoundTrip();
  }
  xcb_shm_detach(bare.c, segment);
  shmdt(memory);
}

void BM_BarePlainPut(benchmark::State& state) {
  BareWindow bare;
  std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
  uint32_t colour = 0;
  for (auto _ : state) {
    ++colour;
    pixels[colour % pixels.size()] = colour;
    xcb_put_image(bare.c, XCB_IMAGE_FORMAT_Z_PIXMAP, bare.window, bare.gc, kWidth, kHeight, 0, 0, 0, 24,
                  uint32_t(pixels.size() * 4), reinterpret_cast<const uint8_t*>(pixels.data()));
    bare.RoundTrip();
  }
}

// One frame per iteration: a change drawn by draw, then the XFlush that
// presents it.
template <typename Draw>
void Present(benchmark::State& state, Draw draw) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    state.SkipWithError("no display");
    return;
  }
  Window window = XCreateSimpleWindow(display, RootWindow(display, DefaultScreen(display)), 0, 0, kWidth, kHeight, 0, 0, 0);
  XMapWindow(display, window);
  XFlush(display);
  GC gc = XCreateGC(display, window, 0, nullptr);
  unsigned long colour = 0;
  for (auto _ : state) {
    XSetForeground(display, gc, ++colour & 0xFFFFFF);
    draw(display, window, gc, colour);
    XFlush(display);
  }
  XSync(display, False);
  XFreeGC(display, gc);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
}

// Every frame changes the whole window, as a repaint does.
void BM_PresentWholeWindow(benchmark::State& state) {
  Present(state, [](Display* display, Window window, GC gc, unsigned long) {
    XFillRectangle(display, window, gc, 0, 0, kWidth, kHeight);
  });
}

void BM_PresentWindow(benchmark::State& state) {
  Present(state, [](Display* display, Window window, GC gc, unsigned long colour) {
    XDrawPoint(display, window, gc, int(colour % kWidth), int(colour % kHeight));
  });
}

}  // namespace

int main(int argc, char** argv) {
  testing_support::XvfbServer server("1024x768x24");
  if (!server.Running()) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return 1;
  }
  server_name = server.Name();
  setenv("DISPLAY", server_name.c_str(), 1);
  InitializeInterleaved(&argc, argv);
  struct Entry {
    const char* name;
    void (*function)(benchmark::State&);
  };
  // Real time: the server's share of the work is in it.
  for (const Entry& e : {Entry{"BareSharedMemoryPut", BM_BareSharedMemoryPut}, Entry{"BarePlainPut", BM_BarePlainPut},
                         Entry{"PresentWindow", BM_PresentWindow}, Entry{"PresentWholeWindow", BM_PresentWholeWindow}})
    benchmark::RegisterBenchmark(e.name, e.function)->Repetitions(12)->MinTime(0.1)->UseRealTime()->Unit(
        benchmark::kMicrosecond);
  BestTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("present %dx%d, XFlush after a change:\n", kWidth, kHeight);
  reporter.PrintRatio("against the bare shared-memory put", "PresentWindow", "BareSharedMemoryPut", 1.5);
  reporter.PrintRatio("against the bare plain put", "PresentWindow", "BarePlainPut", 1.5);
  reporter.PrintRatio("present 760x560, whole window changed", "PresentWholeWindow", "BareSharedMemoryPut", 1.5);
  benchmark::Shutdown();
  return 0;
}
