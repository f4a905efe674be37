// Dash lists: lines drawn with the GC's own list and offset, against the
// pixels X puts down for a one-pixel butt-capped line.
#include "drawing_fixture.h"

namespace {

using namespace drawing_test;

struct DashCase {
  std::vector<char> list;
  int offset;
  const char* row;  // the last pixel is the line's end point, always drawn
};

const DashCase kCases[] = {
    {{3, 2}, 0, "###..###..###..###.#"},
    {{3, 2}, 1, "##..###..###..###..#"},
    {{3, 2}, 4, ".###..###..###..####"},
    // 65535, as the protocol's 16 bits carry it: a whole number of cycles.
    {{3, 2}, -1, "###..###..###..###.#"},
    {{3, 2}, 25, "###..###..###..###.#"},
    {{2}, 0, "##..##..##..##..##.#"},
    {{1, 2, 3}, 0, "#..###.##...#..###.#"},
};

TEST_F(DrawingTest, DashedLinesFollowTheGcsDashList) {
  for (const DashCase& c : kCases) {
    Pixmap target = NewPixmap(20, 1);
    GC gc = NewGC();
    XSetLineAttributes(display_, gc, 1, LineOnOffDash, CapButt, JoinMiter);
    ASSERT_EQ(XSetDashes(display_, gc, c.offset, c.list.data(), int(c.list.size())), 1);
    XDrawLine(display_, target, gc, 0, 0, 19, 0);
    EXPECT_EQ(Picture(target), Rows({c.row})) << "offset " << c.offset << ", " << c.list.size() << " lengths";
    XFreeGC(display_, gc);
  }
}

TEST_F(DrawingTest, ListsBeyondTheUserStyleKeepTheStandardDash) {
  std::vector<char> long_list(9, 1);
  Pixmap standard = NewPixmap(20, 1), listed = NewPixmap(20, 1);
  GC gc = NewGC();
  XSetLineAttributes(display_, gc, 1, LineOnOffDash, CapButt, JoinMiter);
  XDrawLine(display_, standard, gc, 0, 0, 19, 0);
  // Nine lengths run twice: 18 entries, more than a user style holds.
  XSetDashes(display_, gc, 0, long_list.data(), 9);
  XDrawLine(display_, listed, gc, 0, 0, 19, 0);
  EXPECT_EQ(Picture(listed), Picture(standard));
  // A solid line ignores the list.
  XSetLineAttributes(display_, gc, 1, LineSolid, CapButt, JoinMiter);
  XDrawLine(display_, listed, gc, 0, 0, 19, 0);
  EXPECT_EQ(Picture(listed), Rows({"####################"}));
}

}  // namespace
