// The rasteriser: rows top to bottom, each by the cheapest of its row
// classes, every one of which writes exactly the per-pixel rule's values.
// Only the left half of a row is evaluated; each value written at column
// col is also written at W - 1 - col.
#include <algorithm>
#include <cstring>
#include <optional>

#include "toolkit/rounded_shape_rule.h"
#include "toolkit/rounded_shape_tables.h"
#include "toolkit/shape_profile.h"

namespace {

class ShapeWriter {
 public:
  ShapeWriter(const RoundedShapeParams& p, const ShapeBounds& b, const RasterPaths& paths, uint32_t* pixels,
              uint8_t* coverage)
      : p_(p), b_(b), paths_(paths), pixels_(pixels), coverage_(coverage) {}

  void Run() {
    std::optional<StraightRowTables> straight;
    if (b_.fastPath && paths_.straightRows) straight.emplace(p_, b_.padding);
    const ShapeProfile* profile = nullptr;
    ShapeProfile fresh;
    if (b_.profileMode) profile = FindProfile(fresh);
    std::optional<ShadowColourTable> shadowColours;
    if (profile != nullptr && !profile->shadowAlphas.empty()) shadowColours.emplace(p_, profile->shadowAlphas);
    shadowColours_ = shadowColours ? &*shadowColours : nullptr;
    for (int64_t row = 0; row < b_.height; ++row) {
      BeginRow(row);
      if (straight && b_.firstStraight <= y_ && y_ <= b_.lastStraight) {
        StraightRow(*straight);
      } else if (!b_.profileMode) {
        GenericRow();
      } else if (profile != nullptr) {
        ProfiledRow(*profile);
      } else {
        UnprofiledRow();
      }
    }
  }

 private:
  ProfileGeometry Geometry() const {
    return ProfileGeometry{b_.padding,   b_.fastPath && paths_.straightRows, b_.firstStraight, b_.lastStraight,
                           b_.cornerEnd, b_.halfWidth};
  }

  const ShapeProfile* FindProfile(ShapeProfile& fresh) const {
    switch (paths_.profile) {
      case ProfileChoice::Cache:
        return LookupShapeProfile(p_, Geometry());
      case ProfileChoice::BuildFresh:
        fresh = BuildShapeProfile(p_, Geometry());
        return &fresh;
      case ProfileChoice::Never:
        break;
    }
    return nullptr;
  }

  void BeginRow(int64_t row) {
    y_ = row - b_.padding;
    rowPixels_ = pixels_ + size_t(row) * size_t(b_.width);
    rowCoverage_ = coverage_ != nullptr ? coverage_ + size_t(row) * size_t(b_.width) : nullptr;
    fill_ = RowFill(p_, y_);
    fillPixel_ = PackRgb(fill_);
  }

  // Writes [from, to) directly, without mirroring.
  void Span(int64_t from, int64_t to, uint32_t pixel, uint8_t coverage) {
    if (to <= from) return;
    FillSpan32Using(paths_.fills, rowPixels_ + from, size_t(to - from), pixel);
    if (rowCoverage_ != nullptr) std::memset(rowCoverage_ + from, coverage, size_t(to - from));
  }

  // Writes [from, to) of the left half and its mirror image.
  void MirroredSpan(int64_t from, int64_t to, uint32_t pixel, uint8_t coverage) {
    Span(from, to, pixel, coverage);
    Span(b_.width - to, b_.width - from, pixel, coverage);
  }

  void Put(int64_t col, ShadedPixel shaded) {
    const int64_t mirror = b_.width - 1 - col;
    rowPixels_[col] = shaded.pixel;
    rowPixels_[mirror] = shaded.pixel;
    if (rowCoverage_ != nullptr) {
      rowCoverage_[col] = shaded.coverage;
      rowCoverage_[mirror] = shaded.coverage;
    }
  }

  void EvaluateSpan(int64_t from, int64_t to) {
    for (int64_t col = std::max<int64_t>(from, 0); col < to; ++col) {
      Put(col, ShadeSample(p_, SampleAt(p_, double(col - b_.padding), double(y_)), fill_));
    }
  }

  bool MiddleIsPureFill() const { return IsInnerRow(p_, y_) && b_.cornerEnd < b_.middleEnd; }

  void StraightRow(const StraightRowTables& t) {
    const int64_t P = b_.padding;
    const int64_t W = b_.width;
    const int64_t bw = p_.borderWidth;
    std::memcpy(rowPixels_, t.leftColour.data(), size_t(P) * sizeof(uint32_t));
    std::memcpy(rowPixels_ + W - P, t.rightColour.data(), size_t(P) * sizeof(uint32_t));
    for (int64_t k = 0; k < bw; ++k) {
      const uint32_t border = PackRgb(MixRgb(fill_, p_.borderRgb, t.ramp[size_t(k)]));
      rowPixels_[P + k] = border;
      rowPixels_[W - P - 1 - k] = border;
    }
    FillSpan32Using(paths_.fills, rowPixels_ + P + bw, size_t(W - 2 * P - 2 * bw), fillPixel_);
    if (rowCoverage_ != nullptr) {
      std::memcpy(rowCoverage_, t.leftMask.data(), size_t(P));
      std::memset(rowCoverage_ + P, 255, size_t(W - 2 * P));
      std::memcpy(rowCoverage_ + W - P, t.rightMask.data(), size_t(P));
    }
  }

  void GenericRow() {
    if (MiddleIsPureFill()) {
      Span(std::max<int64_t>(b_.cornerEnd, 0), b_.middleEnd, fillPixel_, 255);
      EvaluateSpan(0, std::min(b_.cornerEnd, b_.halfWidth));
    } else {
      EvaluateSpan(0, b_.halfWidth);
    }
  }

  ShadedPixel MiddleColour(const ShapeSample& middle) const {
    if (MiddleIsPureFill()) return ShadedPixel{fillPixel_, 255};
    return ShadeSample(p_, middle, fill_);
  }

  double MiddleX() const { return double(b_.cornerEnd - b_.padding); }

  void UnprofiledRow() {
    const ShapeSample middle = SampleAt(p_, MiddleX(), double(y_));
    if (!RowMiddleIsUniform(p_, middle, y_, MiddleX())) {
      GenericRow();
      return;
    }
    const ShadedPixel colour = MiddleColour(middle);
    Span(b_.cornerEnd, b_.width - b_.cornerEnd, colour.pixel, colour.coverage);
    EvaluateSpan(0, b_.cornerEnd);
  }

  // The row's index among the profile's rows, or -1 when it holds none.
  int64_t ProfileRowIndex(const ShapeProfile& profile) const {
    int64_t index = -1;
    if (y_ < profile.skipFirst) {
      index = y_ + b_.padding;
    } else if (y_ > profile.skipLast) {
      index = (y_ - profile.skipLast - 1) + (profile.skipFirst + b_.padding);
    }
    if (index >= int64_t(profile.rows.size()) || profile.stride != b_.cornerEnd) return -1;
    return index;
  }

  void ProfiledRow(const ShapeProfile& profile) {
    const int64_t index = ProfileRowIndex(profile);
    if (index < 0) {
      GenericRow();
      return;
    }
    const RowProfile& rp = profile.rows[size_t(index)];
    const ShapeSample* samples = profile.samples.data() + size_t(index) * size_t(profile.stride);
    if (rp.uniformMiddle) {
      const ShadedPixel colour = MiddleColour(rp.middle);
      Span(b_.cornerEnd, b_.width - b_.cornerEnd, colour.pixel, colour.coverage);
      CornerFromProfile(profile, rp, samples);
      return;
    }
    // A row whose middle is pure fill always has a uniform middle (its
    // middle sample is fully covered), so only rows crossing a border band
    // or lying outside the shape come here.
    CornerFromProfile(profile, rp, samples);
    EvaluateSpan(b_.cornerEnd, b_.halfWidth);
  }

  void CornerFromProfile(const ShapeProfile& profile, const RowProfile& rp, const ShapeSample* samples) {
    MirroredSpan(0, rp.lead, PackRgb(p_.backdrop), 0);
    MirroredSpan(rp.end, b_.cornerEnd, fillPixel_, 255);
    for (int64_t col = rp.lead; col < rp.end; ++col) {
      const ShapeSample& s = samples[col];
      if (s.shadowIndex >= 0 && shadowColours_ != nullptr) {
        Put(col, ShadedPixel{shadowColours_->colours[size_t(s.shadowIndex)],
                             profile.shadowMaskBytes[size_t(s.shadowIndex)]});
      } else {
        Put(col, ShadeSample(p_, s, fill_));
      }
    }
  }

  const RoundedShapeParams& p_;
  const ShapeBounds& b_;
  const RasterPaths& paths_;
  uint32_t* pixels_;
  uint8_t* coverage_;
  const ShadowColourTable* shadowColours_ = nullptr;
  int64_t y_ = 0;
  uint32_t* rowPixels_ = nullptr;
  uint8_t* rowCoverage_ = nullptr;
  Rgb fill_;
  uint32_t fillPixel_ = 0;
};

// Resizing keeps a reused buffer's memory: its pages are already mapped.
void Rasterize(const RoundedShapeParams& p, ShapePixels& pixels, std::vector<uint8_t>* coverage, int32_t* width,
               int32_t* height, const RasterPaths& paths) {
  const ShapeBounds b = ComputeShapeBounds(p);
  pixels.resize(size_t(b.width) * size_t(b.height));
  if (coverage != nullptr) coverage->resize(pixels.size());
  ShapeWriter(p, b, paths, pixels.data(), coverage != nullptr ? coverage->data() : nullptr).Run();
  if (width != nullptr) *width = int32_t(b.width);
  if (height != nullptr) *height = int32_t(b.height);
}

}  // namespace

ShapePixels RasterizeRoundedShapeWith(const RoundedShapeParams& p, std::vector<uint8_t>* coverage,
                                      int32_t* width, int32_t* height, const RasterPaths& paths) {
  ShapePixels pixels;
  Rasterize(p, pixels, coverage, width, height, paths);
  return pixels;
}

ShapePixels RasterizeRoundedShape(const RoundedShapeParams& params, std::vector<uint8_t>* coverage,
                                            int32_t* width, int32_t* height) {
  return RasterizeRoundedShapeWith(params, coverage, width, height, RasterPaths{});
}

void RasterizeRoundedShapeInto(const RoundedShapeParams& params, ShapePixels& pixels, std::vector<uint8_t>* coverage,
                               int32_t* width, int32_t* height) {
  Rasterize(params, pixels, coverage, width, height, RasterPaths{});
}
