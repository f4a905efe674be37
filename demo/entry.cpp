#include "demo/entry.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "demo/entry_style.h"
#include "demo/main_loop.h"
#include "demo/screenshot.h"
#include "demo/startup.h"
#include "demo/themes.h"
#include "tavrin/colors.h"

namespace {

constexpr unsigned kWindowWidth = 760, kWindowHeight = 560;
// Three covering rectangles cut the window into at most seven bands of at
// most four gaps each.
constexpr int kMaxUncovered = 28;

// The window [0, width) x [0, height) less the covering rectangles (which do
// not overlap), as rectangles band by band; `out` holds kMaxUncovered.
int Uncovered(unsigned width, unsigned height, const XRectangle* cover, int covered, XRectangle* out) {
  struct Box {
    int left, top, right, bottom;
  };
  std::vector<Box> boxes;
  std::vector<int> edges{0, int(height)};
  for (int i = 0; i < covered; ++i) {
    const Box b{std::max(0, int(cover[i].x)), std::max(0, int(cover[i].y)),
                std::min(int(width), cover[i].x + int(cover[i].width)),
                std::min(int(height), cover[i].y + int(cover[i].height))};
    if (b.left >= b.right || b.top >= b.bottom) continue;
    boxes.push_back(b);
    edges.push_back(b.top);
    edges.push_back(b.bottom);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  int count = 0;
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const int top = edges[e], bottom = edges[e + 1];
    std::vector<std::pair<int, int>> spans;
    for (const Box& b : boxes)
      if (b.top <= top && b.bottom >= bottom) spans.emplace_back(b.left, b.right);
    std::sort(spans.begin(), spans.end());
    int x = 0;
    spans.emplace_back(int(width), int(width));
    for (auto [left, right] : spans) {
      if (left > x && count < kMaxUncovered)
        out[count++] = XRectangle{short(x), short(top), static_cast<unsigned short>(left - x),
                                  static_cast<unsigned short>(bottom - top)};
      x = std::max(x, right);
    }
  }
  return count;
}
constexpr int32_t kEventMask = KeyPressMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                               ExposureMask | StructureNotifyMask;
static_assert(kEventMask == 0x2804D);

// False when the window could not be made.
bool OpenWindow(DemoSession& s) {
  s.screen = DefaultScreen(s.display);
  const uint32_t white = WhitePixel(s.display, s.screen), black = BlackPixel(s.display, s.screen);
  const Window root = RootWindow(s.display, s.screen);
  s.window = XCreateSimpleWindow(s.display, root, 0, 0, kWindowWidth, kWindowHeight, 1, black, white);
  if (!s.window) return false;
  XStoreName(s.display, s.window, "Marlisk demo");
  XSelectInput(s.display, s.window, kEventMask);
  s.deleteAtom = XInternAtom(s.display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(s.display, s.window, &s.deleteAtom, 1);
  XMapWindow(s.display, s.window);
  return true;
}

void BuildWidget(DemoSession& s) {
  PreviewWidget& w = s.widget;
  w.display = s.display;
  w.screen = s.screen;
  w.window = s.window;
  w.gc = s.gc;
  w.styleSet = &s.styleSet;
  w.left = 12;
  w.top = 12;
  w.right = 748;
  w.bottom = 548;
  w.visible = true;
  w.source = ImageSource{"photo-003.jpg", "", 960, 600, 4};
  w.zoom = 1.0;
}

uint32_t BackgroundPixel(const StyleSet& set) {
  if (!CurrentTheme) return AllocRgbPixel(set.display, set.screen, 255, 255, 255);
  const auto& c = CurrentTheme->colors[kThemeBackground];
  return AllocRgbPixel(set.display, set.screen, c[0], c[1], c[2]);
}

// The first "--shot" among arguments 1 .. argc - 2 names the output path.
const char* ScreenshotPath(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--shot") == 0) return argv[i + 1];
  return nullptr;
}

}  // namespace

std::optional<int> StartDemo(int argc, char** argv, DemoSession& s) {
  if (std::optional<int> status = SelectStartupTheme(argc, argv)) return status;
  s.display = XOpenDisplay(nullptr);
  if (!s.display) return 1;
  // Without its window the program has nothing to show or to shoot.
  if (!OpenWindow(s)) {
    QuitDemo(s);
    return 1;
  }
  s.gc = DefaultGC(s.display, s.screen);
  s.styleSet = StyleSet{{}, s.display, s.window, s.screen, s.gc, 0};
  RegisterDemoStyle(s.styleSet);
  BuildWidget(s);
  Repaint(s);
  return std::nullopt;
}

int FinishDemo(int argc, char** argv, DemoSession& s) {
  if (const char* path = ScreenshotPath(argc, argv)) return WriteScreenshot(s, path);
  return RunEventLoop(s);
}

int RunDemo(int argc, char** argv) {
  DemoSession session;
  if (std::optional<int> status = StartDemo(argc, argv, session)) return *status;
  return FinishDemo(argc, argv, session);
}

void Repaint(DemoSession& s) {
  XSetForeground(s.display, s.gc, BackgroundPixel(s.styleSet));
  // The demo's GC copies, fills solid, writes every plane and clips
  // nothing, so what the widget paints over needs no background first.
  XRectangle cover[3];
  const int covered = PreviewWidgetCover(s.widget, cover);
  XRectangle background[kMaxUncovered];
  const int count = Uncovered(kWindowWidth, kWindowHeight, cover, covered, background);
  XFillRectangles(s.display, s.window, s.gc, background, count);
  PaintPreviewWidget(s.widget);
  XFlush(s.display);
}

int QuitDemo(DemoSession& s) {
  XCloseDisplay(s.display);
  s = DemoSession{};
  return 0;
}
