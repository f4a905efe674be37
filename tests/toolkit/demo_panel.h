// The demo's panel as the rasteriser sees it, shared by the toolkit tests
// and the benchmarks: 736 x 536, radius 10, border 1, shadow 6 / 16 at 0.45.
#pragma once

#include "tavrin/rounded_shape.h"

namespace shape_cases {

inline RoundedShapeParams DemoPanel() {
  RoundedShapeParams p;
  p.shapeWidth = 736;
  p.shapeHeight = 536;
  p.cornerRadius = 10;
  p.borderWidth = 1;
  p.shadowOffset = 6;
  p.shadowBlur = 16;
  p.shadowOpacity = 0.45;
  p.fillTop = Rgb{40, 46, 56};
  p.fillBottom = Rgb{30, 34, 41};
  p.borderRgb = Rgb{90, 100, 120};
  p.backdrop = Rgb{13, 17, 23};
  return p;
}

}  // namespace shape_cases
