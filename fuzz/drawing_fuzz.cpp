// Runs a program of drawing calls read from the input: GC changes (colours,
// line attributes, functions, arc modes, clip masks, rectangles and origins,
// fonts, frees) between points, lines, rectangles, arcs, polygons, text
// (any tail of a mixed UTF-8 string, spaces alone among them), copies and
// image transfers with coordinates and sizes anywhere in their
// ranges. Each call must come back with one of its results and leave the
// target's pixels readable.
#include <climits>
#include <cstdint>
#include <vector>

#include "X11/Xlib.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/small_headless_screen.h"

namespace {

// The side of the square target pixmap. The tables below hold values on both sides of it: 23 is
// the last pixel in a row and 24 the first one outside.
constexpr unsigned kTargetSide = 24;
// The last two widths turn negative when read as int: 0x80000000 becomes INT_MIN and 0xFFFFFFFF
// becomes -1.
constexpr unsigned kLineWidths[] = {0, 1, 2, 3, 7, 40, 1u << 15, 1u << 30, INT_MAX, 0x80000000u, 0xFFFFFFFFu};
constexpr int kCoordinates[] = {0, 1, -1, 12, 23, 24, 25, -24, 32767, -32768, INT_MAX, INT_MIN, 1 << 30};
constexpr unsigned kSizes[] = {0, 1, 2, 5, 23, 24, 100, 65535, 1u << 30, INT_MAX, 0x80000000u, 0xFFFFFFFFu};
// X counts angles in 64ths of a degree, so 90 * 64 = 5760 is a quarter turn and 360 * 64 = 23040 a
// full one.
constexpr int kAngles[] = {0, 64, 90 * 64, 180 * 64, 360 * 64, -360 * 64, 720 * 64, 32767, -32768, INT_MAX, INT_MIN};

// The trap kills the process, which is how the fuzzer learns that the current input broke a rule.
void Fail() { __builtin_trap(); }

// What the steps of one run share. ChangeGc may leave gc null or already freed, and font is null
// in runs that load none, so the drawing calls meet those states too.
struct Session {
  Display* display;
  Pixmap target;
  Pixmap other;
  Pixmap mask;
  GC gc;
  XFontStruct* font;
};

// Three quarters of the mode bytes give -8 to 31, which straddles the 24-pixel target; the rest
// pick an extreme from the table. Mode 50, for example, gives 50 % 40 - 8 = 2.
int Coordinate(FuzzInput& in) {
  const uint8_t mode = in.Take<uint8_t>();
  return mode < 192 ? int(mode % 40) - 8 : in.Pick(kCoordinates);
}

// Like Coordinate, but the common range is 0 to 31, so empty shapes and ones wider than the target
// both turn up often.
unsigned Size(FuzzInput& in) {
  const uint8_t mode = in.Take<uint8_t>();
  return mode < 192 ? mode % 32 : in.Pick(kSizes);
}

// Narrowing keeps the low 16 bits: 32767 and -32768 survive, while INT_MAX becomes -1 and 1 << 30
// becomes 0.
short Short(FuzzInput& in) { return short(Coordinate(in)); }

// Gives 0 to 7 points, so empty lists and lists too short for a polygon occur. The braces fix the
// order of the reads: x first, then y.
std::vector<XPoint> Points(FuzzInput& in) {
  std::vector<XPoint> points(in.Take<uint8_t>() % 8);
  for (XPoint& p : points) p = XPoint{Short(in), Short(in)};
  return points;
}

// Changes one thing in the GC, and the change lasts into the later steps. The remainder is 0 to 9,
// so the default branch stands for 9 alone.
void ChangeGc(FuzzInput& in, Session& s) {
  switch (in.Take<uint8_t>() % 10) {
    case 0: XSetForeground(s.display, s.gc, in.Take<uint32_t>()); break;
    case 1: XSetBackground(s.display, s.gc, in.Take<uint32_t>()); break;
    // X has sixteen functions, 0 to 15, so most of the values from -128 to 127 name none.
    case 2: XSetFunction(s.display, s.gc, int(in.Take<int8_t>())); break;
    case 3: {
      const unsigned width = in.Pick(kLineWidths);
      // The remainder of a signed byte keeps its sign, so % 4 gives -3 to 3 and % 5 gives -4 to 4:
      // valid styles mixed with values that name none.
      XSetLineAttributes(s.display, s.gc, width, in.Take<int8_t>() % 4, in.Take<int8_t>() % 5, in.Take<int8_t>() % 4);
      break;
    }
    case 4: {
      // None removes the clip. Only s.mask has depth 1; s.target and s.other are 24 deep, and
      // s.target may be asked to clip drawing onto itself.
      const Pixmap masks[] = {None, s.mask, s.target, s.other, 9999};
      XSetClipMask(s.display, s.gc, in.Pick(masks));
      break;
    }
    case 5: XSetClipOrigin(s.display, s.gc, Coordinate(in), Coordinate(in)); break;
    case 6: {
      // An empty list is not the same as no clip: in X it shuts out all drawing.
      std::vector<XRectangle> rectangles(in.Take<uint8_t>() % 4);
      for (XRectangle& r : rectangles) r = XRectangle{Short(in), Short(in), uint16_t(Size(in)), uint16_t(Size(in))};
      XSetClipRectangles(s.display, s.gc, Coordinate(in), Coordinate(in), rectangles.data(), int(rectangles.size()),
                         Unsorted);
      break;
    }
    case 7: {
      XGCValues values{};
      values.arc_mode = in.Take<int8_t>() % 3;
      // GCFont is in the value mask either way, so without a loaded font the call is handed font
      // id 0.
      values.font = s.font ? s.font->fid : 0;
      XChangeGC(s.display, s.gc, GCArcMode | GCFont, &values);
      break;
    }
    case 8:
      // A freed GC must be refused by every later call; a new one takes over.
      XFreeGC(s.display, s.gc);
      // An even byte leaves the freed GC in s.gc for the steps that follow.
      if (in.Take<uint8_t>() % 2) s.gc = XCreateGC(s.display, s.target, 0, nullptr);
      break;
    default: {
      GC drawn = s.gc;
      // An even byte leaves s.gc null, and it stays so until case 8 creates a new GC; an odd byte
      // puts the old one back.
      s.gc = nullptr;  // the default GC
      if (in.Take<uint8_t>() % 2) s.gc = drawn;
      break;
    }
  }
}

bool IsResult(int result) { return result == 0 || result == 1; }

void Draw(FuzzInput& in, Session& s) {
  // The target is listed twice so that it is drawn on more often than the others. The list ends in
  // ids that were not taken from a created pixmap.
  const Pixmap drawables[] = {s.target, s.target, s.other, s.mask, 0, 9999};
  const Drawable d = in.Pick(drawables);
  int result = 0;
  switch (in.Take<uint8_t>() % 16) {
    case 0: result = XDrawPoint(s.display, d, s.gc, Coordinate(in), Coordinate(in)); break;
    case 1: result = XDrawLine(s.display, d, s.gc, Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in)); break;
    case 2: result = XDrawRectangle(s.display, d, s.gc, Coordinate(in), Coordinate(in), Size(in), Size(in)); break;
    case 3: result = XFillRectangle(s.display, d, s.gc, Coordinate(in), Coordinate(in), Size(in), Size(in)); break;
    case 4:
      result = XDrawArc(s.display, d, s.gc, Coordinate(in), Coordinate(in), Size(in), Size(in), in.Pick(kAngles),
                        in.Pick(kAngles));
      break;
    case 5:
      result = XFillArc(s.display, d, s.gc, Coordinate(in), Coordinate(in), Size(in), Size(in), in.Pick(kAngles),
                        in.Pick(kAngles));
      break;
    case 6: {
      std::vector<XPoint> points = Points(in);
      // The mode is 0, 1 or 2: CoordModeOrigin, CoordModePrevious and one value that is neither.
      result = XDrawLines(s.display, d, s.gc, points.data(), int(points.size()), in.Take<uint8_t>() % 3);
      break;
    }
    case 7: {
      std::vector<XPoint> points = Points(in);
      result = XFillPolygon(s.display, d, s.gc, points.data(), int(points.size()), Complex, in.Take<uint8_t>() % 3);
      break;
    }
    case 8: {
      std::vector<XPoint> points = Points(in);
      result = XDrawPoints(s.display, d, s.gc, points.data(), int(points.size()), in.Take<uint8_t>() % 3);
      break;
    }
    case 9: {
      std::vector<XSegment> segments(in.Take<uint8_t>() % 4);
      for (XSegment& g : segments) g = XSegment{Short(in), Short(in), Short(in), Short(in)};
      result = XDrawSegments(s.display, d, s.gc, segments.data(), int(segments.size()));
      break;
    }
    case 10: {
      std::vector<XRectangle> rectangles(in.Take<uint8_t>() % 5);
      for (XRectangle& r : rectangles) r = XRectangle{Short(in), Short(in), uint16_t(Size(in)), uint16_t(Size(in))};
      result = in.Take<uint8_t>() % 2 ? XFillRectangles(s.display, d, s.gc, rectangles.data(), int(rectangles.size()))
                                      : XDrawRectangles(s.display, d, s.gc, rectangles.data(), int(rectangles.size()));
      break;
    }
    case 11: {
      std::vector<XArc> arcs(in.Take<uint8_t>() % 3);
      // The angles are cut to 16 bits here: 720 * 64 = 46080 arrives as -19456.
      for (XArc& a : arcs)
        a = XArc{Short(in), Short(in), uint16_t(Size(in)), uint16_t(Size(in)), short(in.Pick(kAngles)),
                 short(in.Pick(kAngles))};
      result = in.Take<uint8_t>() % 2 ? XFillArcs(s.display, d, s.gc, arcs.data(), int(arcs.size()))
                                      : XDrawArcs(s.display, d, s.gc, arcs.data(), int(arcs.size()));
      break;
    }
    case 12: {
      // Any tail of the text: from its spaces on, a text may have no ink at all.
      const char text[] = "Marlisk \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 \xFF\xFE";
      // sizeof counts the closing NUL, so the 21 offsets run from the whole text to an empty tail,
      // and some start in the middle of a multi-byte character.
      const char* tail = text + in.Take<uint8_t>() % sizeof text;
      const int x = Coordinate(in), y = Coordinate(in);
      result = XDrawString(s.display, d, s.gc, x, y, tail, in.Take<int8_t>() % 24);
      break;
    }
    case 13:
      // The source comes from the same list as the destination, so a pixmap can be copied onto
      // itself with the two areas overlapping.
      result = XCopyArea(s.display, in.Pick(drawables), d, s.gc, Coordinate(in), Coordinate(in), Size(in), Size(in),
                         Coordinate(in), Coordinate(in));
      break;
    case 14: {
      // Sixteen 32-bit words are exactly the 4 x 4 image made below, whose stride of 0 asks for
      // rows without padding.
      std::vector<uint32_t> words(16, in.Take<uint32_t>());
      XImage* image = XCreateImage(s.display, nullptr, 24, ZPixmap, 0, reinterpret_cast<char*>(words.data()), 4, 4,
                                   32, 0);
      result = XPutImage(s.display, d, s.gc, image, Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in),
                         Size(in), Size(in));
      // XDestroyImage frees the image's data too, but these words belong to the vector, so they
      // are detached first.
      image->data = nullptr;
      XDestroyImage(image);
      break;
    }
    default: result = XTextWidth(s.font, "Marlisk", in.Take<int8_t>()) >= 0; break;
  }
  if (!IsResult(result)) Fail();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  Session s{};
  s.display = XOpenDisplay(nullptr);
  s.target = XCreatePixmap(s.display, RootWindow(s.display, 0), kTargetSide, kTargetSide, 24);
  s.other = XCreatePixmap(s.display, RootWindow(s.display, 0), 7, 5, 24);
  s.mask = XCreatePixmap(s.display, RootWindow(s.display, 0), 9, 9, 1);
  s.gc = XCreateGC(s.display, s.target, 0, nullptr);
  // Loads the font when the byte is a multiple of 4, which includes the 0 read from an empty
  // input.
  s.font = in.Take<uint8_t>() % 4 == 0 ? XLoadQueryFont(s.display, "fixed") : nullptr;
  // A step that starts on the last bytes still runs to its end, with zeros for what is lacking.
  for (int step = 0; step < 64 && !in.empty(); ++step) {
    if (in.Take<uint8_t>() % 3 == 0)
      ChangeGc(in, s);
    else
      Draw(in, s);
  }
  // Whatever the steps did, the whole target must still be there to read.
  XImage* picture = XGetImage(s.display, s.target, 0, 0, kTargetSide, kTargetSide, AllPlanes, ZPixmap);
  if (!picture) Fail();
  XDestroyImage(picture);
  XCloseDisplay(s.display);
  return 0;
}
