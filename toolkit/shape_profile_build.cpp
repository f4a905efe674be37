// Building a shape profile: the samples of every corner row, trimmed to the
// columns that need a per-pixel blend, with their distinct shadow alphas.
#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "toolkit/rounded_shape_rule.h"
#include "toolkit/shape_profile.h"

namespace {

constexpr size_t kAlphaSlots = 1024;
// Past this many distinct alphas the index would fill up; the table is then
// searched from the start instead.
constexpr size_t kIndexedAlphaLimit = 699;
constexpr size_t kAlphaReserve = 128;

uint64_t BitsOf(double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// The positions of a profile's shadow alphas, found by their bit patterns
// (alphas are above 0, so no pattern is 0, the empty mark).
class AlphaIndex {
 public:
  AlphaIndex(std::vector<double>& alphas, std::vector<uint8_t>& maskBytes) : alphas_(alphas), maskBytes_(maskBytes) {
    keys_.fill(0);
  }

  // The first position of alpha in the table, appending it when new.
  int32_t PositionOf(double alpha) {
    if (alphas_.size() > kIndexedAlphaLimit) return SearchTable(alpha);
    const uint64_t key = BitsOf(alpha);
    size_t slot = size_t(((key ^ (key >> 33)) * 21) & (kAlphaSlots - 1));
    while (keys_[slot] != 0) {
      if (keys_[slot] == key) return positions_[slot];
      slot = (slot + 1) & (kAlphaSlots - 1);
    }
    keys_[slot] = key;
    positions_[slot] = Append(alpha);
    return positions_[slot];
  }

 private:
  int32_t SearchTable(double alpha) {
    for (size_t j = 0; j < alphas_.size(); ++j) {
      if (alphas_[j] == alpha) return int32_t(j);
    }
    return Append(alpha);
  }

  int32_t Append(double alpha) {
    alphas_.push_back(alpha);
    maskBytes_.push_back(ShadowMaskByte(alpha));
    return int32_t(alphas_.size() - 1);
  }

  std::vector<double>& alphas_;
  std::vector<uint8_t>& maskBytes_;
  std::array<uint64_t, kAlphaSlots> keys_;
  std::array<int32_t, kAlphaSlots> positions_{};
};

bool IsPureBackdrop(const ShapeSample& s) { return s.coverage <= 0 && s.shadowAlpha <= 0; }
bool IsPureFill(const ShapeSample& s) { return s.coverage >= 1 && s.borderMix < 0; }
bool IsPureShadow(const ShapeSample& s) { return s.coverage <= 0 && s.shadowAlpha > 0; }

void BuildRow(const RoundedShapeParams& p, const ProfileGeometry& g, int64_t y, ShapeProfile& profile,
              AlphaIndex& index) {
  const int32_t stride = profile.stride;
  const double middleX = double(g.cornerEnd - g.padding);
  RowProfile row;
  row.middle = SampleAt(p, middleX, double(y));
  const size_t first = profile.samples.size();
  for (int32_t i = 0; i < stride; ++i) profile.samples.push_back(SampleAt(p, double(i - g.padding), double(y)));
  ShapeSample* samples = profile.samples.data() + first;
  int32_t lead = 0;
  while (lead < stride && IsPureBackdrop(samples[lead])) ++lead;
  int32_t end = stride;
  if (lead < stride) {
    while (end > lead && IsPureFill(samples[end - 1])) --end;
  }
  for (int32_t i = lead; i < end; ++i) {
    if (IsPureShadow(samples[i])) samples[i].shadowIndex = index.PositionOf(samples[i].shadowAlpha);
  }
  row.lead = lead;
  row.end = end;
  row.uniformMiddle = RowMiddleIsUniform(p, row.middle, y, middleX);
  profile.rows.push_back(row);
}

}  // namespace

ShapeProfile BuildShapeProfile(const RoundedShapeParams& params, const ProfileGeometry& g) {
  ShapeProfile profile;
  const int64_t sh = params.shapeHeight;
  int64_t bottomRows = 0;
  if (g.fastPath && g.lastStraight >= g.firstStraight) {
    profile.skipFirst = int32_t(g.firstStraight);
    profile.skipLast = int32_t(g.lastStraight);
    bottomRows = std::max<int64_t>(0, sh + g.padding - g.lastStraight - 1);
  } else {
    profile.skipFirst = profile.skipLast = int32_t(sh + g.padding);
  }
  profile.stride = int32_t(g.cornerEnd);
  const int64_t rowCount = g.padding + profile.skipFirst + bottomRows;
  if (rowCount < 0) throw std::length_error("shape profile rows");
  profile.rows.reserve(size_t(rowCount));
  profile.samples.reserve(size_t(rowCount) * size_t(profile.stride));
  profile.shadowAlphas.reserve(kAlphaReserve);
  profile.shadowMaskBytes.reserve(kAlphaReserve);
  AlphaIndex index(profile.shadowAlphas, profile.shadowMaskBytes);
  for (int64_t y = -g.padding; y < profile.skipFirst; ++y) BuildRow(params, g, y, profile, index);
  for (int64_t y = int64_t(profile.skipLast) + 1; y < sh + g.padding; ++y) BuildRow(params, g, y, profile, index);
  return profile;
}
