// Where the preview widget puts its picture and at which size.
#pragma once

#include <cstdint>
#include <string>

#include "demo/preview_image.h"

struct PictureLayout {
  // True when the nominal size and the room allow a zoomed picture; false
  // when the picture is loaded at width 1 and put unchanged.
  bool zoomed = false;
  int32_t loadWidth = 1;
  // The zoomed size (dw, dh) the picture is resampled to.
  int32_t drawWidth = 0;
  int32_t drawHeight = 0;
  // Top-left corner of the put; left of or above the area when the zoomed
  // picture is larger than it.
  int64_t x = 0;
  int64_t y = 0;
};

// The picture area lies 16 pixels in from the panel's sides, 40 below its
// top (the title) and 44 above its bottom (the status line). The zoom counts
// as at least 0.05.
PictureLayout LayoutPicture(int left, int top, int right, int bottom, int32_t nominalWidth, int32_t nominalHeight,
                            double zoom);

// The status line: "%s  %dx%d  zoom %.2fx" with the source's name, its
// nominal size and the stored zoom, cut to 159 characters.
std::string PreviewStatusText(const ImageSource& source, double zoom);
