// The clip of a cached shape: the pixels of coverage 5 or more, kept as
// rectangles so that a draw clips with them directly.
#pragma once

#include <vector>

#include "X11/Xlib.h"
#include "tavrin/panel_aa.h"

// Whether every rectangle of a W x H buffer fits the 16-bit fields of an
// XRectangle.
bool ClipRectanglesFit(int32_t width, int32_t height);

// The runs of ExtractMaskRuns as YX-banded rectangles: consecutive rows
// with the same runs share one band. The rectangles cover exactly the
// runs' pixels. Only for a buffer that ClipRectanglesFit.
void ClipRectanglesOfRuns(const std::vector<MaskRun>& runs, std::vector<XRectangle>& rectangles);
