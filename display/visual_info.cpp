// Visual information: the default visual at each depth that offers it.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "X11/Xutil.h"
#include "display/display.h"

namespace {

XVisualInfo InfoAt(Display& display, const Depth& depth) {
  const Visual& visual = display.visual;
  XVisualInfo info{};
  info.visual = &display.visual;
  info.visualid = visual.visualid;
  info.screen = 0;
  info.depth = depth.depth;
  info.c_class = visual.c_class;
  info.red_mask = visual.red_mask;
  info.green_mask = visual.green_mask;
  info.blue_mask = visual.blue_mask;
  info.colormap_size = visual.map_entries;
  info.bits_per_rgb = visual.bits_per_rgb;
  return info;
}

bool Matches(const XVisualInfo& info, int32_t mask, const XVisualInfo& wanted) {
  return (!(mask & VisualIDMask) || info.visualid == wanted.visualid) &&
         (!(mask & VisualScreenMask) || info.screen == wanted.screen) &&
         (!(mask & VisualDepthMask) || info.depth == wanted.depth) &&
         (!(mask & VisualClassMask) || info.c_class == wanted.c_class) &&
         (!(mask & VisualRedMaskMask) || info.red_mask == wanted.red_mask) &&
         (!(mask & VisualGreenMaskMask) || info.green_mask == wanted.green_mask) &&
         (!(mask & VisualBlueMaskMask) || info.blue_mask == wanted.blue_mask) &&
         (!(mask & VisualColormapSizeMask) || info.colormap_size == wanted.colormap_size) &&
         (!(mask & VisualBitsPerRGBMask) || info.bits_per_rgb == wanted.bits_per_rgb);
}

std::vector<XVisualInfo> Matching(Display& display, int32_t mask, const XVisualInfo& wanted) {
  std::vector<XVisualInfo> found;
  for (const Depth& depth : display.depths)
    if (depth.nvisuals > 0 && Matches(InfoAt(display, depth), mask, wanted)) found.push_back(InfoAt(display, depth));
  return found;
}

}  // namespace

// A null template matches every visual; the array is released with XFree.
extern "C" XVisualInfo* XGetVisualInfo(Display* display, int32_t vinfo_mask, XVisualInfo* vinfo_template,
                                       int* nitems_return) {
  if (nitems_return) *nitems_return = 0;
  if (!display || !nitems_return) return nullptr;
  const XVisualInfo any{};
  const std::vector<XVisualInfo> found =
      Matching(*display, vinfo_template ? vinfo_mask : VisualNoMask, vinfo_template ? *vinfo_template : any);
  if (found.empty()) return nullptr;
  auto* infos = static_cast<XVisualInfo*>(std::malloc(found.size() * sizeof(XVisualInfo)));
  if (!infos) return nullptr;
  std::copy(found.begin(), found.end(), infos);
  *nitems_return = int(found.size());
  return infos;
}

extern "C" Status XMatchVisualInfo(Display* display, int screen, int depth, int visual_class,
                                   XVisualInfo* vinfo_return) {
  if (!display || !vinfo_return) return 0;
  XVisualInfo wanted{};
  wanted.screen = screen;
  wanted.depth = depth;
  wanted.c_class = visual_class;
  const std::vector<XVisualInfo> found =
      Matching(*display, VisualScreenMask | VisualDepthMask | VisualClassMask, wanted);
  if (found.empty()) return 0;
  *vinfo_return = found.front();
  return 1;
}

extern "C" VisualID XVisualIDFromVisual(Visual* visual) { return visual ? visual->visualid : 0; }
