// The profile cache's life cycle and limits, and what a profile's rows hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>

#include "toolkit/rounded_shape_rule.h"
#include "toolkit/shape_cases.h"
#include "toolkit/shape_profile.h"

namespace {

ProfileGeometry GeometryOf(const RoundedShapeParams& p, bool fastPath) {
  const ShapeBounds b = ComputeShapeBounds(p);
  return ProfileGeometry{b.padding, fastPath && b.fastPath, b.firstStraight, b.lastStraight, b.cornerEnd, b.halfWidth};
}

// A small shape whose geometry no other test asks for: each serial gives
// its own width.
RoundedShapeParams Unique(int32_t serial) {
  RoundedShapeParams p;
  p.shapeWidth = 1000 + serial;
  p.shapeHeight = 5;
  p.cornerRadius = 2;
  p.borderWidth = 1;
  p.shadowOpacity = 0;
  return p;
}

const ShapeProfile* Lookup(const RoundedShapeParams& p) { return LookupShapeProfile(p, GeometryOf(p, true)); }

TEST(ShapeProfileCache, BuildsOnTheSecondRequestAndFindsOnTheThird) {
  RoundedShapeParams p = shape_cases::DemoPanel();
  p.shapeWidth = 333;
  const ShapeProfileCounts start = ShapeProfileCountsNow();
  EXPECT_EQ(Lookup(p), nullptr);
  EXPECT_EQ(ShapeProfileCountsNow().builds, start.builds);
  const ShapeProfile* second = Lookup(p);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ShapeProfileCountsNow().builds, start.builds + 1);
  EXPECT_EQ(Lookup(p), second);
  EXPECT_EQ(ShapeProfileCountsNow().builds, start.builds + 1);

  RoundedShapeParams recoloured = p;
  recoloured.fillTop = recoloured.fillBottom = recoloured.borderRgb = recoloured.backdrop = Rgb{1, 2, 3};
  EXPECT_EQ(Lookup(recoloured), second);
  EXPECT_EQ(ShapeProfileCountsNow().builds, start.builds + 1);
}

TEST(ShapeProfileCache, RejectsShapesWithoutACornerZone) {
  RoundedShapeParams p = shape_cases::DemoPanel();
  p.shadowOpacity = std::nan("");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Lookup(p), nullptr);
  p = shape_cases::DemoPanel();
  p.cornerRadius = 5000;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Lookup(p), nullptr);
}

TEST(ShapeProfileCache, EmptiesItselfWholeAtOneHundredAndTwentyEightProfiles) {
  int32_t serial = 0;
  auto build = [&] {
    const RoundedShapeParams p = Unique(serial++);
    EXPECT_EQ(Lookup(p), nullptr);
    EXPECT_NE(Lookup(p), nullptr);
    return ShapeProfileCountsNow().profiles;
  };
  // Wherever the cache stands, within 129 builds it passes its limit.
  size_t held = build();
  for (int i = 0; i < 129 && held != 1; ++i) held = build();
  ASSERT_EQ(held, 1u);
  for (size_t expected = 2; expected <= 128; ++expected) ASSERT_EQ(build(), expected);
  EXPECT_EQ(build(), 1u);
}

TEST(ShapeProfileCache, ForgetsSeenOnceGeometriesPastFiveHundredAndTwelve) {
  int32_t serial = 5000;
  auto seeOnce = [&] {
    EXPECT_EQ(Lookup(Unique(serial++)), nullptr);
    return ShapeProfileCountsNow().seen;
  };
  size_t seen = seeOnce();
  for (int i = 0; i < 514 && seen != 0; ++i) seen = seeOnce();
  ASSERT_EQ(seen, 0u);
  for (size_t expected = 1; expected <= 512; ++expected) ASSERT_EQ(seeOnce(), expected);
  EXPECT_EQ(seeOnce(), 0u);
}

TEST(ShapeProfile, WithoutTheFastPathEveryRowIsHeld) {
  RoundedShapeParams p = shape_cases::DemoPanel();
  p.shapeWidth = 60;
  p.shapeHeight = 40;
  const ShapeBounds b = ComputeShapeBounds(p);
  const ShapeProfile profile = BuildShapeProfile(p, GeometryOf(p, false));
  EXPECT_EQ(profile.stride, b.cornerEnd);
  EXPECT_EQ(profile.skipFirst, 40 + 24);
  EXPECT_EQ(profile.skipLast, 40 + 24);
  EXPECT_EQ(profile.rows.size(), size_t(40 + 2 * 24));
  EXPECT_EQ(profile.samples.size(), profile.rows.size() * size_t(profile.stride));

  // An empty straight range holds every row as well.
  ProfileGeometry empty = GeometryOf(p, true);
  empty.firstStraight = 30;
  empty.lastStraight = 29;
  const ShapeProfile whole = BuildShapeProfile(p, empty);
  EXPECT_EQ(whole.skipFirst, 40 + 24);
  EXPECT_EQ(whole.skipLast, 40 + 24);
  EXPECT_EQ(whole.rows.size(), size_t(40 + 2 * 24));

  // With the fast path the straight rows are left out.
  const ShapeProfile trimmed = BuildShapeProfile(p, GeometryOf(p, true));
  EXPECT_EQ(trimmed.skipFirst, b.firstStraight);
  EXPECT_EQ(trimmed.skipLast, b.lastStraight);
  EXPECT_EQ(trimmed.rows.size(), size_t(88 - (b.lastStraight - b.firstStraight + 1)));
}

TEST(ShapeProfile, RowsOutsideAndStraightRowsHaveTheirLeadAndEnd) {
  RoundedShapeParams p = shape_cases::DemoPanel();
  p.shapeWidth = 60;
  p.shapeHeight = 40;
  const ShapeProfile profile = BuildShapeProfile(p, GeometryOf(p, false));
  // Row y = -P lies wholly above shape and shadow.
  EXPECT_EQ(profile.rows[0].lead, profile.stride);
  EXPECT_EQ(profile.rows[0].end, profile.stride);
  // Row y = 20 is straight: the fill starts inside the one-pixel border and
  // the shadow, 8 pixels past the edge at most, leaves the outer columns.
  const RowProfile& straight = profile.rows[20 + 24];
  EXPECT_EQ(straight.end, 24 + 1);
  int32_t untouched = 0;
  while (SampleRoundedShape(p, untouched - 24, 20).shadowAlpha <= 0) ++untouched;
  EXPECT_EQ(straight.lead, untouched);
  EXPECT_GT(straight.lead, 0);
}

// A large blurred corner has more than 699 distinct shadow alphas, so the
// table is searched beyond the index's limit; every position still names
// the first entry of an equal value and the table holds no value twice.
TEST(ShapeProfile, ShadowAlphaTableHoldsEachValueOnceBeyondTheIndexLimit) {
  RoundedShapeParams p = shape_cases::DemoPanel();
  p.shapeWidth = 300;
  p.shapeHeight = 300;
  p.cornerRadius = 120;
  p.shadowBlur = 90;
  const ShapeProfile profile = BuildShapeProfile(p, GeometryOf(p, true));
  ASSERT_GT(profile.shadowAlphas.size(), 699u);
  std::unordered_set<double> distinct(profile.shadowAlphas.begin(), profile.shadowAlphas.end());
  EXPECT_EQ(distinct.size(), profile.shadowAlphas.size());
  ASSERT_EQ(profile.shadowMaskBytes.size(), profile.shadowAlphas.size());
  std::vector<double> firstMet;
  for (size_t r = 0; r < profile.rows.size(); ++r) {
    const RowProfile& row = profile.rows[r];
    for (int32_t i = 0; i < profile.stride; ++i) {
      const ShapeSample& s = profile.samples[r * size_t(profile.stride) + size_t(i)];
      const bool indexed = i >= row.lead && i < row.end && s.coverage <= 0 && s.shadowAlpha > 0;
      if (!indexed) {
        ASSERT_EQ(s.shadowIndex, -1);
        continue;
      }
      if (std::find(firstMet.begin(), firstMet.end(), s.shadowAlpha) == firstMet.end()) {
        firstMet.push_back(s.shadowAlpha);
      }
      ASSERT_GE(s.shadowIndex, 0);
      ASSERT_EQ(profile.shadowAlphas[size_t(s.shadowIndex)], s.shadowAlpha);
      ASSERT_EQ(profile.shadowMaskBytes[size_t(s.shadowIndex)], ShadowMaskByte(s.shadowAlpha));
    }
  }
  EXPECT_EQ(firstMet, profile.shadowAlphas);
}

}  // namespace
