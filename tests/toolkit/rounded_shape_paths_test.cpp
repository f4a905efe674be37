// Every path of the rasteriser against the plain per-pixel rule, bit for
// bit, on seeded parameter sets: straight rows on and off, profiles fresh,
// cached and absent, span fills vector and scalar, with and without a
// coverage buffer.
#include <gtest/gtest.h>

#include <stdexcept>

#include "toolkit/fill_span.h"
#include "toolkit/rounded_shape_rule.h"
#include "toolkit/shape_cases.h"

namespace {

using shape_cases::Describe;
using shape_cases::SameBytes;

struct Rendered {
  bool tooLarge = false;
  ShapePixels pixels;
  std::vector<uint8_t> coverage;
  int32_t width = -1;
  int32_t height = -1;
};

template <class Render>
Rendered RenderWith(Render render) {
  Rendered r;
  try {
    r.pixels = render(&r.coverage, &r.width, &r.height);
  } catch (const std::length_error&) {
    r.tooLarge = true;
  }
  return r;
}

::testing::AssertionResult SameAs(const Rendered& expected, const Rendered& actual) {
  if (expected.tooLarge != actual.tooLarge) return ::testing::AssertionFailure() << "length error differs";
  if (expected.width != actual.width || expected.height != actual.height) {
    return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", expected "
                                         << expected.width << "x" << expected.height;
  }
  auto pixels = SameBytes("pixels", expected.pixels, actual.pixels, expected.width);
  if (!pixels) return pixels;
  return SameBytes("coverage", expected.coverage, actual.coverage, expected.width);
}

// The public call into buffers kept from the case before, as the shape
// cache keeps them: every pixel and coverage byte must be written anew.
Rendered RenderInto(const RoundedShapeParams& p, Rendered& kept) {
  Rendered r;
  try {
    RasterizeRoundedShapeInto(p, kept.pixels, &kept.coverage, &r.width, &r.height);
  } catch (const std::length_error&) {
    r.tooLarge = true;
    return r;
  }
  r.pixels = kept.pixels;
  r.coverage = kept.coverage;
  return r;
}

std::vector<FillChoice> FillChoices() {
  std::vector<FillChoice> choices{FillChoice::Scalar};
  if (CpuSupportsAvx2()) choices.push_back(FillChoice::Vector);
  return choices;
}

// Every combination of straight rows and profiles, each compared with the
// reference, the span fills taking the form that the case's number picks;
// the public call is made three times so that it runs unprofiled, builds
// its profile and then uses the cached one, and once more into kept buffers.
void CheckAllPaths(const RoundedShapeParams& p, size_t caseNumber, Rendered& kept) {
  SCOPED_TRACE(Describe(p));
  const Rendered reference = RenderWith([&](std::vector<uint8_t>* c, int32_t* w, int32_t* h) {
    return RasterizeRoundedShapeReference(p, c, w, h);
  });
  const std::vector<FillChoice> fillChoices = FillChoices();
  size_t turn = caseNumber;
  for (bool straight : {true, false}) {
    for (ProfileChoice profile : {ProfileChoice::Never, ProfileChoice::BuildFresh}) {
      const FillChoice fills = fillChoices[turn++ % fillChoices.size()];
      const RasterPaths paths{straight, profile, fills};
      const Rendered r = RenderWith([&](std::vector<uint8_t>* c, int32_t* w, int32_t* h) {
        return RasterizeRoundedShapeWith(p, c, w, h, paths);
      });
      ASSERT_TRUE(SameAs(reference, r)) << "straight " << straight << " profile " << int(profile) << " fills "
                                        << int(fills);
    }
  }
  for (int call = 0; call < 3; ++call) {
    const Rendered r = RenderWith([&](std::vector<uint8_t>* c, int32_t* w, int32_t* h) {
      return RasterizeRoundedShape(p, c, w, h);
    });
    ASSERT_TRUE(SameAs(reference, r)) << "public call " << call;
  }
  ASSERT_TRUE(SameAs(reference, RenderInto(p, kept))) << "into kept buffers";
  // On every fourth case: a cached profile used by a call whose straight
  // rows are off, where the rows the profile leaves out become generic
  // rows, and the pixels rendered without a coverage buffer.
  if (caseNumber % 4 != 0) return;
  const Rendered cached = RenderWith([&](std::vector<uint8_t>* c, int32_t* w, int32_t* h) {
    return RasterizeRoundedShapeWith(p, c, w, h, RasterPaths{false, ProfileChoice::Cache, FillChoice::Scalar});
  });
  ASSERT_TRUE(SameAs(reference, cached)) << "cached profile without straight rows";
  if (reference.tooLarge) return;
  const ShapePixels alone = RasterizeRoundedShape(p, nullptr, nullptr, nullptr);
  ASSERT_TRUE(SameBytes("pixels without coverage", reference.pixels, alone, reference.width));
}

struct PathTally {
  int fastPath = 0;
  int profileMode = 0;
  int neither = 0;
  int tooLarge = 0;
};

TEST(RoundedShapePaths, GeneratedCasesMatchThePerPixelRule) {
  shape_cases::CaseGenerator generator(0x7a57a11);
  PathTally tally;
  Rendered kept;
  for (size_t i = 0; i < 2000; ++i) {
    const RoundedShapeParams p = generator.Next();
    try {
      const ShapeBounds b = ComputeShapeBounds(p);
      tally.fastPath += b.fastPath;
      tally.profileMode += b.profileMode;
      tally.neither += !b.fastPath && !b.profileMode;
    } catch (const std::length_error&) {
      ++tally.tooLarge;
    }
    CheckAllPaths(p, i, kept);
    if (HasFatalFailure()) return;
  }
  // The generator must really reach every kind of row.
  EXPECT_GT(tally.fastPath, 400);
  EXPECT_GT(tally.profileMode, 800);
  EXPECT_GT(tally.neither, 100);
  EXPECT_GT(tally.tooLarge, 0);
}

TEST(RoundedShapePaths, NamedEdgeCasesMatchThePerPixelRule) {
  const RoundedShapeParams demo = shape_cases::DemoPanel();
  std::vector<RoundedShapeParams> cases{demo};
  auto with = [&](auto change) {
    RoundedShapeParams p = demo;
    p.shapeWidth = 41;
    p.shapeHeight = 23;
    change(p);
    cases.push_back(p);
  };
  with([](RoundedShapeParams& p) { p.shapeWidth = p.shapeHeight = 3; });
  with([](RoundedShapeParams& p) { p.shapeHeight = 1; });
  with([](RoundedShapeParams& p) { p.shapeHeight = 2; });
  with([](RoundedShapeParams& p) { p.cornerRadius = 0; });
  with([](RoundedShapeParams& p) { p.cornerRadius = 30; });
  with([](RoundedShapeParams& p) { p.borderWidth = 14; });
  with([](RoundedShapeParams& p) { p.shadowOpacity = 0; });
  with([](RoundedShapeParams& p) { p.shadowOpacity = -1; });
  with([](RoundedShapeParams& p) { p.shadowOpacity = std::nan(""); });
  with([](RoundedShapeParams& p) { p.shadowBlur = 90; p.shadowOffset = -70; });
  with([](RoundedShapeParams& p) { p.shadowBlur = -30; });
  // A blur below zero can make the margin negative: the buffer then crops
  // the shape, and no row may write left of it.
  with([](RoundedShapeParams& p) {
    p.shadowOffset = 0;
    p.shadowBlur = -5;
  });
  with([](RoundedShapeParams& p) {
    p.shadowOffset = 0;
    p.shadowBlur = -5;
    p.cornerRadius = 0;
    p.borderWidth = 0;
  });
  with([](RoundedShapeParams& p) { p.borderWidth = -3; });
  with([](RoundedShapeParams& p) { p.shapeWidth = 42; });
  // More distinct shadow alphas than the profile's alpha index takes.
  with([](RoundedShapeParams& p) {
    p.shapeWidth = p.shapeHeight = 300;
    p.cornerRadius = 120;
    p.shadowBlur = 90;
  });
  Rendered kept;
  for (size_t i = 0; i < cases.size(); ++i) {
    CheckAllPaths(cases[i], i, kept);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
