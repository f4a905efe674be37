// A battery of small GDI drawings, each on a fresh 32-bit DIB section, and
// the text metrics of a few fonts, written to one file. The same source
// builds against our GDI on Linux and against the system's on Windows, so
// that compare.py can set the two outputs side by side case by case.
//
// Output, one record after another:
//   picture GROUP NAME WIDTH HEIGHT, then HEIGHT lines of WIDTH six-digit
//   hexadecimal pixels (0xRRGGBB, the top byte dropped);
//   metric GROUP NAME KEY VALUE.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/dib_canvas.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 160, 0);

// A selected object that goes back out, and is deleted, at the end of a case.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object, bool owned = true) : dc_(dc), object_(object), owned_(owned) {
    previous_ = SelectObject(dc, object);
  }
  ~Selected() {
    SelectObject(dc_, previous_);
    if (owned_) DeleteObject(object_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_;
  HGDIOBJ previous_;
  bool owned_;
};

HPEN Pen(int style, int width, COLORREF colour) { return CreatePen(style, width, colour); }

HPEN GeometricPen(DWORD style, DWORD width, COLORREF colour) {
  LOGBRUSH brush{BS_SOLID, colour, 0};
  return ExtCreatePen(PS_GEOMETRIC | style, width, &brush, 0, nullptr);
}

// Vertical stripes of four colours, for the mixing modes to show on.
void Stripes(HDC dc, int width, int height) {
  const COLORREF colours[] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(200, 100, 50), RGB(30, 144, 255)};
  for (int x = 0; x < width; ++x) {
    HBRUSH brush = CreateSolidBrush(colours[(x / 3) % 4]);
    RECT column{x, 0, x + 1, height};
    FillRect(dc, &column, brush);
    DeleteObject(brush);
  }
}

struct Context {
  HDC dc;
  int width, height;
};

using Draw = void (*)(const Context&);

struct Case {
  const char* group;
  const char* name;
  int width, height;
  Draw draw;
};

void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

void PenLine(const Context& c, HPEN pen, int x0, int y0, int x1, int y1) {
  Selected p(c.dc, pen);
  Line(c.dc, x0, y0, x1, y1);
}

template <int Mode>
void RopShapes(const Context& c) {
  Stripes(c.dc, c.width, c.height);
  SetROP2(c.dc, Mode);
  Selected pen(c.dc, Pen(PS_SOLID, 1, kRed));
  Selected brush(c.dc, CreateSolidBrush(kBlue));
  Rectangle(c.dc, 2, 2, 14, 12);
  Ellipse(c.dc, 10, 8, 22, 20);
  Line(c.dc, 1, 22, 22, 15);
}

template <int Left, int Top, int Right, int Bottom>
void PlainEllipse(const Context& c) {
  Ellipse(c.dc, Left, Top, Right, Bottom);
}

template <int Left, int Top, int Right, int Bottom>
void NullPenEllipse(const Context& c) {
  Selected pen(c.dc, GetStockObject(NULL_PEN), false);
  Selected brush(c.dc, GetStockObject(BLACK_BRUSH), false);
  Ellipse(c.dc, Left, Top, Right, Bottom);
}

// Radials from the box centre at the given angles in degrees, far enough
// out to be outside the box.
POINT Radial(int left, int top, int right, int bottom, int degrees) {
  const double radians = degrees * 3.14159265358979323846 / 180.0;
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  return POINT{LONG(cx + 100.0 * std::cos(radians) + (std::cos(radians) >= 0 ? 0.5 : -0.5)),
               LONG(cy - 100.0 * std::sin(radians) + (std::sin(radians) >= 0 ? -0.5 : 0.5))};
}

enum class Curve { Arc, Pie, Chord };

template <Curve Kind, int Left, int Top, int Right, int Bottom, int From, int To>
void CurveOf(const Context& c) {
  const POINT start = Radial(Left, Top, Right, Bottom, From), end = Radial(Left, Top, Right, Bottom, To);
  Selected brush(c.dc, CreateSolidBrush(kGreen));
  if (Kind == Curve::Arc) Arc(c.dc, Left, Top, Right, Bottom, start.x, start.y, end.x, end.y);
  if (Kind == Curve::Pie) Pie(c.dc, Left, Top, Right, Bottom, start.x, start.y, end.x, end.y);
  if (Kind == Curve::Chord) Chord(c.dc, Left, Top, Right, Bottom, start.x, start.y, end.x, end.y);
}

// A pie or chord over stripes in a mixing mode: where the brush and the pen
// both reach, both mix into the destination.
template <Curve Kind, int Mode>
void RopCurve(const Context& c) {
  Stripes(c.dc, c.width, c.height);
  SetROP2(c.dc, Mode);
  Selected pen(c.dc, Pen(PS_SOLID, 1, kRed));
  Selected brush(c.dc, CreateSolidBrush(kBlue));
  const POINT start = Radial(2, 2, 21, 17, 300), end = Radial(2, 2, 21, 17, 210);
  if (Kind == Curve::Pie) Pie(c.dc, 2, 2, 21, 17, start.x, start.y, end.x, end.y);
  if (Kind == Curve::Chord) Chord(c.dc, 2, 2, 21, 17, start.x, start.y, end.x, end.y);
}

// The start radial through the exact box centre, the end at 90 degrees.
template <Curve Kind>
void FromTheCentre(const Context& c) {
  Selected brush(c.dc, CreateSolidBrush(kGreen));
  if (Kind == Curve::Arc) Arc(c.dc, 2, 2, 20, 20, 11, 11, 11, 0);
  if (Kind == Curve::Pie) Pie(c.dc, 2, 2, 20, 20, 11, 11, 11, 0);
  if (Kind == Curve::Chord) Chord(c.dc, 2, 2, 20, 20, 11, 11, 11, 0);
}

template <int Style>
void StyledLines(const Context& c) {
  PenLine(c, Pen(Style, 1, kRed), 1, 2, 30, 2);
  PenLine(c, Pen(Style, 1, kRed), 1, 5, 30, 20);
  PenLine(c, Pen(Style, 1, kRed), 30, 22, 1, 22);
}

template <DWORD Cap>
void CappedLine(const Context& c) {
  PenLine(c, GeometricPen(Cap, 5, kRed), 5, 6, 18, 6);
  PenLine(c, GeometricPen(Cap, 5, kRed), 5, 14, 16, 20);
}

template <DWORD Join>
void JoinedPolyline(const Context& c) {
  Selected pen(c.dc, GeometricPen(PS_ENDCAP_FLAT | Join, 5, kRed));
  const POINT points[] = {{3, 20}, {11, 4}, {19, 20}};
  Polyline(c.dc, points, 3);
}

template <int Left, int Top, int Right, int Bottom>
void PlainRectangle(const Context& c) {
  Selected brush(c.dc, CreateSolidBrush(kBlue));
  Rectangle(c.dc, Left, Top, Right, Bottom);
}

template <int Style, int Width>
void PennedRectangle(const Context& c) {
  Selected pen(c.dc, Pen(Style, Width, kRed));
  Selected brush(c.dc, CreateSolidBrush(kBlue));
  Rectangle(c.dc, 3, 3, 20, 15);
}

template <int Style, int Width>
void PennedEllipse(const Context& c) {
  Selected pen(c.dc, Pen(Style, Width, kRed));
  Selected brush(c.dc, CreateSolidBrush(kBlue));
  Ellipse(c.dc, 3, 3, 20, 15);
}

void PolygonOf(const Context& c, const std::vector<POINT>& points, bool nullPen = false) {
  Selected brush(c.dc, CreateSolidBrush(kBlue));
  if (nullPen) {
    Selected pen(c.dc, GetStockObject(NULL_PEN), false);
    Polygon(c.dc, points.data(), int(points.size()));
  } else {
    Selected pen(c.dc, Pen(PS_SOLID, 1, kRed));
    Polygon(c.dc, points.data(), int(points.size()));
  }
}

// A source picture for the blits: a gradient with a dark square.
void FillSource(HDC dc, int width, int height) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) SetPixelV(dc, x, y, RGB(x * 10, y * 10, (x + y) < 12 ? 40 : 220));
}

// A canvas that starts white, read as compare.py reads pictures.
class Canvas : public testing_support::DibCanvas {
 public:
  Canvas(int width, int height) : DibCanvas(width, height) { Fill(0x00FFFFFFu); }
  uint32_t Colour(int x, int y) const {
    GdiFlush();
    return At(x, y) & 0x00FFFFFFu;
  }
};

template <DWORD Rop>
void BlitWith(const Context& c) {
  Stripes(c.dc, c.width, c.height);
  Canvas source(16, 16);
  FillSource(source.dc(), 16, 16);
  Selected brush(c.dc, CreateSolidBrush(kGreen));
  BitBlt(c.dc, 4, 4, 16, 16, source.dc(), 0, 0, Rop);
}

template <int Dx, int Dy>
void BlitOntoItself(const Context& c) {
  FillSource(c.dc, c.width, c.height);
  BitBlt(c.dc, 4 + Dx, 4 + Dy, 14, 14, c.dc, 4, 4, SRCCOPY);
}

HFONT Font(const wchar_t* face, int height, int weight, bool italic, DWORD quality) {
  return CreateFontW(height, 0, 0, 0, weight, italic, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, quality, DEFAULT_PITCH,
                     face);
}

template <int Quality>
void TextIn(const Context& c, const wchar_t* face, int height) {
  Selected font(c.dc, Font(face, height, FW_NORMAL, false, Quality));
  SetTextColor(c.dc, RGB(0, 0, 0));
  SetBkColor(c.dc, RGB(255, 255, 160));
  TextOutW(c.dc, 2, 2, L"Hg Wy", 5);
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, kBlue);
  SetTextAlign(c.dc, TA_BASELINE);
  TextOutW(c.dc, 2, 36, L"fix 7!", 6);
}

const Case kCases[] = {
    {"lines", "horizontal", 24, 10, [](const Context& c) { Line(c.dc, 2, 5, 20, 5); }},
    {"lines", "vertical", 10, 24, [](const Context& c) { Line(c.dc, 5, 2, 5, 20); }},
    {"lines", "diagonal", 24, 24, [](const Context& c) { Line(c.dc, 2, 2, 18, 18); }},
    {"lines", "diagonal-back", 24, 24, [](const Context& c) { Line(c.dc, 18, 18, 2, 2); }},
    {"lines", "antidiagonal", 24, 24, [](const Context& c) { Line(c.dc, 18, 2, 2, 18); }},
    {"lines", "shallow", 24, 12, [](const Context& c) { Line(c.dc, 2, 3, 21, 9); }},
    {"lines", "shallow-back", 24, 12, [](const Context& c) { Line(c.dc, 21, 9, 2, 3); }},
    {"lines", "steep", 12, 24, [](const Context& c) { Line(c.dc, 3, 2, 9, 21); }},
    {"lines", "steep-back", 12, 24, [](const Context& c) { Line(c.dc, 9, 21, 3, 2); }},
    {"lines", "one-step", 10, 10, [](const Context& c) { Line(c.dc, 5, 5, 6, 5); }},
    {"lines", "zero-length", 10, 10, [](const Context& c) { Line(c.dc, 5, 5, 5, 5); }},
    {"lines", "polyline", 24, 24,
     [](const Context& c) {
       const POINT points[] = {{2, 2}, {20, 6}, {4, 12}, {20, 20}};
       Polyline(c.dc, points, 4);
     }},
    {"pens", "dash", 32, 24, StyledLines<PS_DASH>},
    {"pens", "dot", 32, 24, StyledLines<PS_DOT>},
    {"pens", "dashdot", 32, 24, StyledLines<PS_DASHDOT>},
    {"pens", "dashdotdot", 32, 24, StyledLines<PS_DASHDOTDOT>},
    {"pens", "width-3", 24, 24, [](const Context& c) { PenLine(c, Pen(PS_SOLID, 3, kRed), 3, 4, 20, 18); }},
    {"pens", "width-4-level", 24, 12, [](const Context& c) { PenLine(c, Pen(PS_SOLID, 4, kRed), 3, 5, 20, 5); }},
    {"pens", "cap-flat", 24, 24, CappedLine<PS_ENDCAP_FLAT>},
    {"pens", "cap-square", 24, 24, CappedLine<PS_ENDCAP_SQUARE>},
    {"pens", "cap-round", 24, 24, CappedLine<PS_ENDCAP_ROUND>},
    {"pens", "join-miter", 24, 24, JoinedPolyline<PS_JOIN_MITER>},
    {"pens", "join-bevel", 24, 24, JoinedPolyline<PS_JOIN_BEVEL>},
    {"pens", "join-round", 24, 24, JoinedPolyline<PS_JOIN_ROUND>},
    {"rops", "xorpen", 24, 24, RopShapes<R2_XORPEN>},
    {"rops", "notxorpen", 24, 24, RopShapes<R2_NOTXORPEN>},
    {"rops", "not", 24, 24, RopShapes<R2_NOT>},
    {"rops", "mergepen", 24, 24, RopShapes<R2_MERGEPEN>},
    {"rops", "maskpen", 24, 24, RopShapes<R2_MASKPEN>},
    {"rops", "notcopypen", 24, 24, RopShapes<R2_NOTCOPYPEN>},
    {"rops", "maskpennot", 24, 24, RopShapes<R2_MASKPENNOT>},
    {"rops", "black", 24, 24, RopShapes<R2_BLACK>},
    {"rops", "nop", 24, 24, RopShapes<R2_NOP>},
    {"rops", "pie-xorpen", 24, 24, RopCurve<Curve::Pie, R2_XORPEN>},
    {"rops", "pie-mergepen", 24, 24, RopCurve<Curve::Pie, R2_MERGEPEN>},
    {"rops", "chord-xorpen", 24, 24, RopCurve<Curve::Chord, R2_XORPEN>},
    {"rops", "chord-notxorpen", 24, 24, RopCurve<Curve::Chord, R2_NOTXORPEN>},
    {"rectangles", "plain", 24, 24, PlainRectangle<2, 3, 20, 14>},
    {"rectangles", "one-by-one", 8, 8, PlainRectangle<2, 2, 3, 3>},
    {"rectangles", "two-by-two", 8, 8, PlainRectangle<2, 2, 4, 4>},
    {"rectangles", "inverted", 24, 24, PlainRectangle<20, 14, 2, 3>},
    {"rectangles", "null-pen", 24, 24, PennedRectangle<PS_NULL, 1>},
    {"rectangles", "dashed", 24, 24, PennedRectangle<PS_DASH, 1>},
    {"rectangles", "dotted", 24, 24, PennedRectangle<PS_DOT, 1>},
    {"rectangles", "pen-3", 24, 24, PennedRectangle<PS_SOLID, 3>},
    {"rectangles", "pen-4", 24, 24, PennedRectangle<PS_SOLID, 4>},
    {"rectangles", "inside-frame-3", 24, 24, PennedRectangle<PS_INSIDEFRAME, 3>},
    {"rectangles", "hollow", 24, 24,
     [](const Context& c) {
       Selected brush(c.dc, GetStockObject(NULL_BRUSH), false);
       Rectangle(c.dc, 2, 3, 20, 14);
     }},
    {"ellipses", "1x1", 8, 8, PlainEllipse<2, 2, 3, 3>},
    {"ellipses", "2x2", 8, 8, PlainEllipse<2, 2, 4, 4>},
    {"ellipses", "3x3", 8, 8, PlainEllipse<2, 2, 5, 5>},
    {"ellipses", "4x4", 8, 8, PlainEllipse<2, 2, 6, 6>},
    {"ellipses", "5x5", 10, 10, PlainEllipse<2, 2, 7, 7>},
    {"ellipses", "6x6", 10, 10, PlainEllipse<2, 2, 8, 8>},
    {"ellipses", "7x7", 12, 12, PlainEllipse<2, 2, 9, 9>},
    {"ellipses", "12x8", 16, 12, PlainEllipse<2, 2, 14, 10>},
    {"ellipses", "3x30", 8, 34, PlainEllipse<2, 2, 5, 32>},
    {"ellipses", "20x14", 24, 18, PlainEllipse<2, 2, 22, 16>},
    {"ellipses", "21x21", 25, 25, PlainEllipse<2, 2, 23, 23>},
    {"ellipses", "null-pen-3x3", 8, 8, NullPenEllipse<2, 2, 5, 5>},
    {"ellipses", "null-pen-6x6", 10, 10, NullPenEllipse<2, 2, 8, 8>},
    {"ellipses", "null-pen-12x10", 16, 14, NullPenEllipse<2, 2, 14, 12>},
    {"ellipses", "null-pen-21x21", 25, 25, NullPenEllipse<2, 2, 23, 23>},
    {"ellipses", "null-pen-under-outline", 16, 14,
     [](const Context& c) {
       NullPenEllipse<2, 2, 14, 12>(c);
       Selected pen(c.dc, Pen(PS_SOLID, 1, kRed));
       Selected brush(c.dc, GetStockObject(NULL_BRUSH), false);
       Ellipse(c.dc, 2, 2, 14, 12);
     }},
    {"ellipses", "pen-3", 24, 24, PennedEllipse<PS_SOLID, 3>},
    {"ellipses", "dashed", 24, 24, PennedEllipse<PS_DASH, 1>},
    {"arcs", "quarter", 24, 24, CurveOf<Curve::Arc, 2, 2, 20, 20, 0, 90>},
    {"arcs", "half", 24, 24, CurveOf<Curve::Arc, 2, 2, 20, 20, 45, 225>},
    {"arcs", "three-quarters", 24, 24, CurveOf<Curve::Arc, 2, 2, 21, 17, 300, 210>},
    {"arcs", "full-turn", 24, 24, CurveOf<Curve::Arc, 2, 2, 20, 20, 30, 30>},
    {"arcs", "from-the-centre", 24, 24, FromTheCentre<Curve::Arc>},
    {"arcs", "small", 10, 10, CurveOf<Curve::Arc, 2, 2, 8, 8, 0, 180>},
    {"pies", "quarter", 24, 24, CurveOf<Curve::Pie, 2, 2, 20, 20, 0, 90>},
    {"pies", "three-quarters", 24, 24, CurveOf<Curve::Pie, 2, 2, 21, 17, 300, 210>},
    {"pies", "thin", 24, 24, CurveOf<Curve::Pie, 2, 2, 20, 20, 80, 100>},
    {"pies", "from-the-centre", 24, 24, FromTheCentre<Curve::Pie>},
    {"chords", "half", 24, 24, CurveOf<Curve::Chord, 2, 2, 20, 20, 0, 180>},
    {"chords", "quarter", 24, 24, CurveOf<Curve::Chord, 2, 2, 20, 20, 30, 120>},
    {"chords", "wide", 24, 24, CurveOf<Curve::Chord, 2, 2, 21, 17, 200, 340>},
    {"chords", "from-the-centre", 24, 24, FromTheCentre<Curve::Chord>},
    {"polygons", "triangle", 24, 24, [](const Context& c) { PolygonOf(c, {{3, 20}, {12, 3}, {21, 18}}); }},
    {"polygons", "star", 24, 24,
     [](const Context& c) { PolygonOf(c, {{12, 2}, {18, 21}, {2, 9}, {22, 9}, {6, 21}}); }},
    {"polygons", "concave", 24, 24,
     [](const Context& c) { PolygonOf(c, {{3, 3}, {20, 3}, {20, 8}, {9, 8}, {9, 20}, {3, 20}}); }},
    {"polygons", "null-pen", 24, 24, [](const Context& c) { PolygonOf(c, {{3, 20}, {12, 3}, {21, 18}}, true); }},
    {"polygons", "collinear", 24, 24, [](const Context& c) { PolygonOf(c, {{3, 3}, {10, 10}, {20, 20}}); }},
    {"fills", "rectangle", 24, 24,
     [](const Context& c) {
       HBRUSH brush = CreateSolidBrush(kBlue);
       RECT r{3, 4, 19, 17};
       FillRect(c.dc, &r, brush);
       DeleteObject(brush);
     }},
    {"fills", "inverted", 24, 24,
     [](const Context& c) {
       HBRUSH brush = CreateSolidBrush(kBlue);
       RECT r{19, 17, 3, 4};
       FillRect(c.dc, &r, brush);
       DeleteObject(brush);
     }},
    {"fills", "stock-brush", 24, 24,
     [](const Context& c) {
       RECT r{3, 4, 19, 17};
       FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
     }},
    {"pixels", "set", 8, 8,
     [](const Context& c) {
       SetPixelV(c.dc, 0, 0, kRed);
       SetPixelV(c.dc, 7, 7, kBlue);
       SetPixelV(c.dc, 3, 4, RGB(1, 2, 3));
       SetPixelV(c.dc, 8, 8, kRed);
       SetPixelV(c.dc, -1, 2, kRed);
     }},
    {"clipping", "ellipse-in-rectangle", 24, 24,
     [](const Context& c) {
       HRGN clip = CreateRectRgn(5, 5, 15, 20);
       SelectClipRgn(c.dc, clip);
       DeleteObject(clip);
       Selected brush(c.dc, CreateSolidBrush(kBlue));
       Ellipse(c.dc, 2, 2, 22, 22);
       SelectClipRgn(c.dc, nullptr);
     }},
    {"clipping", "fill-through-union", 24, 24,
     [](const Context& c) {
       HRGN clip = CreateRectRgn(2, 2, 10, 10);
       HRGN other = CreateRectRgn(8, 8, 20, 14);
       CombineRgn(clip, clip, other, RGN_OR);
       SelectClipRgn(c.dc, clip);
       DeleteObject(clip);
       DeleteObject(other);
       RECT r{0, 0, 24, 24};
       HBRUSH brush = CreateSolidBrush(kBlue);
       FillRect(c.dc, &r, brush);
       DeleteObject(brush);
       SelectClipRgn(c.dc, nullptr);
     }},
    {"clipping", "line-through-difference", 24, 24,
     [](const Context& c) {
       HRGN clip = CreateRectRgn(0, 0, 24, 24);
       HRGN hole = CreateRectRgn(8, 0, 14, 24);
       CombineRgn(clip, clip, hole, RGN_DIFF);
       SelectClipRgn(c.dc, clip);
       DeleteObject(clip);
       DeleteObject(hole);
       PenLine(c, Pen(PS_SOLID, 1, kRed), 1, 3, 23, 19);
       SelectClipRgn(c.dc, nullptr);
     }},
    {"blits", "srccopy", 24, 24, BlitWith<SRCCOPY>},
    {"blits", "srcinvert", 24, 24, BlitWith<SRCINVERT>},
    {"blits", "srcand", 24, 24, BlitWith<SRCAND>},
    {"blits", "srcpaint", 24, 24, BlitWith<SRCPAINT>},
    {"blits", "notsrccopy", 24, 24, BlitWith<NOTSRCCOPY>},
    {"blits", "srcerase", 24, 24, BlitWith<SRCERASE>},
    {"blits", "dstinvert", 24, 24, BlitWith<DSTINVERT>},
    {"blits", "patcopy", 24, 24, BlitWith<PATCOPY>},
    {"blits", "patinvert", 24, 24, BlitWith<PATINVERT>},
    {"blits", "blackness", 24, 24, BlitWith<BLACKNESS>},
    {"blits", "onto-itself-right-down", 24, 24, BlitOntoItself<3, 2>},
    {"blits", "onto-itself-left-up", 24, 24, BlitOntoItself<-3, -2>},
    {"text", "sans-aliased", 64, 44, [](const Context& c) { TextIn<NONANTIALIASED_QUALITY>(c, L"DejaVu Sans", -14); }},
    {"text", "mono-aliased", 64, 44,
     [](const Context& c) { TextIn<NONANTIALIASED_QUALITY>(c, L"DejaVu Sans Mono", -14); }},
    {"text", "serif-aliased", 64, 44,
     [](const Context& c) { TextIn<NONANTIALIASED_QUALITY>(c, L"DejaVu Serif", -14); }},
    {"text", "sans-antialiased", 64, 44, [](const Context& c) { TextIn<ANTIALIASED_QUALITY>(c, L"DejaVu Sans", -14); }},
};

struct FontCase {
  const char* name;
  const wchar_t* face;
  int height, weight;
  bool italic;
};

const FontCase kFonts[] = {
    {"sans-14", L"DejaVu Sans", -14, FW_NORMAL, false},   {"sans-cell-20", L"DejaVu Sans", 20, FW_NORMAL, false},
    {"sans-bold-13", L"DejaVu Sans", -13, FW_BOLD, false}, {"mono-13", L"DejaVu Sans Mono", -13, FW_NORMAL, false},
    {"mono-20", L"DejaVu Sans Mono", -20, FW_NORMAL, false}, {"serif-16", L"DejaVu Serif", -16, FW_NORMAL, false},
    {"sans-oblique-15", L"DejaVu Sans", -15, FW_NORMAL, true},
};

std::string Narrow(const wchar_t* text, int count) {
  std::string out;
  for (int i = 0; i < count && text[i]; ++i) out += text[i] < 128 ? char(text[i]) : '?';
  return out;
}

void WriteMetrics(std::FILE* out) {
  for (const FontCase& f : kFonts) {
    Canvas canvas(4, 4);
    Selected font(canvas.dc(), Font(f.face, f.height, f.weight, f.italic, NONANTIALIASED_QUALITY));
    TEXTMETRICW tm{};
    const BOOL got = GetTextMetricsW(canvas.dc(), &tm);
    auto metric = [&](const char* key, long long value) {
      std::fprintf(out, "metric fonts %s %s %lld\n", f.name, key, value);
    };
    metric("ok", got != 0);
    metric("tmHeight", tm.tmHeight);
    metric("tmAscent", tm.tmAscent);
    metric("tmDescent", tm.tmDescent);
    metric("tmInternalLeading", tm.tmInternalLeading);
    metric("tmExternalLeading", tm.tmExternalLeading);
    metric("tmAveCharWidth", tm.tmAveCharWidth);
    metric("tmMaxCharWidth", tm.tmMaxCharWidth);
    metric("tmWeight", tm.tmWeight);
    metric("tmItalic", tm.tmItalic);
    metric("tmFirstChar", tm.tmFirstChar);
    metric("tmLastChar", tm.tmLastChar);
    metric("tmDefaultChar", tm.tmDefaultChar);
    metric("tmBreakChar", tm.tmBreakChar);
    metric("tmPitchAndFamily", tm.tmPitchAndFamily);
    metric("tmCharSet", tm.tmCharSet);
    SIZE extent{};
    GetTextExtentPoint32W(canvas.dc(), L"Hello, World", 12, &extent);
    metric("extent.cx", extent.cx);
    metric("extent.cy", extent.cy);
    wchar_t face[64] = {};
    const int length = GetTextFaceW(canvas.dc(), 64, face);
    metric("GetTextFaceW.length", length);
    std::fprintf(out, "metric fonts %s GetTextFaceW \"%s\"\n", f.name, Narrow(face, 64).c_str());
    wchar_t small[6] = {};
    metric("GetTextFaceW.short-buffer", GetTextFaceW(canvas.dc(), 6, small));
    std::fprintf(out, "metric fonts %s GetTextFaceW.short \"%s\"\n", f.name, Narrow(small, 6).c_str());
    metric("GetTextFaceW.null-buffer", GetTextFaceW(canvas.dc(), 0, nullptr));
  }
}

void WritePixelResults(std::FILE* out) {
  Canvas canvas(4, 4);
  auto metric = [&](const char* key, long long value) { std::fprintf(out, "metric pixels results %s %lld\n", key, value); };
  metric("SetPixel.inside", SetPixel(canvas.dc(), 1, 1, RGB(10, 20, 30)));
  metric("SetPixel.outside", SetPixel(canvas.dc(), 4, 1, RGB(10, 20, 30)));
  metric("GetPixel.inside", GetPixel(canvas.dc(), 1, 1));
  metric("GetPixel.outside", GetPixel(canvas.dc(), -1, 1));
  metric("SetPixelV.outside", SetPixelV(canvas.dc(), 1, 9, RGB(10, 20, 30)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gdi_cases OUTPUT\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  for (const Case& c : kCases) {
    Canvas canvas(c.width, c.height);
    c.draw(Context{canvas.dc(), c.width, c.height});
    std::fprintf(out, "picture %s %s %d %d\n", c.group, c.name, c.width, c.height);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) std::fprintf(out, "%06x", unsigned(canvas.Colour(x, y)));
      std::fputc('\n', out);
    }
  }
  WritePixelResults(out);
  WriteMetrics(out);
  return std::fclose(out) == 0 ? 0 : 1;
}
