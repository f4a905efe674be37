// Fill styles: tiles and stipples laid from the GC's origin in every fill
// call, transparent and opaque stipples, the GC's function, clipping, and
// the solid fill that a missing tile or stipple leaves.
#include <functional>

#include "drawing_fixture.h"

namespace {

using namespace drawing_test;

constexpr uint32_t kBack = 0x000000FF;
constexpr uint32_t kOld = 0x00123456;
constexpr uint32_t kTileA = 0x0000FF00, kTileB = 0x00FF00FF, kTileC = 0x00808080;

const Palette kLegend = {{kPaper, '.'}, {kInk, '#'}, {kBack, 'b'}, {kOld, '_'},
                         {kTileA, 'A'}, {kTileB, 'B'}, {kTileC, 'C'}};

class FillStyleTest : public DrawingTest {
 protected:
  // A 3 x 2 tile: A B C over C A B.
  Pixmap NewTile() {
    Pixmap tile = NewPixmap(3, 2);
    const uint32_t words[] = {kTileA, kTileB, kTileC, kTileC, kTileA, kTileB};
    std::copy(std::begin(words), std::end(words), xdisplay::LookupDrawable(tile)->pixels);
    return tile;
  }
};

using FillCall = std::function<void(Display*, Drawable, GC)>;

struct NamedFill {
  const char* name;
  FillCall fill;
};

const NamedFill kFills[] = {
    {"rectangle", [](Display* d, Drawable p, GC gc) { XFillRectangle(d, p, gc, 1, 2, 9, 7); }},
    {"rectangles",
     [](Display* d, Drawable p, GC gc) {
       XRectangle r[] = {{0, 0, 6, 4}, {3, 2, 8, 8}};
       XFillRectangles(d, p, gc, r, 2);
     }},
    {"pie", [](Display* d, Drawable p, GC gc) { XFillArc(d, p, gc, 0, 0, 11, 10, 30 * 64, 250 * 64); }},
    {"circle", [](Display* d, Drawable p, GC gc) { XFillArc(d, p, gc, 1, 1, 9, 9, 0, 360 * 64); }},
    {"polygon",
     [](Display* d, Drawable p, GC gc) {
       XPoint pts[] = {{1, 1}, {11, 4}, {3, 10}};
       XFillPolygon(d, p, gc, pts, 3, Complex, CoordModeOrigin);
     }},
};

// Each fill under each style against the rule: the pixels a one-colour
// tile covers are the fill's area; inside it a tile gives the tile's word
// at ((x - ts_x) mod 3, (y - ts_y) mod 2), a stipple the foreground where
// it is set and, opaque, the background where it is not; outside it and
// under unset transparent stipple bits, nothing changes.
TEST_F(FillStyleTest, EveryFillLaysThePatternFromTheOrigin) {
  const char* stipple_rows[] = {"#..", ".##"};
  for (const NamedFill& call : kFills) {
    for (int style : {FillTiled, FillStippled, FillOpaqueStippled}) {
      for (int origin : {0, 1, -4}) {
        Pixmap area = NewPixmap(12, 11), target = NewPixmap(12, 11);
        Fill(area, kOld);
        Fill(target, kOld);
        Pixmap plain = NewPixmap(1, 1);
        Fill(plain, kInk);
        GC gc = NewGC(kInk);
        XSetBackground(display_, gc, kBack);
        XSetFillStyle(display_, gc, FillTiled);
        XSetTile(display_, gc, plain);
        XSetTSOrigin(display_, gc, origin, -origin);
        call.fill(display_, area, gc);

        XSetFillStyle(display_, gc, style);
        XSetTile(display_, gc, NewTile());
        XSetStipple(display_, gc, NewMask({stipple_rows[0], stipple_rows[1]}));
        call.fill(display_, target, gc);
        int inside = 0;
        for (int y = 0; y < 11; ++y)
          for (int x = 0; x < 12; ++x) {
            int px = ((x - origin) % 3 + 3) % 3, py = ((y + origin) % 2 + 2) % 2;
            bool set = stipple_rows[py][px] == '#';
            const uint32_t tile[2][3] = {{kTileA, kTileB, kTileC}, {kTileC, kTileA, kTileB}};
            uint32_t want = kOld;
            if (PixelAt(area, x, y) == kInk) {
              ++inside;
              if (style == FillTiled) want = tile[py][px];
              if (style == FillStippled && set) want = kInk;
              if (style == FillOpaqueStippled) want = set ? kInk : kBack;
            }
            ASSERT_EQ(PixelAt(target, x, y), want) << call.name << " style " << style << " origin " << origin
                                                   << " at " << x << "," << y << "\n"
                                                   << Picture(target, kLegend);
          }
        EXPECT_GT(inside, 20) << call.name;
        XFreeGC(display_, gc);
      }
    }
  }
}

TEST_F(FillStyleTest, ATransparentStippleLeavesUnsetPixelsAndTakesTheFunction) {
  Pixmap target = NewPixmap(6, 3);
  Fill(target, kOld);
  GC gc = NewGC(kInk);
  XSetFillStyle(display_, gc, FillStippled);
  XSetStipple(display_, gc, NewMask({"#.", ".#"}));
  XSetTSOrigin(display_, gc, 1, 0);
  XFillRectangle(display_, target, gc, 0, 0, 6, 2);
  EXPECT_EQ(Picture(target, kLegend), Rows({"_#_#_#", "#_#_#_", "______"}));

  // XOR reaches the set pixels of a shape fill and no other.
  Fill(target, kOld);
  XSetFunction(display_, gc, GXxor);
  XPoint box[] = {{0, 0}, {6, 0}, {6, 3}, {0, 3}};
  XFillPolygon(display_, target, gc, box, 4, Convex, CoordModeOrigin);
  uint32_t mixed = kOld ^ kInk;
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(PixelAt(target, x, 0), x % 2 ? mixed : kOld) << x;
    EXPECT_EQ(PixelAt(target, x, 1), x % 2 ? kOld : mixed) << x;
  }
}

TEST_F(FillStyleTest, ClippingAndPatternsCombine) {
  Pixmap target = NewPixmap(5, 2);
  GC gc = NewGC(kInk);
  XSetFillStyle(display_, gc, FillTiled);
  XSetTile(display_, gc, NewTile());
  XRectangle keep{1, 0, 2, 2};
  XSetClipRectangles(display_, gc, 0, 0, &keep, 1, Unsorted);
  XFillRectangle(display_, target, gc, 0, 0, 5, 2);
  EXPECT_EQ(Picture(target, kLegend), Rows({".BC..", ".AB.."}));
}

TEST_F(FillStyleTest, FarAndHugeFillsPaintOnlyTheDrawable) {
  for (int style : {FillTiled, FillStippled, FillOpaqueStippled}) {
    Pixmap target = NewPixmap(4, 2);
    GC gc = NewGC(kInk);
    XSetBackground(display_, gc, kBack);
    XSetFillStyle(display_, gc, style);
    XSetTile(display_, gc, NewTile());
    XSetStipple(display_, gc, NewMask({"#."}));
    XFillRectangle(display_, target, gc, INT32_MIN, INT32_MIN, UINT32_MAX, UINT32_MAX);
    XPoint far[] = {{-32768, -32768}, {32767, -32768}, {32767, 32767}};
    XFillPolygon(display_, target, gc, far, 3, Convex, CoordModeOrigin);
    XFillArc(display_, target, gc, -30000, -30000, 65535, 65535, 0, 360 * 64);
    EXPECT_EQ(PixelAt(target, 0, 0), style == FillTiled ? kTileA : kInk) << style;
    XFreeGC(display_, gc);
  }
}

TEST_F(FillStyleTest, AMissingTileOrStippleFillsSolid) {
  Pixmap target = NewPixmap(3, 1);
  GC gc = NewGC(kInk);
  XSetFillStyle(display_, gc, FillTiled);
  XFillRectangle(display_, target, gc, 0, 0, 1, 1);
  Pixmap stipple = NewMask({"."});
  XFreePixmap(display_, stipple);
  XSetFillStyle(display_, gc, FillStippled);
  XSetStipple(display_, gc, stipple);
  XFillRectangle(display_, target, gc, 1, 0, 1, 1);
  // A style that is none of the four fills solid too.
  XSetFillStyle(display_, gc, 9);
  XFillRectangle(display_, target, gc, 2, 0, 1, 1);
  EXPECT_EQ(Picture(target, kLegend), Rows({"###"}));
}

TEST_F(FillStyleTest, TheFillRuleDecidesAPentagramsCentre) {
  // The five points of a star, each joined to the next but one.
  XPoint star[] = {{10, 1}, {15, 17}, {1, 7}, {19, 7}, {5, 17}};
  for (int rule : {EvenOddRule, WindingRule}) {
    Pixmap target = NewPixmap(21, 21);
    GC gc = NewGC(kInk);
    if (rule == WindingRule) XSetFillRule(display_, gc, rule);
    XFillPolygon(display_, target, gc, star, 5, Complex, CoordModeOrigin);
    EXPECT_EQ(PixelAt(target, 10, 10), rule == WindingRule ? kInk : kPaper) << rule;
    EXPECT_EQ(PixelAt(target, 10, 4), kInk) << rule;
    XFreeGC(display_, gc);
  }
}

}  // namespace
