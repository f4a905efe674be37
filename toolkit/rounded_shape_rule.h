// The per-pixel rule of the rounded-shape rasteriser and the bounds derived
// from a shape's parameters. Every fast path of the rasteriser is checked
// against RasterizeRoundedShapeReference, which applies this rule to every
// pixel and nothing else.
#pragma once

#include <cstdint>
#include <vector>

#include "tavrin/rounded_shape.h"
#include "toolkit/fill_span.h"

// The signed distance to the rounded outline is built from two terms:
// the horizontal one of a column and the vertical one of a row.
double HorizontalTerm(const RoundedShapeParams& p, double x);
double VerticalTerm(const RoundedShapeParams& p, double y);
double DistanceFromTerms(const RoundedShapeParams& p, double qx, double qy);

// The sample at shape coordinates (x, y), integral values held in doubles.
ShapeSample SampleAt(const RoundedShapeParams& p, double x, double y);

// To nearest, halves away from zero, as std::llround; exact where some C
// libraries' llround is not (0.49999999999999994 gives 0).
int64_t RoundHalfAway(double v);

double Smooth(double u);
// The shadow's alpha at shadow distance ds.
double ShadowAlpha(const RoundedShapeParams& p, double ds);
// The backdrop darkened toward black by shadow alpha s.
Rgb ShadowedBackdrop(Rgb backdrop, double s);
// The coverage byte of combined opacity (1 - c) * s + c.
uint8_t CoverageByte(double c, double s);
// A shadow-only pixel's byte (c = 0) as a profile keeps it.
uint8_t ShadowMaskByte(double s);
uint32_t PackRgb(Rgb colour);
// The fill colour of shape row y.
Rgb RowFill(const RoundedShapeParams& p, int64_t y);

struct ShadedPixel {
  uint32_t pixel = 0;
  uint8_t coverage = 0;
};
// Steps 5, 7, 8 and 9 of the rule: the sample coloured with row fill F.
ShadedPixel ShadeSample(const RoundedShapeParams& p, const ShapeSample& s, Rgb fill);

// Everything the rasteriser derives from the parameters once per call.
// Sizes are in 64 bits so that no extreme parameter can overflow them.
struct ShapeBounds {
  int64_t padding = 0;
  int64_t width = 0;
  int64_t height = 0;
  int64_t halfWidth = 0;
  int64_t cornerEnd = 0;
  int64_t middleEnd = 0;
  int64_t firstStraight = 0;
  int64_t lastStraight = 0;
  bool fastPath = false;
  bool profileMode = false;
};

// Raises std::length_error when the buffer's width or height is negative or
// does not fit 32 bits.
ShapeBounds ComputeShapeBounds(const RoundedShapeParams& p);

// Rows bw < y < shapeHeight - bw - 1 cross neither border band, so their
// middle is pure fill (a negative bw counting as 0).
bool IsInnerRow(const RoundedShapeParams& p, int64_t y);

// The whole buffer by the per-pixel rule alone.
ShapePixels RasterizeRoundedShapeReference(const RoundedShapeParams& p, std::vector<uint8_t>* coverage,
                                                     int32_t* width, int32_t* height);

// Which of the rasteriser's paths may run; the public call allows them all.
enum class ProfileChoice { Cache, Never, BuildFresh };
struct RasterPaths {
  bool straightRows = true;
  ProfileChoice profile = ProfileChoice::Cache;
  FillChoice fills = FillChoice::BySwitch;
};
ShapePixels RasterizeRoundedShapeWith(const RoundedShapeParams& p, std::vector<uint8_t>* coverage,
                                                int32_t* width, int32_t* height, const RasterPaths& paths);

// Whether every column of row y's middle [cornerEnd, W - cornerEnd) has the
// colour of its middle sample: the shape's and the shadow's distances do not
// vary across it, or the shadow is at full strength all along.
bool RowMiddleIsUniform(const RoundedShapeParams& p, const ShapeSample& middle, int64_t y, double middleX);
