// The per-pixel rule, in double precision with lround where it rounds, and
// the plain rasteriser that applies it to every pixel.
#include "toolkit/rounded_shape_rule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

int32_t RoundChannel(double v) { return static_cast<int32_t>(RoundHalfAway(v)); }

double BlurWidth(const RoundedShapeParams& p) { return std::max(1.0, double(p.shadowBlur)); }

bool HasShadow(const RoundedShapeParams& p) { return p.shadowOpacity > 0; }

}  // namespace

// The truncated value and the exact remainder v - trunc(v) decide the
// rounding, which is how llround is defined; this inlines where the library
// call would not. Values too large for the shortcut, and NaN, go to llround.
int64_t RoundHalfAway(double v) {
  constexpr double kShortcutLimit = 0x1p62;
  if (!(std::fabs(v) < kShortcutLimit)) return std::llround(v);
  const int64_t whole = static_cast<int64_t>(v);
  const double rest = v - double(whole);
  if (rest >= 0.5) return whole + 1;
  if (rest <= -0.5) return whole - 1;
  return whole;
}

double HorizontalTerm(const RoundedShapeParams& p, double x) {
  return std::fabs(x + 0.5 - p.shapeWidth * 0.5) - (p.shapeWidth * 0.5 - p.cornerRadius);
}

double VerticalTerm(const RoundedShapeParams& p, double y) {
  return std::fabs(y + 0.5 - p.shapeHeight * 0.5) - (p.shapeHeight * 0.5 - p.cornerRadius);
}

double DistanceFromTerms(const RoundedShapeParams& p, double qx, double qy) {
  const double m = (qx > 0 && qy > 0) ? std::sqrt(qx * qx + qy * qy) : std::max(qx, qy);
  return m - p.cornerRadius;
}

double Smooth(double u) {
  if (u <= 0) return 0.0;
  if (u >= 1) return 1.0;
  return u * u * (3 - 2 * u);
}

double ShadowAlpha(const RoundedShapeParams& p, double ds) {
  return p.shadowOpacity * Smooth(0.5 - ds / BlurWidth(p));
}

ShapeSample SampleAt(const RoundedShapeParams& p, double x, double y) {
  ShapeSample s;
  const double qx = HorizontalTerm(p, x);
  const double d = DistanceFromTerms(p, qx, VerticalTerm(p, y));
  s.coverage = std::clamp(0.5 - d, 0.0, 1.0);
  if (p.borderWidth > 0 && d > -p.borderWidth) {
    s.borderMix = std::clamp((d + p.borderWidth) / p.borderWidth, 0.0, 1.0);
  }
  if (s.coverage < 1 && HasShadow(p)) {
    const double ds = DistanceFromTerms(p, qx, VerticalTerm(p, y - p.shadowOffset));
    s.shadowAlpha = ShadowAlpha(p, ds);
  }
  return s;
}

ShapeSample SampleRoundedShape(const RoundedShapeParams& params, int32_t x, int32_t y) {
  return SampleAt(params, x, y);
}

Rgb MixRgb(Rgb a, Rgb b, double t) {
  auto mix = [t](int32_t from, int32_t to) {
    return RoundChannel(double(int64_t(to) - from) * t + from);
  };
  return Rgb{mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

Rgb ShadowedBackdrop(Rgb backdrop, double s) {
  if (!(s > 0)) return backdrop;
  auto darken = [s](int32_t v) { return RoundChannel(-double(v) * s + v); };
  return Rgb{darken(backdrop.red), darken(backdrop.green), darken(backdrop.blue)};
}

uint8_t CoverageByte(double c, double s) {
  const double a = (1 - c) * s + c;
  if (a >= 1) return 255;
  if (a <= 0) return 0;
  return static_cast<uint8_t>(RoundHalfAway(a * 255));
}

uint8_t ShadowMaskByte(double s) { return s >= 1 ? 255 : static_cast<uint8_t>(RoundHalfAway(s * 255)); }

// Channels are 0..255 by contract; masking keeps the top byte 0 even when a
// caller passes something else.
uint32_t PackRgb(Rgb colour) {
  return uint32_t(colour.red & 0xFF) << 16 | uint32_t(colour.green & 0xFF) << 8 | uint32_t(colour.blue & 0xFF);
}

Rgb RowFill(const RoundedShapeParams& p, int64_t y) {
  const double t = p.shapeHeight < 2 ? 0.0 : std::clamp(double(y) / (p.shapeHeight - 1), 0.0, 1.0);
  return MixRgb(p.fillTop, p.fillBottom, t);
}

ShadedPixel ShadeSample(const RoundedShapeParams& p, const ShapeSample& s, Rgb fill) {
  const Rgb shape = s.borderMix < 0 ? fill : MixRgb(fill, p.borderRgb, s.borderMix);
  const Rgb ground = ShadowedBackdrop(p.backdrop, s.shadowAlpha);
  Rgb colour = ground;
  if (s.coverage >= 1) {
    colour = shape;
  } else if (s.coverage > 0) {
    colour = MixRgb(ground, shape, s.coverage);
  }
  return ShadedPixel{PackRgb(colour), CoverageByte(s.coverage, s.shadowAlpha)};
}

// A negative border width counts as none here: taken as it is, it would
// widen the band of pure-fill rows beyond the shape.
bool IsInnerRow(const RoundedShapeParams& p, int64_t y) {
  const int64_t band = std::max(p.borderWidth, 0);
  return band < y && y < int64_t(p.shapeHeight) - band - 1;
}

ShapeBounds ComputeShapeBounds(const RoundedShapeParams& p) {
  ShapeBounds b;
  const bool shadow = HasShadow(p);
  b.padding = shadow ? std::abs(int64_t(p.shadowOffset)) + p.shadowBlur + 2 : 2;
  b.width = p.shapeWidth + 2 * b.padding;
  b.height = p.shapeHeight + 2 * b.padding;
  constexpr int64_t kSideLimit = std::numeric_limits<int32_t>::max();
  if (b.width < 0 || b.height < 0 || b.width > kSideLimit || b.height > kSideLimit) {
    throw std::length_error("rounded shape buffer");
  }
  const int64_t P = b.padding;
  const int64_t sw = p.shapeWidth;
  const int64_t sh = p.shapeHeight;
  const int64_t cr = p.cornerRadius;
  const int64_t bw = p.borderWidth;
  const int64_t m = std::max(bw, cr);
  b.halfWidth = (b.width + 1) / 2;
  b.cornerEnd = std::min(b.width, P + m + 1);
  b.middleEnd = std::max<int64_t>(0, std::min(b.width, P + sw - m - 1));
  const int64_t s1 = shadow ? cr + p.shadowOffset : 0;
  const int64_t s2 = shadow ? p.shadowOffset + sh - 1 - cr : sh - 1;
  b.firstStraight = std::max({bw + 1, cr, s1});
  b.lastStraight = std::min({sh - bw - 2, sh - 1 - cr, s2});
  // A negative margin (a blur far below zero) would put the border ramp and
  // the span between the ramps left of the buffer, hence P >= 0.
  b.fastPath = cr > 0 && bw >= 0 && bw <= cr && P >= 0 && P < b.halfWidth && b.cornerEnd <= b.halfWidth &&
               b.cornerEnd < b.middleEnd && sw > 2 * cr + 1 && sw >= 2 * bw && P + bw <= b.width - P - bw;
  b.profileMode = sw > 0 && sh > 0 && P >= 0 && 0 < b.cornerEnd && b.cornerEnd < b.halfWidth &&
                  !std::isnan(p.shadowOpacity);
  return b;
}

ShapePixels RasterizeRoundedShapeReference(const RoundedShapeParams& p, std::vector<uint8_t>* coverage,
                                                     int32_t* width, int32_t* height) {
  const ShapeBounds b = ComputeShapeBounds(p);
  ShapePixels pixels(size_t(b.width) * size_t(b.height));
  if (coverage != nullptr) coverage->assign(pixels.size(), 0);
  for (int64_t row = 0; row < b.height; ++row) {
    const int64_t y = row - b.padding;
    const Rgb fill = RowFill(p, y);
    for (int64_t col = 0; col < b.width; ++col) {
      const ShadedPixel shaded = ShadeSample(p, SampleAt(p, double(col - b.padding), double(y)), fill);
      const size_t at = size_t(row * b.width + col);
      pixels[at] = shaded.pixel;
      if (coverage != nullptr) (*coverage)[at] = shaded.coverage;
    }
  }
  if (width != nullptr) *width = int32_t(b.width);
  if (height != nullptr) *height = int32_t(b.height);
  return pixels;
}

bool RowMiddleIsUniform(const RoundedShapeParams& p, const ShapeSample& middle, int64_t y, double middleX) {
  if (middle.coverage >= 1 || p.shadowOpacity <= 0) return true;
  const double qys = VerticalTerm(p, double(y) - p.shadowOffset);
  const double qx = HorizontalTerm(p, middleX);
  if (qys >= qx) return true;
  return DistanceFromTerms(p, qx, qys) <= -BlurWidth(p) * 0.5;
}
