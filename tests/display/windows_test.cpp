#include "x_window_fixture.h"

#include <cstring>


namespace {

using xtest::XWindowTest;

class WindowsTest : public XWindowTest {
 protected:
  std::vector<uint32_t> BackingStore(Window window) {
    xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(window);
    return {record->pixels, record->pixels + size_t(record->width) * size_t(record->height)};
  }
  void PaintBackingStore(Window window, uint32_t pixel) {
    xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(window);
    std::fill_n(record->pixels, size_t(record->width) * size_t(record->height), pixel);
    xdisplay::MarkChanged(*record, 0, 0, record->width, record->height);
  }
};

// One character per pixel: R, G, B for the pure colours, '.' for the rest.
std::string Crop(const std::vector<uint32_t>& pixels, int width, int x, int y, int w, int h) {
  std::string picture;
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) {
      uint32_t pixel = pixels[size_t(row) * size_t(width) + size_t(column)] & 0xFFFFFF;
      picture += pixel == 0xFF0000 ? 'R' : pixel == 0x00FF00 ? 'G' : pixel == 0x0000FF ? 'B' : '.';
    }
    picture += '\n';
  }
  return picture;
}

TEST_F(WindowsTest, CreatesHiddenTitledWindowWithClientOfGivenSize) {
  Window window = XCreateSimpleWindow(display_, 1, 0, 0, 760, 560, 1, BlackPixel(display_, 0),
                                      WhitePixel(display_, 0));
  EXPECT_EQ(window, 2u);
  HWND hwnd = Handle(window);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  RECT frame{}, client{};
  GetWindowRect(hwnd, &frame);
  GetClientRect(hwnd, &client);
  EXPECT_EQ(frame.left, 0);
  EXPECT_EQ(frame.top, 0);
  EXPECT_EQ(frame.right, 776);
  EXPECT_EQ(frame.bottom, 599);
  EXPECT_EQ(client.right, 760);
  EXPECT_EQ(client.bottom, 560);
  WCHAR title[16] = {};
  GetWindowTextW(hwnd, title, 16);
  EXPECT_EQ(std::wstring(title), L"Tavrin");
  std::vector<uint32_t> pixels = BackingStore(window);
  EXPECT_EQ(pixels.size(), 760u * 560u);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFFFFFFu), std::ptrdiff_t(pixels.size()));
}

TEST_F(WindowsTest, NullDisplayOpensTheDisplayFirst) {
  XCloseDisplay(display_);
  Window window = XCreateSimpleWindow(nullptr, 1, 10, 10, 50, 40, 0, 0, 0);
  EXPECT_EQ(window, 2u);
  display_ = XOpenDisplay(nullptr);
  EXPECT_NE(Handle(window), nullptr);
}

// Win32 widens a frame this small, but the messages of its creation come
// before the XID is stored and so leave the backing store alone.
TEST_F(WindowsTest, CreationMessagesResizeNoBackingStore) {
  Window window = XCreateSimpleWindow(display_, 1, 0, 0, 10, 10, 0, 0, 0);
  RECT client{};
  GetClientRect(Handle(window), &client);
  EXPECT_GT(client.right, 10);
  unsigned width = 0, height = 0;
  XGetGeometry(display_, window, nullptr, nullptr, nullptr, &width, &height, nullptr, nullptr);
  EXPECT_EQ(width, 10u);
  EXPECT_EQ(height, 10u);
}

TEST_F(WindowsTest, ZeroSizeCreatesNothing) {
  EXPECT_EQ(XCreateSimpleWindow(display_, 1, 0, 0, 0, 10, 0, 0, 0), 0u);
  EXPECT_EQ(XCreateSimpleWindow(display_, 1, 0, 0, 10, 0, 0, 0, 0), 0u);
  EXPECT_EQ(xdisplay::DrawableTable().size(), 1u);
}

TEST_F(WindowsTest, AttributesAndGeometryAgreeWithTheWindow) {
  Window window = XCreateSimpleWindow(display_, 1, 120, 80, 300, 200, 0, 0, 0);
  XSelectInput(display_, window, ExposureMask | KeyPressMask);
  XWindowAttributes attributes;
  std::memset(&attributes, 0x5A, sizeof(attributes));
  ASSERT_EQ(XGetWindowAttributes(display_, window, &attributes), 1);
  EXPECT_EQ(attributes.x, 120);
  EXPECT_EQ(attributes.y, 80);
  EXPECT_EQ(attributes.width, 300);
  EXPECT_EQ(attributes.height, 200);
  EXPECT_EQ(attributes.depth, 32);
  EXPECT_EQ(attributes.visual, DefaultVisual(display_, 0));
  EXPECT_EQ(attributes.root, 1u);
  EXPECT_EQ(attributes.c_class, 4);
  EXPECT_EQ(attributes.colormap, 1u);
  EXPECT_EQ(attributes.map_state, IsUnmapped);
  EXPECT_EQ(attributes.your_event_mask, ExposureMask | KeyPressMask);
  EXPECT_EQ(attributes.all_event_masks, ExposureMask | KeyPressMask);
  EXPECT_EQ(attributes.border_width, 0);
  EXPECT_EQ(attributes.override_redirect, 0);

  XMapWindow(display_, window);
  XGetWindowAttributes(display_, window, &attributes);
  EXPECT_EQ(attributes.map_state, IsViewable);

  Window root = 0;
  int x = -1, y = -1;
  unsigned width = 0, height = 0, border = 7, depth = 0;
  ASSERT_EQ(XGetGeometry(display_, window, &root, &x, &y, &width, &height, &border, &depth), 1);
  EXPECT_EQ(root, 1u);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(width, 300u);
  EXPECT_EQ(height, 200u);
  EXPECT_EQ(border, 0u);
  EXPECT_EQ(depth, 32u);
  EXPECT_EQ(XGetGeometry(display_, window, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);

  RECT client{};
  GetClientRect(Handle(window), &client);
  POINT origin{0, 0};
  ClientToScreen(Handle(window), &origin);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  EXPECT_EQ(origin.x, 120 + xtest::kFrameLeft);
  EXPECT_EQ(origin.y, 80 + xtest::kFrameTop);
}

TEST_F(WindowsTest, GeometryWorksForTheRoot) {
  unsigned width = 0, height = 0;
  EXPECT_EQ(XGetGeometry(display_, 1, nullptr, nullptr, nullptr, &width, &height, nullptr, nullptr), 1);
  EXPECT_EQ(int(width), DisplayWidth(display_, 0));
  EXPECT_EQ(int(height), DisplayHeight(display_, 0));
}

// Windows are at least 120 pixels wide (the smallest frame Win32 allows);
// the screen checks read a few pixels at the top-left.
TEST_F(WindowsTest, MapShowsTheBackingStore) {
  Window window = XCreateSimpleWindow(display_, 1, 0, 0, 140, 3, 0, 0, 0x00FF00);
  XMapWindow(display_, window);
  EXPECT_TRUE(IsWindowVisible(Handle(window)));
  EXPECT_EQ(xtest::Picture(xtest::ReadScreen(Handle(window), 4, 3), 4, 0x00FF00), "####\n####\n####\n");
}

TEST_F(WindowsTest, FlushCopiesOnlyMappedWindows) {
  Window shown = XCreateSimpleWindow(display_, 1, 0, 0, 140, 2, 0, 0, 0);
  Window hidden = XCreateSimpleWindow(display_, 1, 300, 0, 140, 2, 0, 0, 0);
  XMapWindow(display_, shown);
  XMapWindow(display_, hidden);
  XUnmapWindow(display_, hidden);
  PaintBackingStore(shown, 0xFF0000);
  PaintBackingStore(hidden, 0xFF0000);
  EXPECT_EQ(xtest::Picture(xtest::ReadScreen(Handle(shown), 3, 2), 3, 0xFF0000), "...\n...\n");
  XFlush(display_);
  EXPECT_EQ(xtest::Picture(xtest::ReadScreen(Handle(shown), 3, 2), 3, 0xFF0000), "###\n###\n");
  EXPECT_EQ(xtest::Picture(xtest::ReadScreen(Handle(hidden), 3, 2), 3, 0xFF0000), "...\n...\n");
}

TEST_F(WindowsTest, ClearWindowReachesTheScreenOnlyAtTheNextFlush) {
  Window window = XCreateSimpleWindow(display_, 1, 0, 0, 140, 2, 0, 0, 0x0000FF);
  XMapWindow(display_, window);
  PaintBackingStore(window, 0x123456);
  XFlush(display_);
  XSetWindowBackground(display_, window, 0x0000FF);
  EXPECT_EQ(XClearWindow(display_, window), 1);
  std::vector<uint32_t> store = BackingStore(window);
  EXPECT_EQ(std::count(store.begin(), store.end(), 0x0000FFu), 280);
  EXPECT_EQ(xtest::Picture(xtest::ReadScreen(Handle(window), 3, 2), 3, 0x0000FF), "...\n...\n");
  XFlush(display_);
  EXPECT_EQ(xtest::Picture(xtest::ReadScreen(Handle(window), 3, 2), 3, 0x0000FF), "###\n###\n");
}

TEST_F(WindowsTest, ResizeKeepsThePictureTopLeftAndShowsTheBackground) {
  Window window = XCreateSimpleWindow(display_, 1, 0, 0, 130, 2, 0, 0, 0x0000FF);
  PaintBackingStore(window, 0xFF0000);
  XSetWindowBackground(display_, window, 0x00FF00);
  EXPECT_EQ(XResizeWindow(display_, window, 132, 3), 1);
  EXPECT_EQ(Crop(BackingStore(window), 132, 127, 0, 5, 3), "RRRGG\nRRRGG\nGGGGG\n");
  RECT client{};
  GetClientRect(Handle(window), &client);
  EXPECT_EQ(client.right, 132);
  EXPECT_EQ(client.bottom, 3);

  // The same size again leaves the picture alone.
  PaintBackingStore(window, 0xFF0000);
  EXPECT_EQ(XResizeWindow(display_, window, 132, 3), 1);
  EXPECT_EQ(Crop(BackingStore(window), 132, 127, 0, 5, 3), "RRRRR\nRRRRR\nRRRRR\n");

  // Smaller keeps the top-left part.
  XSetWindowBackground(display_, window, 0x0000FF);
  EXPECT_EQ(XResizeWindow(display_, window, 125, 1), 1);
  EXPECT_EQ(Crop(BackingStore(window), 125, 120, 0, 5, 1), "RRRRR\n");
}

TEST_F(WindowsTest, ResizeBelowTheSmallestFrameStillSizesTheBackingStore) {
  Window window = XCreateSimpleWindow(display_, 1, 0, 0, 200, 100, 0, 0, 0);
  XResizeWindow(display_, window, 10, 10);
  unsigned width = 0, height = 0;
  XGetGeometry(display_, window, nullptr, nullptr, nullptr, &width, &height, nullptr, nullptr);
  EXPECT_EQ(width, 10u);
  EXPECT_EQ(height, 10u);
}

TEST_F(WindowsTest, MoveAndRaise) {
  Window below = XCreateSimpleWindow(display_, 1, 0, 0, 200, 100, 0, 0, 0);
  Window above = XCreateSimpleWindow(display_, 1, 0, 0, 200, 100, 0, 0, 0);
  XMapWindow(display_, below);
  XMapWindow(display_, above);
  EXPECT_EQ(XMoveWindow(display_, below, 40, 30), 1);
  RECT frame{};
  GetWindowRect(Handle(below), &frame);
  EXPECT_EQ(frame.left, 40);
  EXPECT_EQ(frame.top, 30);
  EXPECT_EQ(frame.right - frame.left, 216);
  EXPECT_EQ(frame.bottom - frame.top, 139);

  EXPECT_EQ(XRaiseWindow(display_, below), 1);
  EXPECT_EQ(GetForegroundWindow(), Handle(below));
  EXPECT_EQ(WindowFromPoint(POINT{60, 70}), Handle(below));

  EXPECT_EQ(XMoveResizeWindow(display_, above, 500, 400, 80, 60), 1);
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, above, &attributes);
  EXPECT_EQ(attributes.x, 500);
  EXPECT_EQ(attributes.y, 400);
  EXPECT_EQ(attributes.width, 80);
  EXPECT_EQ(attributes.height, 60);
}

TEST_F(WindowsTest, StoreNameConvertsUtf8) {
  Window window = XCreateSimpleWindow(display_, 1, 0, 0, 50, 50, 0, 0, 0);
  EXPECT_EQ(XStoreName(display_, window, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"), 1);
  WCHAR title[16] = {};
  GetWindowTextW(Handle(window), title, 16);
  EXPECT_EQ(std::wstring(title), std::wstring(L"Gr\u00FC\u00DFe \u20AC"));
  EXPECT_EQ(XStoreName(display_, window, nullptr), 1);
  EXPECT_EQ(GetWindowTextLengthW(Handle(window)), 0);
}

TEST_F(WindowsTest, DestroyedWindowKeepsItsBackingStore) {
  Window window = XCreateSimpleWindow(display_, 1, 0, 0, 5, 5, 0, 0, 0x111111);
  HWND hwnd = Handle(window);
  EXPECT_EQ(XDestroyWindow(display_, window), 1);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(Handle(window), nullptr);
  unsigned width = 0;
  EXPECT_EQ(XGetGeometry(display_, window, nullptr, nullptr, nullptr, &width, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(width, 5u);
  EXPECT_EQ(XClearWindow(display_, window), 1);
  EXPECT_EQ(XDestroyWindow(display_, window), 1);
  // A new window still gets a new XID.
  EXPECT_EQ(XCreateSimpleWindow(display_, 1, 0, 0, 5, 5, 0, 0, 0), window + 1);
}

// Every window call given a destroyed window, a pixmap, the root (a
// drawable without a Win32 window), XID 0 or an XID past the table.
TEST_F(WindowsTest, BadXidsGiveThePartsResults) {
  Window destroyed = XCreateSimpleWindow(display_, 1, 0, 0, 5, 5, 0, 0, 0);
  XDestroyWindow(display_, destroyed);
  Pixmap pixmap = XCreatePixmap(display_, 1, 4, 4, 32);
  ASSERT_NE(pixmap, 0u);
  struct Case {
    const char* name;
    Window window;
    bool has_record;
  };
  const Case cases[] = {{"destroyed", destroyed, true}, {"pixmap", pixmap, true}, {"root", 1, true},
                        {"zero", 0, false},           {"past", 999, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int named = c.has_record ? 1 : 0;
    EXPECT_EQ(XMapWindow(display_, c.window), 0);
    EXPECT_EQ(XUnmapWindow(display_, c.window), 0);
    EXPECT_EQ(XResizeWindow(display_, c.window, 20, 20), 0);
    EXPECT_EQ(XMoveResizeWindow(display_, c.window, 1, 1, 20, 20), 0);
    EXPECT_EQ(XDestroyWindow(display_, c.window), named);
    EXPECT_EQ(XClearWindow(display_, c.window), named);
    EXPECT_EQ(XClearArea(display_, c.window, 0, 0, 1, 1, False), named);
    XWindowAttributes attributes;
    EXPECT_EQ(XGetWindowAttributes(display_, c.window, &attributes), named);
    EXPECT_EQ(XGetWindowAttributes(display_, c.window, nullptr), 0);
    EXPECT_EQ(XGetGeometry(display_, c.window, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              named);
    EXPECT_EQ(XStoreName(display_, c.window, "x"), 1);
    EXPECT_EQ(XSelectInput(display_, c.window, ExposureMask), 1);
    EXPECT_EQ(XMoveWindow(display_, c.window, 3, 3), 1);
    EXPECT_EQ(XRaiseWindow(display_, c.window), 1);
    EXPECT_EQ(XSetWindowBackground(display_, c.window, 1), 1);
  }
  unsigned width = 0;
  XGetGeometry(display_, destroyed, nullptr, nullptr, nullptr, &width, nullptr, nullptr, nullptr);
  EXPECT_EQ(width, 5u);
  EXPECT_EQ(XPending(display_), 0);
}

}  // namespace
