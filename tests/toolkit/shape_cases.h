// Seeded parameter sets for the rasteriser's differential tests, and a
// comparison that names the first differing byte of either buffer.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tavrin/rounded_shape.h"
#include "toolkit/demo_panel.h"

namespace shape_cases {

inline std::string Describe(const RoundedShapeParams& p) {
  char text[256];
  std::snprintf(text, sizeof text, "shape %dx%d radius %d border %d shadow %d/%d opacity %.17g", p.shapeWidth,
                p.shapeHeight, p.cornerRadius, p.borderWidth, p.shadowOffset, p.shadowBlur, p.shadowOpacity);
  return text;
}

// Sizes are kept small except for a rare few, so that thousands of cases
// stay quick under the sanitizers too.
class CaseGenerator {
 public:
  explicit CaseGenerator(uint64_t seed) : random_(seed) {}

  RoundedShapeParams Next() {
    RoundedShapeParams p;
    const bool large = Pick(0, 199) < 3;
    p.shapeWidth = Side(large);
    p.shapeHeight = Side(large);
    p.cornerRadius = Radius(std::min(p.shapeWidth, p.shapeHeight));
    p.borderWidth = Border(p.cornerRadius);
    p.shadowOffset = Pick(0, 19) == 0 ? Pick(-40, 40) : Pick(-6, 6);
    p.shadowBlur = Pick(0, 19) == 0 ? Pick(-12, 48) : Pick(0, 12);
    p.shadowOpacity = Opacity();
    p.fillTop = Colour();
    p.fillBottom = Colour();
    p.borderRgb = Colour();
    p.backdrop = Colour();
    return p;
  }

 private:
  int32_t Pick(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random_); }

  int32_t Side(bool large) {
    if (large) return Pick(60, 120);
    switch (Pick(0, 5)) {
      case 0: return Pick(1, 3);
      case 1: return 3;
      default: return Pick(1, 26);
    }
  }

  int32_t Radius(int32_t side) {
    switch (Pick(0, 5)) {
      case 0: return 0;
      case 1: return side / 2 + Pick(1, 6);
      default: return Pick(1, std::max(1, side / 2));
    }
  }

  int32_t Border(int32_t radius) {
    switch (Pick(0, 5)) {
      case 0: return 0;
      case 4: return Pick(-4, -1);
      case 1: return 1;
      case 2: return radius + Pick(1, 3);
      default: return Pick(0, std::max(1, radius));
    }
  }

  double Opacity() {
    switch (Pick(0, 9)) {
      case 0: return 0.0;
      case 1: return -0.25;
      case 2: return std::numeric_limits<double>::quiet_NaN();
      case 3: return 0.45;
      case 4: return 1.5;
      default: return std::uniform_real_distribution<double>(0.01, 1.0)(random_);
    }
  }

  Rgb Colour() { return Rgb{Pick(0, 255), Pick(0, 255), Pick(0, 255)}; }

  std::mt19937_64 random_;
};

// Writes values as a binary PPM picture, grey for coverage bytes, and
// returns its path.
template <class Values>
std::string WritePicture(const std::string& name, const Values& values, int32_t width) {
  const std::string path = ::testing::TempDir() + name + ".ppm";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || width <= 0) return "(not written)";
  std::fprintf(file, "P6\n%d %zu\n255\n", width, values.size() / size_t(width));
  for (auto v : values) {
    const uint32_t p = sizeof(v) == 1 ? uint32_t(v) * 0x010101u : uint32_t(v);
    const unsigned char rgb[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
    std::fwrite(rgb, 1, 3, file);
  }
  std::fclose(file);
  return path;
}

template <class Values>
::testing::AssertionResult SameBytes(const char* what, const Values& expected, const Values& actual, int32_t width) {
  if (expected.size() != actual.size()) {
    return ::testing::AssertionFailure() << what << ": " << actual.size() << " values, expected "
                                         << expected.size();
  }
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] != actual[i]) {
      return ::testing::AssertionFailure() << what << ": first difference at column " << i % size_t(width)
                                           << ", row " << i / size_t(width) << ": " << uint64_t(actual[i])
                                           << ", expected " << uint64_t(expected[i]) << "; pictures "
                                           << WritePicture(std::string(what) + "-expected", expected, width)
                                           << " and " << WritePicture(std::string(what) + "-actual", actual, width);
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace shape_cases
