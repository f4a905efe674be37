// Every primitive on generated work: random pens, brushes, raster
// operations, clip regions and coordinates, near and far. Nothing outside
// the clip region may change, and nothing may crash or write outside the
// bitmap (the sanitizer build runs this too).
#include <gtest/gtest.h>

#include <random>

#include "gdi_canvas.h"

namespace {

constexpr int kWidth = 24, kHeight = 18;

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
  int Coordinate() {
    if (Chance(0.08)) return Chance(0.5) ? Int(-30000, 30000) : Int(-(1 << 26), 1 << 26);
    return Int(-8, kWidth + 8);
  }
  POINT Point() { return POINT{Coordinate(), Coordinate()}; }

  HPEN Pen() {
    LOGBRUSH brush{BS_SOLID, RGB(Int(0, 255), 30, 200), 0};
    switch (Int(0, 3)) {
      case 0: return CreatePen(Int(0, 6), Int(0, 6), brush.lbColor);
      case 1: {
        DWORD caps[] = {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT};
        DWORD joins[] = {PS_JOIN_ROUND, PS_JOIN_BEVEL, PS_JOIN_MITER};
        DWORD style = PS_GEOMETRIC | DWORD(Int(0, 4)) | caps[Int(0, 2)] | joins[Int(0, 2)];
        return ExtCreatePen(style, Int(1, 9), &brush, 0, nullptr);
      }
      case 2: return ExtCreatePen(PS_COSMETIC | DWORD(Int(0, 4)), 1, &brush, 0, nullptr);
      default: return CreatePen(PS_SOLID, 1, brush.lbColor);
    }
  }

  std::mt19937& engine() { return random_; }

 private:
  std::mt19937 random_;
};

void DrawSomething(Generator& g, HDC dc, HDC other) {
  POINT a = g.Point(), b = g.Point(), s = g.Point(), e = g.Point();
  std::vector<POINT> points(size_t(g.Int(1, 7)));
  for (POINT& p : points) p = g.Point();
  RECT rect{a.x, a.y, b.x, b.y};
  const DWORD rops[] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, PATCOPY, DSTINVERT, BLACKNESS, WHITENESS};
  switch (g.Int(0, 10)) {
    case 0:
      MoveToEx(dc, a.x, a.y, nullptr);
      LineTo(dc, b.x, b.y);
      break;
    case 1: Polyline(dc, points.data(), int(points.size())); break;
    case 2: Rectangle(dc, a.x, a.y, b.x, b.y); break;
    case 3: Ellipse(dc, a.x, a.y, b.x, b.y); break;
    case 4: Arc(dc, a.x, a.y, b.x, b.y, s.x, s.y, e.x, e.y); break;
    case 5: Pie(dc, a.x, a.y, b.x, b.y, s.x, s.y, e.x, e.y); break;
    case 6: Chord(dc, a.x, a.y, b.x, b.y, s.x, s.y, e.x, e.y); break;
    case 7: Polygon(dc, points.data(), int(points.size())); break;
    case 8: FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))); break;
    case 9: SetPixelV(dc, a.x, a.y, RGB(1, 2, 3)); break;
    default:
      BitBlt(dc, a.x, a.y, g.Int(0, 40), g.Int(0, 40), other, s.x, s.y, rops[g.Int(0, 7)]);
      break;
  }
}

TEST(GdiClipping, NoPrimitiveChangesAPixelOutsideTheClipRegion) {
  Generator g(77);
  GdiCanvas source(kWidth, kHeight);
  for (int i = 0; i < kWidth * kHeight; ++i) source.pixels()[i] = g.engine()();
  for (int round = 0; round < 500; ++round) {
    GdiCanvas canvas(kWidth, kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i) canvas.pixels()[i] = 0x00ABCDEFu ^ uint32_t(i);
    std::vector<uint32_t> before(canvas.pixels(), canvas.pixels() + kWidth * kHeight);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    for (int k = g.Int(0, 3); k > 0; --k) {
      HRGN piece = CreateRectRgn(g.Int(-4, kWidth + 4), g.Int(-4, kHeight + 4), g.Int(-4, kWidth + 4),
                                 g.Int(-4, kHeight + 4));
      CombineRgn(clip, clip, piece, g.Chance(0.7) ? RGN_OR : RGN_XOR);
      DeleteObject(piece);
    }
    bool clipped = g.Chance(0.8);
    if (clipped) SelectClipRgn(canvas.dc(), clip);
    Selected pen(canvas.dc(), g.Pen());
    SelectObject(canvas.dc(), GetStockObject(g.Chance(0.3) ? NULL_BRUSH : LTGRAY_BRUSH));
    SetROP2(canvas.dc(), g.Int(R2_BLACK, R2_WHITE));
    SetBkMode(canvas.dc(), g.Chance(0.5) ? OPAQUE : TRANSPARENT);
    for (int k = 0; k < 3; ++k) DrawSomething(g, canvas.dc(), g.Chance(0.3) ? canvas.dc() : source.dc());
    for (int y = 0; y < kHeight && clipped; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (!PtInRegion(clip, x, y)) {
          ASSERT_EQ(canvas.At(x, y), before[size_t(y) * kWidth + x]) << "round " << round << " at " << x << "," << y;
        }
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(clip);
  }
}

}  // namespace
