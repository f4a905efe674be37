// The Screen record of the one screen and the calls that read it. A program
// may keep the pointer and read the members itself, so the calls that hand
// it out, and the ones that read it, bring it up to date first.
#include <iterator>
#include <type_traits>

#include "display/display.h"

using namespace xdisplay;

namespace xdisplay {

void InitScreen(Display& display) {
  display.depths[0] = {32, 1, &display.visual};
  display.depths[1] = {24, 1, &display.visual};
  display.depths[2] = {1, 0, nullptr};
  Screen& screen = display.screen;
  screen = {};
  screen.display = &display;
  screen.root = RootWindow(&display, 0);
  screen.ndepths = int(std::size(display.depths));
  screen.depths = display.depths;
  screen.root_depth = DefaultDepth(&display, 0);
  screen.root_visual = &display.visual;
  screen.cmap = DefaultColormap(&display, 0);
  screen.white_pixel = WhitePixel(&display, 0);
  screen.black_pixel = BlackPixel(&display, 0);
  screen.max_maps = 1;
  screen.min_maps = 1;
  // Every window keeps its whole picture in its own bitmap.
  screen.backing_store = Always;
  screen.save_unders = False;
  RefreshScreen(display);
}

void RefreshScreen(Display& display) {
  Screen& screen = display.screen;
  screen.width = DisplayWidth(&display, 0);
  screen.height = DisplayHeight(&display, 0);
  screen.mwidth = DisplayWidthMM(&display, 0);
  screen.mheight = DisplayHeightMM(&display, 0);
  screen.default_gc = display.default_gc;
}

}  // namespace xdisplay

namespace {

// The screen as it stands now; null for a null pointer. A Screen record that
// is not the open display's is read as it is.
const Screen* Current(Screen* screen) {
  if (!screen) return nullptr;
  DisplayLockGuard lock;
  Display* display = CurrentDisplay();
  if (display && screen == &display->screen) RefreshScreen(*display);
  return screen;
}

// A member of the screen as it stands now, or `none` for a null pointer.
template <typename T>
T Member(Screen* screen, T Screen::*member, std::type_identity_t<T> none) {
  const Screen* s = Current(screen);
  return s ? s->*member : none;
}

}  // namespace

extern "C" Screen* ScreenOfDisplay(Display* display, int screen) {
  if (!display || screen != 0) return nullptr;
  DisplayLockGuard lock;
  RefreshScreen(*display);
  return &display->screen;
}

extern "C" Screen* DefaultScreenOfDisplay(Display* display) {
  return ScreenOfDisplay(display, DefaultScreen(display));
}

extern "C" Window RootWindowOfScreen(Screen* screen) { return Member(screen, &Screen::root, None); }
extern "C" uint32_t BlackPixelOfScreen(Screen* screen) { return Member(screen, &Screen::black_pixel, 0); }
extern "C" uint32_t WhitePixelOfScreen(Screen* screen) { return Member(screen, &Screen::white_pixel, 0); }
extern "C" Colormap DefaultColormapOfScreen(Screen* screen) { return Member(screen, &Screen::cmap, None); }
extern "C" int DefaultDepthOfScreen(Screen* screen) { return Member(screen, &Screen::root_depth, 0); }
extern "C" GC DefaultGCOfScreen(Screen* screen) { return Member(screen, &Screen::default_gc, nullptr); }
extern "C" Visual* DefaultVisualOfScreen(Screen* screen) { return Member(screen, &Screen::root_visual, nullptr); }
extern "C" Display* DisplayOfScreen(Screen* screen) { return Member(screen, &Screen::display, nullptr); }
extern "C" int WidthOfScreen(Screen* screen) { return Member(screen, &Screen::width, 0); }
extern "C" int HeightOfScreen(Screen* screen) { return Member(screen, &Screen::height, 0); }
extern "C" int WidthMMOfScreen(Screen* screen) { return Member(screen, &Screen::mwidth, 0); }
extern "C" int HeightMMOfScreen(Screen* screen) { return Member(screen, &Screen::mheight, 0); }
extern "C" int PlanesOfScreen(Screen* screen) { return DefaultDepthOfScreen(screen); }
extern "C" int CellsOfScreen(Screen* screen) {
  Visual* visual = DefaultVisualOfScreen(screen);
  return visual ? visual->map_entries : 0;
}
extern "C" int MinCmapsOfScreen(Screen* screen) { return Member(screen, &Screen::min_maps, 0); }
extern "C" int MaxCmapsOfScreen(Screen* screen) { return Member(screen, &Screen::max_maps, 0); }
extern "C" int DoesBackingStore(Screen* screen) { return Member(screen, &Screen::backing_store, NotUseful); }
extern "C" Bool DoesSaveUnders(Screen* screen) { return Member(screen, &Screen::save_unders, False); }
extern "C" int32_t EventMaskOfScreen(Screen* screen) { return Member(screen, &Screen::root_input_mask, 0); }
extern "C" int XScreenNumberOfScreen(Screen* screen) { return screen ? 0 : -1; }

extern "C" Screen* XScreenOfDisplay(Display* display, int screen) { return ScreenOfDisplay(display, screen); }
extern "C" Screen* XDefaultScreenOfDisplay(Display* display) { return DefaultScreenOfDisplay(display); }
extern "C" Window XRootWindowOfScreen(Screen* screen) { return RootWindowOfScreen(screen); }
extern "C" uint32_t XBlackPixelOfScreen(Screen* screen) { return BlackPixelOfScreen(screen); }
extern "C" uint32_t XWhitePixelOfScreen(Screen* screen) { return WhitePixelOfScreen(screen); }
extern "C" Colormap XDefaultColormapOfScreen(Screen* screen) { return DefaultColormapOfScreen(screen); }
extern "C" int XDefaultDepthOfScreen(Screen* screen) { return DefaultDepthOfScreen(screen); }
extern "C" GC XDefaultGCOfScreen(Screen* screen) { return DefaultGCOfScreen(screen); }
extern "C" Visual* XDefaultVisualOfScreen(Screen* screen) { return DefaultVisualOfScreen(screen); }
extern "C" Display* XDisplayOfScreen(Screen* screen) { return DisplayOfScreen(screen); }
extern "C" int XWidthOfScreen(Screen* screen) { return WidthOfScreen(screen); }
extern "C" int XHeightOfScreen(Screen* screen) { return HeightOfScreen(screen); }
extern "C" int XWidthMMOfScreen(Screen* screen) { return WidthMMOfScreen(screen); }
extern "C" int XHeightMMOfScreen(Screen* screen) { return HeightMMOfScreen(screen); }
extern "C" int XPlanesOfScreen(Screen* screen) { return PlanesOfScreen(screen); }
extern "C" int XCellsOfScreen(Screen* screen) { return CellsOfScreen(screen); }
extern "C" int XMinCmapsOfScreen(Screen* screen) { return MinCmapsOfScreen(screen); }
extern "C" int XMaxCmapsOfScreen(Screen* screen) { return MaxCmapsOfScreen(screen); }
extern "C" int XDoesBackingStore(Screen* screen) { return DoesBackingStore(screen); }
extern "C" Bool XDoesSaveUnders(Screen* screen) { return DoesSaveUnders(screen); }
extern "C" int32_t XEventMaskOfScreen(Screen* screen) { return EventMaskOfScreen(screen); }
