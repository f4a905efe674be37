#include "platform/gdi/lines_geometric.h"

#include <algorithm>
#include <cmath>

namespace gdi {
namespace {

constexpr double kMiterLimit = 10.0;  // the DC default

struct Vec {
  double x, y;
  bool smooth = false;  // a sample of a curve rather than a corner
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Length(Vec a) { return std::sqrt(Dot(a, a)); }
Vec ToVec(PathPoint p) { return {p.x, p.y, p.smooth}; }

class Outline {
 public:
  explicit Outline(const PenShape& pen) : pen_(pen), half_(pen.width * 0.5) {}

  void Polygon(std::initializer_list<Vec> points) { Polygon(std::vector<Vec>(points)); }
  void Polygon(const std::vector<Vec>& points) {
    Contour contour;
    double area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      const Vec& a = points[i];
      const Vec& b = points[(i + 1) % points.size()];
      area += a.x * b.y - b.x * a.y;
      contour.push_back(FixedPoint{std::llround(a.x * kFixedOne), std::llround(a.y * kFixedOne)});
    }
    if (area == 0) return;
    if (area < 0) std::reverse(contour.begin(), contour.end());
    contours_.push_back(std::move(contour));
  }

  void Disc(Vec centre) {
    // Clamped before the conversion: a pen of 2^30 pixels and more would not
    // fit an int, and needs no more samples than a smaller one anyway.
    int count = int(std::clamp(half_ * 4 + 8, 8.0, 720.0));
    std::vector<Vec> points;
    for (int k = 0; k < count; ++k) {
      double a = 2 * M_PI * k / count;
      points.push_back(Vec{centre.x + half_ * std::cos(a), centre.y + half_ * std::sin(a)});
    }
    Polygon(points);
  }

  void Segment(Vec p, Vec q) {
    Vec d = q - p;
    Vec n = Vec{-d.y, d.x} * (half_ / Length(d));
    Polygon({p + n, q + n, q - n, p - n});
  }

  // The cap at end point p of a segment running away from p along unit d.
  void Cap(Vec p, Vec d) {
    if (pen_.cap == PS_ENDCAP_ROUND) {
      Disc(p);
    } else if (pen_.cap == PS_ENDCAP_SQUARE) {
      Vec n = Vec{-d.y, d.x} * half_, back = d * -half_;
      Polygon({p + n, p - n, p - n + back, p + n + back});
    }
  }

  // The join at v between a segment arriving along unit d1 and one leaving
  // along unit d2. Samples of a curve meet at all but straight angles and
  // are joined bevelled whatever the pen says.
  void Join(Vec v, Vec d1, Vec d2) {
    if (std::abs(d1.x * d2.y - d1.y * d2.x) < 1e-12 && Dot(d1, d2) > 0) return;
    DWORD join = v.smooth ? PS_JOIN_BEVEL : pen_.join;
    if (join == PS_JOIN_ROUND) {
      Disc(v);
      return;
    }
    Vec n1 = Vec{-d1.y, d1.x}, n2 = Vec{-d2.y, d2.x};
    // The outer corner lies on the side the path turns away from.
    double side = Dot(n1, d2) > 0 ? -1.0 : 1.0;
    Vec a = v + n1 * (side * half_), b = v + n2 * (side * half_);
    Vec sum = (n1 + n2) * side;
    double cos_half = Length(sum) / 2;
    if (join == PS_JOIN_MITER && cos_half > 1 / kMiterLimit) {
      Vec tip = v + sum * (half_ / (cos_half * Length(sum)));
      Polygon({v, a, tip, b});
    } else {
      Polygon({v, a, b});
    }
  }

  // One connected run of the path.
  void Run(const std::vector<Vec>& run, bool closed) {
    std::vector<Vec> points;
    for (const Vec& p : run)
      if (points.empty() || points.back().x != p.x || points.back().y != p.y)
        points.push_back(p);
      else
        points.back().smooth = points.back().smooth && p.smooth;
    if (points.empty()) return;
    if (points.size() == 1) {
      if (pen_.cap == PS_ENDCAP_ROUND) Disc(points[0]);
      if (pen_.cap == PS_ENDCAP_SQUARE)
        Polygon({points[0] + Vec{-half_, -half_}, points[0] + Vec{half_, -half_}, points[0] + Vec{half_, half_},
                 points[0] + Vec{-half_, half_}});
      return;
    }
    size_t segments = closed ? points.size() : points.size() - 1;
    auto direction = [&](size_t i) {
      Vec d = points[(i + 1) % points.size()] - points[i];
      return d * (1 / Length(d));
    };
    for (size_t i = 0; i < segments; ++i) Segment(points[i], points[(i + 1) % points.size()]);
    for (size_t i = closed ? 0 : 1; i < points.size(); ++i) {
      if (!closed && i == points.size() - 1) break;
      size_t before = (i + segments - 1) % segments;
      Join(points[i], direction(before), direction(i));
    }
    if (!closed) {
      Cap(points.front(), direction(0));
      Cap(points.back(), direction(segments - 1) * -1);
    }
  }

  std::vector<Contour> Take() { return std::move(contours_); }

 private:
  const PenShape& pen_;
  double half_;
  std::vector<Contour> contours_;
};

std::vector<Vec> WithoutRepeats(const std::vector<PathPoint>& path, bool closed) {
  std::vector<Vec> points;
  for (const PathPoint& p : path)
    if (points.empty() || points.back().x != p.x || points.back().y != p.y)
      points.push_back(ToVec(p));
    else
      points.back().smooth = points.back().smooth && p.smooth;
  while (closed && points.size() > 1 && points.back().x == points.front().x && points.back().y == points.front().y)
    points.pop_back();
  return points;
}

// The part [t0, t1] of segment a -> b inside the area; false when none.
bool ClipSegment(Vec a, Vec b, const StrokeArea& area, double* t0, double* t1) {
  *t0 = 0;
  *t1 = 1;
  Vec d = b - a;
  const double p[4] = {-d.x, d.x, -d.y, d.y};
  const double q[4] = {a.x - area.left, area.right - a.x, a.y - area.top, area.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0)
      *t0 = std::max(*t0, t);
    else
      *t1 = std::min(*t1, t);
  }
  return *t0 <= *t1;
}

// Cuts the path into its dashes, each an open run of its own. Stretches of
// the path outside the area only move the pattern on, so a dashed line
// millions of pixels long costs what its visible part costs.
class DashWalker {
 public:
  DashWalker(const std::vector<int>& dashes, Outline& outline) : dashes_(dashes), outline_(outline) {
    for (int d : dashes) period_ += d;
    left_ = dashes[0];
  }

  void Segment(Vec a, Vec b, const StrokeArea& area) {
    double length = Length(b - a), t0, t1;
    if (!ClipSegment(a, b, area, &t0, &t1)) {
      Skip(length);
      return;
    }
    Skip(length * t0);
    Walk(a + (b - a) * t0, a + (b - a) * t1);
    Skip(length * (1 - t1));
  }

  void Finish() {
    if (On()) outline_.Run(run_, false);
    run_.clear();
  }

 private:
  bool On() const { return k_ % 2 == 0; }

  void Next(Vec at) {
    if (On()) outline_.Run(run_, false);
    run_.assign(1, at);
    k_ = (k_ + 1) % dashes_.size();
    left_ = dashes_[k_];
  }

  void Walk(Vec a, Vec b) {
    if (run_.empty()) run_.push_back(a);
    while (left_ == 0) Next(a);
    double length = Length(b - a), done = 0;
    while (length - done > left_) {
      done += left_;
      Vec at = a + (b - a) * (done / length);
      if (On()) run_.push_back(at);
      Next(at);
      while (left_ == 0) Next(at);
    }
    left_ -= length - done;
    if (On()) run_.push_back(b);
  }

  // Moves the pattern on without drawing; the run in progress ends here,
  // outside the area, where its cap cannot be seen.
  void Skip(double length) {
    if (length <= 0) return;
    Finish();
    length = std::fmod(length, double(period_));
    while (length > left_) {
      length -= left_;
      k_ = (k_ + 1) % dashes_.size();
      left_ = dashes_[k_];
    }
    left_ -= length;
  }

  const std::vector<int>& dashes_;
  Outline& outline_;
  int64_t period_ = 0;
  size_t k_ = 0;
  double left_;  // of the current dash or gap
  std::vector<Vec> run_;
};

void DashedRuns(const std::vector<Vec>& points, bool closed, const std::vector<int>& dashes, const StrokeArea& area,
                Outline& outline) {
  std::vector<Vec> path = points;
  if (closed) path.push_back(points.front());
  DashWalker walker(dashes, outline);
  for (size_t i = 0; i + 1 < path.size(); ++i) walker.Segment(path[i], path[i + 1], area);
  walker.Finish();
}

}  // namespace

std::vector<Contour> StrokeOutline(const std::vector<PathPoint>& path, bool closed, const PenShape& pen,
                                   const StrokeArea& visible) {
  Outline outline(pen);
  std::vector<Vec> points = WithoutRepeats(path, closed);
  if (points.empty()) return {};
  if (points.size() < 3) closed = false;
  if (pen.dashes.empty() || points.size() == 1)
    outline.Run(points, closed);
  else
    DashedRuns(points, closed, pen.dashes, visible.Grown(pen.width + 2.0), outline);
  return outline.Take();
}

}  // namespace gdi
