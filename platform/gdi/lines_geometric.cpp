#include "platform/gdi/lines_geometric.h"

#include <algorithm>
#include <cmath>

namespace gdi {
namespace {

constexpr double kMiterLimit = 10.0;  // the DC default

struct Vec {
  double x, y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Length(Vec a) { return std::sqrt(Dot(a, a)); }
Vec ToVec(PathPoint p) { return {p.x, p.y}; }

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
    int count = std::clamp(int(half_ * 4) + 8, 8, 720);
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
  // along unit d2.
  void Join(Vec v, Vec d1, Vec d2) {
    if (std::abs(d1.x * d2.y - d1.y * d2.x) < 1e-12 && Dot(d1, d2) > 0) return;
    if (pen_.join == PS_JOIN_ROUND) {
      Disc(v);
      return;
    }
    Vec n1 = Vec{-d1.y, d1.x}, n2 = Vec{-d2.y, d2.x};
    // The outer corner lies on the side the path turns away from.
    double side = Dot(n1, d2) > 0 ? -1.0 : 1.0;
    Vec a = v + n1 * (side * half_), b = v + n2 * (side * half_);
    Vec sum = (n1 + n2) * side;
    double cos_half = Length(sum) / 2;
    if (pen_.join == PS_JOIN_MITER && cos_half > 1 / kMiterLimit) {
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
      if (points.empty() || points.back().x != p.x || points.back().y != p.y) points.push_back(p);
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
    if (points.empty() || points.back().x != p.x || points.back().y != p.y) points.push_back(ToVec(p));
  while (closed && points.size() > 1 && points.back().x == points.front().x && points.back().y == points.front().y)
    points.pop_back();
  return points;
}

// Cuts the path into its dashes, each an open run of its own.
void DashedRuns(const std::vector<Vec>& points, bool closed, const std::vector<int>& dashes, Outline& outline) {
  std::vector<Vec> path = points;
  if (closed) path.push_back(points.front());
  size_t k = 0;
  double left = dashes[0];  // of the current dash or gap
  std::vector<Vec> run{path[0]};
  auto flip = [&](Vec at) {
    bool was_on = k % 2 == 0;
    if (was_on) outline.Run(run, false);
    run.assign(1, at);
    k = (k + 1) % dashes.size();
    left = dashes[k];
  };
  while (left == 0) flip(path[0]);
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    Vec a = path[i], b = path[i + 1];
    double length = Length(b - a), done = 0;
    while (length - done > left) {
      done += left;
      Vec at = a + (b - a) * (done / length);
      if (k % 2 == 0) run.push_back(at);
      flip(at);
      while (left == 0) flip(at);
    }
    left -= length - done;
    if (k % 2 == 0) run.push_back(b);
  }
  if (k % 2 == 0) outline.Run(run, false);
}

}  // namespace

std::vector<Contour> StrokeOutline(const std::vector<PathPoint>& path, bool closed, const PenShape& pen) {
  Outline outline(pen);
  std::vector<Vec> points = WithoutRepeats(path, closed);
  if (points.empty()) return {};
  if (points.size() < 3) closed = false;
  if (pen.dashes.empty() || points.size() == 1)
    outline.Run(points, closed);
  else
    DashedRuns(points, closed, pen.dashes, outline);
  return outline.Take();
}

}  // namespace gdi
