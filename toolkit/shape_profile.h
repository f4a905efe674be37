// The shape profile cache: per geometry, the samples of the corner rows, so
// that a shape asked for again is coloured without the distance work.
#pragma once

#include <cstdint>
#include <vector>

#include "tavrin/rounded_shape.h"

struct RowProfile {
  ShapeSample middle;          // the row's sample at shape column cornerEnd - P
  bool uniformMiddle = false;  // every column of the middle has one colour
  int32_t lead = 0;            // [0, lead) is pure backdrop
  int32_t end = 0;             // [end, cornerEnd) is pure fill
};

struct ShapeProfile {
  int32_t stride = 0;
  int32_t skipFirst = 0;
  int32_t skipLast = 0;
  std::vector<RowProfile> rows;
  std::vector<ShapeSample> samples;
  std::vector<double> shadowAlphas;
  std::vector<uint8_t> shadowMaskBytes;
};

// The rasteriser's own values for the parameters, as the profile needs them.
struct ProfileGeometry {
  int64_t padding = 0;
  bool fastPath = false;
  int64_t firstStraight = 0;
  int64_t lastStraight = 0;
  int64_t cornerEnd = 0;
  int64_t halfWidth = 0;
};

// The profile of the parameters' geometry, built on the geometry's second
// request and found from then on; none on the first request or when the
// geometry has no corner zone. Valid until the next call.
const ShapeProfile* LookupShapeProfile(const RoundedShapeParams& params, const ProfileGeometry& geometry);

// Builds a profile without touching either cache.
ShapeProfile BuildShapeProfile(const RoundedShapeParams& params, const ProfileGeometry& geometry);

// Sizes and work counts of the two process-wide maps, for tests and
// benchmarks.
struct ShapeProfileCounts {
  size_t profiles = 0;
  size_t seen = 0;
  uint64_t builds = 0;
};
ShapeProfileCounts ShapeProfileCountsNow();
