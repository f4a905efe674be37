// The coordinate range that the line and shape calls accept.
#pragma once

#include <cstdint>

#include "platform/win32_types.h"

namespace gdi {

// Coordinates are limited to 27 bits with sign, as GDI's own are; calls
// given points beyond fail rather than draw something else.
constexpr int64_t kMaxCoordinate = (int64_t{1} << 27) - 1;

bool InCoordinateRange(int64_t v);
bool PointsInRange(const POINT* points, int count);

}  // namespace gdi
