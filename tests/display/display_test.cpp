// GoogleTest first: the X headers define None, which its templates use.
#include <gtest/gtest.h>

#include "support/gdi_objects.h"
#include "support/dib_canvas.h"
#include "display/display.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "X11/Xlib.h"
#include "graphics/gc.h"

namespace {

using xdisplay::AddDrawable;
using xdisplay::CreateBackingStore;
using xdisplay::DrawableRecord;
using xdisplay::DrawableTable;
using xdisplay::LookupDrawable;
using xdisplay::ResizeBackingStore;

// Number of GDI objects the process holds; the cases compare it before and after a step to find
// leaked DCs, bitmaps and the like.
DWORD LiveGdiObjects() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

// Each test starts and ends with the display closed.
class DisplayTest : public testing::Test {
 protected:
  // Closing comes before counting, so that objects of a display left open do not slip into the
  // baseline, and opening comes after, so that the baseline excludes the root bitmap and default
  // GC.
  void SetUp() override {
    XCloseDisplay(nullptr);
    objects_before_ = LiveGdiObjects();
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
  }
  void TearDown() override { XCloseDisplay(display_); }

  // Enters a 32-bit drawable without a window and returns its XID. The table takes over the
  // record, so closing the display releases its bitmap.
  XID AddPixmapLike(int32_t width, int32_t height) {
    auto record = std::make_unique<DrawableRecord>();
    record->depth = 32;
    EXPECT_TRUE(CreateBackingStore(*record, width, height));
    return AddDrawable(std::move(record));
  }

  Display* display_ = nullptr;
  DWORD objects_before_ = 0;
};

TEST_F(DisplayTest, OpensOnceWithTheVisualFirst) {
  // One display exists at a time: a second open returns it, whatever name is given, and adds no
  // second root to the table.
  EXPECT_EQ(XOpenDisplay(":0"), display_);
  EXPECT_EQ(xdisplay::CurrentDisplay(), display_);
  EXPECT_EQ(DrawableTable().size(), 1u);
  Visual* visual = DefaultVisual(display_, 0);
  // The visual is the first member of the display, so both pointers hold the same address; a field
  // placed before it would break this.
  EXPECT_EQ(static_cast<void*>(visual), static_cast<void*>(display_));
  EXPECT_EQ(visual->visualid, 0x21u);
  EXPECT_EQ(visual->c_class, 4);
  EXPECT_EQ(visual->red_mask, 0x00FF0000u);
  EXPECT_EQ(visual->green_mask, 0x0000FF00u);
  EXPECT_EQ(visual->blue_mask, 0x000000FFu);
  EXPECT_EQ(visual->bits_per_rgb, 8);
  // Each mask covers 8 bits, and 2 to the power of 8 gives the 256 entries.
  EXPECT_EQ(visual->map_entries, 256);
  EXPECT_EQ(display_->request_count, 0);
  EXPECT_TRUE(display_->event_queue.empty());
}

TEST_F(DisplayTest, RootIsOneWithAZeroedScreenSizedBitmap) {
  DrawableRecord* root = LookupDrawable(RootWindow(display_, 0));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->is_root, 1);
  EXPECT_EQ(root->is_window, 0);
  // The root is a bitmap without a Win32 window behind it, so code that takes a drawable's window
  // has to cope with null here.
  EXPECT_EQ(root->window, nullptr);
  EXPECT_EQ(root->depth, 32u);
  EXPECT_EQ(root->width, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(root->height, GetSystemMetrics(SM_CYSCREEN));
  ASSERT_NE(root->dc, nullptr);
  ASSERT_NE(root->pixels, nullptr);
  // Widened before multiplying, so the product is not computed in 32-bit int.
  size_t count = size_t(root->width) * size_t(root->height);
  EXPECT_TRUE(std::all_of(root->pixels, root->pixels + count, [](uint32_t p) { return p == 0; }));
}

TEST_F(DisplayTest, DefaultGcHoldsTheCreationValues) {
  GC gc = DefaultGC(display_, 0);
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(display_->default_gc, gc);
  // The default GC sits in the same list as the GCs made later, and the list owns it.
  ASSERT_EQ(xgraphics::GcList().size(), 1u);
  EXPECT_EQ(xgraphics::GcList()[0].get(), gc);
  EXPECT_EQ(gc->foreground, 0u);
  EXPECT_EQ(gc->background, 0x00FFFFFFu);
  EXPECT_EQ(gc->line_width, 1);
  EXPECT_EQ(gc->function, GXcopy);
}

TEST_F(DisplayTest, XidsArePositionsAndSurviveOnlyUntilClose) {
  // The root took 1, so the first drawable added gets 2.
  EXPECT_EQ(AddPixmapLike(4, 4), 2u);
  EXPECT_EQ(AddPixmapLike(4, 4), 3u);
  // Emptying a record does not free its position.
  xdisplay::DiscardBackingStore(*LookupDrawable(3));
  EXPECT_NE(LookupDrawable(3), nullptr);
  EXPECT_EQ(AddPixmapLike(4, 4), 4u);

  XCloseDisplay(display_);
  EXPECT_EQ(xdisplay::CurrentDisplay(), nullptr);
  EXPECT_TRUE(DrawableTable().empty());
  EXPECT_EQ(LookupDrawable(1), nullptr);
  display_ = XOpenDisplay(nullptr);
  EXPECT_EQ(RootWindow(display_, 0), 1u);
  EXPECT_EQ(DrawableTable().size(), 1u);
  EXPECT_EQ(LookupDrawable(2), nullptr);
  // Numbering starts over with a new display, so an XID kept from before the close may now name a
  // different drawable.
  EXPECT_EQ(AddPixmapLike(4, 4), 2u);
}

TEST_F(DisplayTest, LookupOutsideTheTableFindsNothing) {
  AddPixmapLike(2, 2);
  // The table holds XIDs 1 and 2 here: 0 lies just below, 3 just past the end, and the largest
  // values would catch an index that wraps or turns negative.
  const XID ids[] = {0, 3, 4, 0x7FFFFFFF, 0xFFFFFFFF};
  for (XID id : ids) EXPECT_EQ(LookupDrawable(id), nullptr) << id;
  EXPECT_NE(LookupDrawable(2), nullptr);
}

TEST_F(DisplayTest, CreateBackingStoreRefusesBadSizesAndLeavesTheRecord) {
  // Besides zero and negative sizes, the last pair asks for 2^40 pixels, or 2^42 bytes; in 32-bit
  // arithmetic that product would wrap to 0 and pass for a small size.
  const int32_t sizes[][2] = {{0, 4}, {4, 0}, {-1, 4}, {4, -1}, {INT32_MIN, 4}, {4, INT32_MIN}, {1 << 20, 1 << 20}};
  DWORD before = LiveGdiObjects();
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
    DrawableRecord record;
    // A mark that shows whether a refused call wrote to the record.
    record.width = 7;
    EXPECT_FALSE(CreateBackingStore(record, size[0], size[1]));
    EXPECT_EQ(record.dc, nullptr);
    EXPECT_EQ(record.bitmap, nullptr);
    EXPECT_EQ(record.pixels, nullptr);
    EXPECT_EQ(record.width, 7);
  }
  // A refusal must also give back whatever it had created on the way.
  EXPECT_EQ(LiveGdiObjects(), before);
}

// A picture written one character per pixel, rows separated by '/'; the
// character's code is the pixel value.
std::string Picture(const DrawableRecord& record) {
  std::string text;
  for (int32_t y = 0; y < record.height; ++y) {
    if (y) text += '/';
    // Rows follow each other without padding, top row first: in a picture 3 wide, the pixel at x
    // 1, y 1 has index 1 * 3 + 1 = 4, the 'e' of "abc/def".
    for (int32_t x = 0; x < record.width; ++x) text += char(record.pixels[size_t(y) * record.width + x]);
  }
  return text;
}

// The reverse of Picture. The separators are skipped, so the letters fill the pixels in order;
// there must be no more letters than the record has pixels.
void Paint(DrawableRecord& record, const std::string& picture) {
  size_t i = 0;
  for (char c : picture)
    if (c != '/') record.pixels[i++] = uint32_t(uint8_t(c));
}

// A size to resize a 3 x 2 picture to, and the result in the notation of Picture.
struct ResizeCase {
  int32_t width, height;
  const char* expected;
};

TEST_F(DisplayTest, ResizeKeepsTheTopLeftPictureAndFillsWithTheBackground) {
  const ResizeCase cases[] = {
      {4, 3, "abc./def./...."},  // larger: background '.' in the new area
      {2, 1, "ab"},              // smaller: the top-left part
      {3, 2, "abc/def"},         // same size: unchanged
      {0, 2, "abc/def"},         // zero and negative sizes: unchanged
      {3, -1, "abc/def"},
      {1 << 20, 1 << 20, "abc/def"},  // too large to allocate: unchanged
  };
  for (const ResizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    DrawableRecord record;
    // A printable background makes the filled area visible in the text: growing to 4 x 3 adds a
    // dot to both old rows and a third row of four.
    record.background_pixel = '.';
    ASSERT_TRUE(CreateBackingStore(record, 3, 2));
    Paint(record, "abc/def");
    // Where the picture stays as it was, the same memory must stay too, so a refused or needless
    // resize does not invalidate pointers into it.
    uint32_t* old_pixels = record.pixels;
    ResizeBackingStore(record, c.width, c.height);
    EXPECT_EQ(Picture(record), c.expected);
    if (std::string(c.expected) == "abc/def") {
      EXPECT_EQ(record.pixels, old_pixels);
    }
    // This record never entered the table, so closing the display would not release its store.
    xdisplay::DiscardBackingStore(record);
  }
}

TEST_F(DisplayTest, ResizeKeepsTheWindowAndOtherFields) {
  DrawableRecord record;
  record.is_window = 1;
  record.mapped = 1;
  record.event_mask = 0x2804D;
  record.draw_count = 9;
  ASSERT_TRUE(CreateBackingStore(record, 2, 2));
  DWORD before = LiveGdiObjects();
  // Only the store and the size change; the record is updated in place and keeps its window state,
  // event mask and counters.
  ResizeBackingStore(record, 5, 6);
  EXPECT_EQ(LiveGdiObjects(), before);  // the old DC and bitmap are gone
  EXPECT_EQ(record.width, 5);
  EXPECT_EQ(record.height, 6);
  EXPECT_EQ(record.is_window, 1);
  EXPECT_EQ(record.mapped, 1);
  EXPECT_EQ(record.event_mask, 0x2804D);
  EXPECT_EQ(record.draw_count, 9);
  xdisplay::DiscardBackingStore(record);
}

TEST_F(DisplayTest, CloseReleasesEveryWindowDrawableGcAndFont) {
  SKIP_UNLESS_GDI_OBJECTS_COUNTED();
  AddPixmapLike(64, 64);
  AddPixmapLike(1, 1);
  XCreateGC(display_, 1, 0, nullptr);
  // One GC is made with default values and one with a value mask, on two different drawables, so
  // that the close has several owners to clean up after.
  XGCValues values{};
  values.foreground = 5;
  XCreateGC(display_, 2, GCForeground, &values);
  ASSERT_NE(XLoadQueryFont(display_, "fixed"), nullptr);
  EXPECT_FALSE(xdisplay::FontTable().empty());
  Window window = XCreateSimpleWindow(display_, 1, 0, 0, 30, 20, 1, 0, 0xFFFFFF);
  XMapWindow(display_, window);
  // Taken now because the record is gone after the close.
  HWND handle = LookupDrawable(window)->window;
  ASSERT_TRUE(IsWindow(handle));
  // Proves that the counter moved at all; without this, the equal counts below would say nothing.
  EXPECT_GT(LiveGdiObjects(), objects_before_);
  XCloseDisplay(display_);
  EXPECT_FALSE(IsWindow(handle));
  // The baseline dates from before the display was opened, so the root's bitmap and the default GC
  // must be gone as well.
  EXPECT_EQ(LiveGdiObjects(), objects_before_);
  EXPECT_TRUE(xgraphics::GcList().empty());
  EXPECT_TRUE(xdisplay::FontTable().empty());
  EXPECT_EQ(DefaultGC(xdisplay::CurrentDisplay(), 0), nullptr);
  EXPECT_EQ(XCloseDisplay(nullptr), 0);  // closing again is harmless
  // Keeps TearDown from passing on a pointer to a display that is already closed.
  display_ = nullptr;
}

TEST_F(DisplayTest, RequestCounts) {
  EXPECT_EQ(XFlush(display_), 0);
  EXPECT_EQ(display_->request_count, 1);
  // The count is raised first and then returned: the flush left it at 1, so the two calls give 2
  // and 3.
  EXPECT_EQ(XNextRequest(display_), 2u);
  EXPECT_EQ(XNextRequest(display_), 3u);
  EXPECT_EQ(XNextRequest(nullptr), 0u);
  display_->request_count = INT32_MAX;
  // One past INT32_MAX comes back as an unsigned number; adding in signed arithmetic would
  // overflow, which C++ leaves undefined.
  EXPECT_EQ(XNextRequest(display_), 0x80000000u);
}

// The top-left pixel of what a window shows, read back the Win32 way.
uint32_t ShownPixel(HWND window) {
  // One pixel is enough, as the cases change only the top-left one.
  testing_support::DibCanvas canvas(1, 1);
  canvas.ReadScreen(window);
  return canvas.At(0, 0);
}

TEST_F(DisplayTest, FlushShowsOnlyMappedWindows) {
  Window mapped = XCreateSimpleWindow(display_, 1, 0, 0, 20, 10, 1, 0, 0xFFFFFF);
  Window unmapped = XCreateSimpleWindow(display_, 1, 40, 0, 20, 10, 1, 0, 0xFFFFFF);
  ASSERT_NE(mapped, 0u);
  ASSERT_NE(unmapped, 0u);
  XMapWindow(display_, mapped);
  DrawableRecord* shown = LookupDrawable(mapped);
  DrawableRecord* hidden = LookupDrawable(unmapped);
  // The baseline: mapping has already shown the white background, so a later change of this pixel
  // comes from the flush.
  ASSERT_EQ(ShownPixel(shown->window), 0xFFFFFFu);
  shown->pixels[0] = 0x123456;
  hidden->pixels[0] = 0x123456;
  // Writing to the pixels directly bypasses the drawing calls, so the changed area, one pixel at
  // the corner, is reported by hand for the flush to pick up.
  MarkChanged(*shown, 0, 0, 1, 1);
  MarkChanged(*hidden, 0, 0, 1, 1);
  EXPECT_EQ(ShownPixel(shown->window), 0xFFFFFFu);  // drawing alone never reaches the screen
  XFlush(display_);
  EXPECT_EQ(ShownPixel(shown->window), 0x123456u);
  EXPECT_NE(ShownPixel(hidden->window), 0x123456u);
}

TEST_F(DisplayTest, NoExtensions) {
  // Starting from 7 shows that the outputs are set to 0 even though the extension is absent; null
  // outputs are accepted too.
  int major = 7, event = 7, error = 7;
  EXPECT_EQ(XQueryExtension(display_, "MIT-SHM", &major, &event, &error), 0);
  EXPECT_EQ(major, 0);
  EXPECT_EQ(event, 0);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(XQueryExtension(display_, "RENDER", nullptr, nullptr, nullptr), 0);
}

TEST_F(DisplayTest, ScreenQueries) {
  EXPECT_EQ(DefaultScreen(display_), 0);
  EXPECT_EQ(RootWindow(display_, 0), 1u);
  EXPECT_EQ(DefaultColormap(display_, 0), 1u);
  EXPECT_EQ(BlackPixel(display_, 0), 0u);
  EXPECT_EQ(WhitePixel(display_, 0), 0xFFFFFFu);
  EXPECT_EQ(DefaultDepth(display_, 0), 32);
  EXPECT_EQ(DisplayWidth(display_, 0), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(DisplayHeight(display_, 0), GetSystemMetrics(SM_CYSCREEN));
  // The default GC can be asked for without a display and is then null.
  EXPECT_EQ(DefaultGC(nullptr, 0), nullptr);
}

TEST_F(DisplayTest, FreeAndInitThreads) {
  EXPECT_EQ(XInitThreads(), 1);
  EXPECT_EQ(XFree(std::malloc(16)), 1);
  EXPECT_EQ(XFree(nullptr), 1);
}

// Tries the lock from a second thread, since it is recursive and the thread that holds it would
// get it again. The join comes before the result is read, so the two threads do not race on it.
bool LockFreeElsewhere() {
  bool free = false;
  std::thread other([&] {
    free = xdisplay::DisplayLock().try_lock();
    if (free) xdisplay::DisplayLock().unlock();
  });
  other.join();
  return free;
}

TEST_F(DisplayTest, LockIsRecursiveAndHeldUntilUnlocked) {
  XLockDisplay(display_);
  XLockDisplay(display_);
  EXPECT_EQ(XOpenDisplay(nullptr), display_);  // the holder may go on calling
  EXPECT_FALSE(LockFreeElsewhere());
  XUnlockDisplay(display_);
  // Two locks need two unlocks; after the first, other threads are still kept out.
  EXPECT_FALSE(LockFreeElsewhere());
  XUnlockDisplay(display_);
  EXPECT_TRUE(LockFreeElsewhere());
}

TEST_F(DisplayTest, AnExceptionReleasesTheLock) {
  EXPECT_THROW(
      {
        xdisplay::DisplayLockGuard guard;
        throw std::runtime_error("inside");
      },
      std::runtime_error);
  // Unwinding destroyed the guard, which let go of the lock; asking from another thread is what
  // makes this a real test.
  EXPECT_TRUE(LockFreeElsewhere());
}

}  // namespace
