// The cursor a window shows, read from what USER32 hands the screen backend:
// only this system's own platform layer has one.
#ifndef _WIN32
#include <memory>

#include "x_window_fixture.h"
#include "X11/cursorfont.h"
#include "platform/screen/screen.h"

namespace {

using xtest::XWindowTest;

// Keeps what USER32 asks the screen to show.
class CursorScreen final : public screen::ScreenBackend {
 public:
  int32_t Width() const override { return 1920; }
  int32_t Height() const override { return 1080; }
  void CursorChanged(HWND hwnd, const screen::CursorPicture& shape) override {
    last_window = hwnd;
    last = shape;
  }
  HWND last_window = nullptr;
  screen::CursorPicture last;
};

class CursorsTest : public XWindowTest {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<CursorScreen>();
    screen_ = backend.get();
    previous_ = screen::ReplaceScreen(std::move(backend));
    XWindowTest::SetUp();
    top_ = MappedWindow(0, 0, 200, 100, 0);
  }
  void TearDown() override {
    XWindowTest::TearDown();
    screen::ReplaceScreen(std::move(previous_));
  }
  // Moves the pointer to a point of the top window's client area and lets
  // the window procedure choose the cursor.
  HCURSOR CursorAt(int x, int y) {
    xtest::MoveMouse(xtest::kFrameLeft + x, xtest::kFrameTop + y);
    XSync(display_, True);
    return GetCursor();
  }
  CursorScreen* screen_ = nullptr;
  std::unique_ptr<screen::ScreenBackend> previous_;
  Window top_ = 0;
};

TEST_F(CursorsTest, WindowsShowTheirOwnOrTheirAncestorsCursor) {
  Window child = XCreateSimpleWindow(display_, top_, 100, 0, 50, 50, 0, 0, 0);
  Window inner = XCreateSimpleWindow(display_, child, 0, 0, 10, 10, 0, 0, 0);
  XMapSubwindows(display_, child);
  XMapWindow(display_, child);
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  EXPECT_EQ(CursorAt(10, 10), arrow);

  Cursor ibeam = XCreateFontCursor(display_, XC_xterm);
  Cursor hand = XCreateFontCursor(display_, XC_hand2);
  Cursor pencil = XCreateFontCursor(display_, XC_pencil);  // no near system cursor
  ASSERT_NE(ibeam, Cursor(None));
  XDefineCursor(display_, top_, ibeam);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM));  // at once: the pointer is over it
  EXPECT_EQ(screen_->last_window, Handle(top_));
  EXPECT_EQ(screen_->last.system_id, 32513);
  XDefineCursor(display_, child, hand);
  EXPECT_EQ(CursorAt(105, 5), LoadCursorW(nullptr, IDC_HAND));  // the inner window inherits
  EXPECT_EQ(CursorAt(125, 30), LoadCursorW(nullptr, IDC_HAND));
  XDefineCursor(display_, inner, pencil);
  EXPECT_EQ(CursorAt(105, 5), arrow);
  EXPECT_EQ(CursorAt(50, 50), LoadCursorW(nullptr, IDC_IBEAM));

  XUndefineCursor(display_, top_);
  EXPECT_EQ(CursorAt(51, 50), arrow);
  XFreeCursor(display_, hand);
  EXPECT_EQ(CursorAt(125, 30), arrow);  // a freed cursor: the ancestors' (none)

  EXPECT_EQ(XCreateFontCursor(display_, XC_num_glyphs), Cursor(None));
  EXPECT_EQ(XCreateFontCursor(display_, XC_xterm + 1), Cursor(None));
}

// White where the mask shows a white colour, transparent outside the mask.
TEST_F(CursorsTest, PixmapCursorBecomesAMonochromePicture) {
  const char source_bits[] = {0x03, 0x00};  // 2 x 2: the top row set
  const char mask_bits[] = {0x03, 0x01};    // all but the bottom-right pixel
  Pixmap source = XCreateBitmapFromData(display_, top_, source_bits, 2, 2);
  Pixmap mask = XCreateBitmapFromData(display_, top_, mask_bits, 2, 2);
  XColor white{0, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0};
  XColor black{0, 0, 0, 0, 0, 0};
  Cursor cursor = XCreatePixmapCursor(display_, source, mask, &white, &black, 1, 0);
  ASSERT_NE(cursor, Cursor(None));
  XDefineCursor(display_, top_, cursor);
  CursorAt(20, 20);
  const screen::CursorPicture& shape = screen_->last;
  EXPECT_EQ(shape.system_id, 0);
  EXPECT_EQ(shape.width, 2);
  EXPECT_EQ(shape.hot_x, 1);
  ASSERT_EQ(shape.and_plane.size(), 4u);  // two rows of one 16-bit word
  EXPECT_EQ(shape.and_plane[0] & 0xC0, 0x00);
  EXPECT_EQ(shape.and_plane[2] & 0xC0, 0x40);
  EXPECT_EQ(shape.xor_plane[0] & 0xC0, 0xC0);
  EXPECT_EQ(shape.xor_plane[2] & 0xC0, 0x00);
  XFreeCursor(display_, cursor);
  EXPECT_EQ(XCreatePixmapCursor(display_, top_, None, &white, &black, 0, 0), Cursor(None));
}

}  // namespace
#endif
