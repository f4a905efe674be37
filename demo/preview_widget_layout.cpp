/*
 * Fits the nominal size into the panel's inner area, multiplies that fit by the zoom and centres
 * the result; the status text shows the zoom without the floor.
 */
#include "demo/preview_widget_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kZoomFloor = 0.05;

// lround for sizes: results beyond the int range (an enormous zoom) become
// INT_MAX, which no picture load accepts.
int32_t RoundSize(double size) {
  if (!(size < double(INT_MAX))) return INT_MAX;
  return int32_t(std::llround(size));
}

}  // namespace

PictureLayout LayoutPicture(int left, int top, int right, int bottom, int32_t w0, int32_t h0, double zoom) {
  const int64_t aw = int64_t(right) - left - 32;
  const int64_t ah = int64_t(bottom) - top - 84;
  PictureLayout layout;
  layout.x = int64_t(left) + 16;
  layout.y = int64_t(top) + 40;
  if (w0 <= 0 || h0 <= 0 || aw <= 0 || ah <= 0) return layout;

  // A NaN zoom fails this comparison and so becomes the floor too.
  const double z = zoom >= kZoomFloor ? zoom : kZoomFloor;
  // A 200x100 picture in a 400x300 area fits at min(3, 2) = 2; zoom 0.5 then draws it at 200x100.
  const double fit = std::min(double(ah) / h0, double(aw) / w0);
  const double s = z * fit;
  layout.zoomed = true;
  layout.drawWidth = RoundSize(w0 * s);
  layout.drawHeight = RoundSize(h0 * s);
  // A thin picture's width can round to 0, while a load needs at least one column.
  layout.loadWidth = std::max(layout.drawWidth, 1);
  layout.x += (aw - layout.drawWidth) / 2;
  layout.y += (ah - layout.drawHeight) / 2;
  return layout;
}

std::string PreviewStatusText(const ImageSource& source, double zoom) {
  char text[160];
  std::snprintf(text, sizeof(text), "%s  %dx%d  zoom %.2fx", source.name.c_str(), source.width, source.height, zoom);
  return text;
}
