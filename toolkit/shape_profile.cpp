// The process-wide profile cache and the counts of geometries seen once.
// A profile is built only on a geometry's second request, so shapes drawn
// once never pay for it. Both maps are emptied whole at their limits.
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "toolkit/shape_profile.h"

namespace {

constexpr size_t kProfileLimit = 128;
constexpr size_t kSeenLimit = 512;

struct ProfileKey {
  int32_t shapeWidth;
  int32_t shapeHeight;
  int32_t cornerRadius;
  int32_t borderWidth;
  int32_t shadowOffset;
  int32_t shadowBlur;
  double shadowOpacity;

  bool operator==(const ProfileKey& o) const {
    return shapeWidth == o.shapeWidth && shapeHeight == o.shapeHeight && cornerRadius == o.cornerRadius &&
           borderWidth == o.borderWidth && shadowOffset == o.shadowOffset && shadowBlur == o.shadowBlur &&
           shadowOpacity == o.shadowOpacity;
  }
};

struct ProfileKeyHash {
  size_t operator()(const ProfileKey& k) const {
    constexpr uint64_t kPrime = 0x100000001b3ull;
    uint64_t h = 0x14650fb0739d0383ull;
    for (int32_t v : {k.shapeWidth, k.shapeHeight, k.cornerRadius, k.borderWidth, k.shadowOffset, k.shadowBlur}) {
      h = (h ^ uint64_t(uint32_t(v))) * kPrime;
    }
    uint64_t bits = 0;
    std::memcpy(&bits, &k.shadowOpacity, sizeof bits);
    return size_t((h ^ bits) * kPrime);
  }
};

using ProfileMap = std::unordered_map<ProfileKey, ShapeProfile, ProfileKeyHash>;
using SeenMap = std::unordered_map<ProfileKey, unsigned, ProfileKeyHash>;

ProfileMap& Profiles() {
  static ProfileMap profiles;
  return profiles;
}

SeenMap& SeenCounts() {
  static SeenMap seen;
  return seen;
}

uint64_t build_count = 0;

ProfileKey KeyOf(const RoundedShapeParams& p) {
  return ProfileKey{p.shapeWidth,   p.shapeHeight, p.cornerRadius,  p.borderWidth,
                    p.shadowOffset, p.shadowBlur,  p.shadowOpacity};
}

}  // namespace

const ShapeProfile* LookupShapeProfile(const RoundedShapeParams& params, const ProfileGeometry& g) {
  if (params.shapeWidth <= 0 || params.shapeHeight <= 0 || g.padding < 0 || g.cornerEnd <= 0 ||
      g.cornerEnd >= g.halfWidth || std::isnan(params.shadowOpacity)) {
    return nullptr;
  }
  const ProfileKey key = KeyOf(params);
  ProfileMap& profiles = Profiles();
  if (auto found = profiles.find(key); found != profiles.end()) return &found->second;
  SeenMap& seen = SeenCounts();
  if (++seen[key] == 1) {
    if (seen.size() > kSeenLimit) seen.clear();
    return nullptr;
  }
  seen.erase(key);
  ShapeProfile profile = BuildShapeProfile(params, g);
  ++build_count;
  if (profiles.size() >= kProfileLimit) profiles.clear();
  return &profiles.emplace(key, std::move(profile)).first->second;
}

ShapeProfileCounts ShapeProfileCountsNow() {
  return ShapeProfileCounts{Profiles().size(), SeenCounts().size(), build_count};
}
