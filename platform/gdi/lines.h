// Helpers the line and shape calls share.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/polygon_fill.h"
#include "platform/gdi/raster.h"

namespace gdi {

// Coordinates are limited to 27 bits with sign, as GDI's own are; calls
// given points beyond fail rather than draw something else.
constexpr int64_t kMaxCoordinate = (int64_t{1} << 27) - 1;

bool InCoordinateRange(int64_t v);
bool PointsInRange(const POINT* points, int count);

// Fills the contours over the bitmap's rows through the raster.
void FillOutline(Raster& raster, const std::vector<Contour>& contours, FillRule rule, uint32_t pixel);

}  // namespace gdi
