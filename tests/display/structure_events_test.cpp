/*
 * Checks which structure events a window queues when it is mapped, moved, resized, iconified or
 * destroyed, and in what order. Each test selects a mask on a new window, makes its calls, then
 * empties the queue with DrainEvents and compares the event types with an exact list, so an extra
 * event fails as surely as a lost one. Where the events of the set-up don't matter, XSync with
 * True throws them away first.
 */
#include <utility>

#include "x_window_fixture.h"

namespace {

using xtest::DrainEvents;
using xtest::TypesOf;
using xtest::XWindowTest;

class StructureEventsTest : public XWindowTest {
 protected:
  // The window is a child of the root, whose id is 1, and is returned unmapped. Its mask is
  // selected before any map call, so the first MapNotify can be caught. Tests below rely on the
  // fixed size of 200 by 100.
  Window NewWindow(int32_t mask, int x = 40, int y = 30) {
    Window window = XCreateSimpleWindow(display_, 1, x, y, 200, 100, 0, 0, 0xFFFFFF);
    XSelectInput(display_, window, mask);
    return window;
  }
};

TEST_F(StructureEventsTest, MapUnmapAndDestroyAreReportedOnlyWithStructureNotifyMask) {
  struct Case {
    int32_t mask;
    std::vector<int> expected;
  };
  // The calls repeat a map, an unmap and a destroy, and none of the repeats may add an event.
  // Destroying the window while it is mapped gives UnmapNotify before DestroyNotify. Expose
  // depends on its own mask bit and comes once for each real map, hence two in the third row.
  const Case cases[] = {
      {StructureNotifyMask | ExposureMask, {MapNotify, Expose, UnmapNotify, MapNotify, Expose, UnmapNotify, DestroyNotify}},
      {StructureNotifyMask, {MapNotify, UnmapNotify, MapNotify, UnmapNotify, DestroyNotify}},
      {ExposureMask, {Expose, Expose}},
      {0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    Window window = NewWindow(c.mask);
    XMapWindow(display_, window);
    XMapWindow(display_, window);  // already mapped: no second MapNotify
    XUnmapWindow(display_, window);
    XUnmapWindow(display_, window);
    XMapWindow(display_, window);
    XDestroyWindow(display_, window);
    XDestroyWindow(display_, window);
    std::vector<XEvent> events = DrainEvents(display_);
    EXPECT_EQ(TypesOf(events), c.expected);
    for (const XEvent& event : events) {
      EXPECT_EQ(event.xany.window, window);
      // In structure events xany.window overlays the event field, and the window field follows it.
      // An Expose event has its x coordinate after the window, so reading it through xmap would be
      // meaningless.
      if (event.type != Expose) {
        EXPECT_EQ(event.xmap.window, window);
      }
    }
  }
}

TEST_F(StructureEventsTest, MovesFromTheProgramAndFromOutsideReportTheFramePosition) {
  Window window = NewWindow(StructureNotifyMask);
  XMapWindow(display_, window);
  // The first show repeats the window's place: no ConfigureNotify.
  EXPECT_EQ(TypesOf(DrainEvents(display_)), (std::vector<int>{MapNotify}));

  XMoveWindow(display_, window, 300, 200);
  // As a window manager or a drag of the frame moves it.
  SetWindowPos(Handle(window), nullptr, 310, 220, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  XMoveWindow(display_, window, 310, 220);  // where it already is
  std::vector<XEvent> events = DrainEvents(display_);
  ASSERT_EQ(TypesOf(events), (std::vector<int>{ConfigureNotify, ConfigureNotify}));
  const std::pair<int, int> places[] = {{300, 200}, {310, 220}};
  // Three moves give two events, as the last one changes nothing. A pure move must still carry the
  // current size.
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(events[i].xconfigure.event, window);
    EXPECT_EQ(events[i].xconfigure.window, window);
    EXPECT_EQ(events[i].xconfigure.x, places[i].first);
    EXPECT_EQ(events[i].xconfigure.y, places[i].second);
    EXPECT_EQ(events[i].xconfigure.width, 200);
    EXPECT_EQ(events[i].xconfigure.height, 100);
  }
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, window, &attributes);
  EXPECT_EQ(attributes.x, 310);
  EXPECT_EQ(attributes.y, 220);

  // This replaces the earlier mask, so the next move has no listener and leaves the queue empty.
  XSelectInput(display_, window, ExposureMask);
  XMoveWindow(display_, window, 0, 0);
  EXPECT_TRUE(DrainEvents(display_).empty());
}

// A move and a resize in one step: the move reports the new place with the
// new size, then the resize its own event as it always has.
TEST_F(StructureEventsTest, ConfigureWindowMovesAndResizesInOneStep) {
  Window window = NewWindow(StructureNotifyMask);
  XMapWindow(display_, window);
  // Discards the MapNotify, so that the list below holds only what the configure call causes.
  XSync(display_, True);
  XWindowChanges changes{};
  changes.x = 50;
  changes.y = 60;
  changes.width = 260;
  changes.height = 140;
  XConfigureWindow(display_, window, CWX | CWY | CWWidth | CWHeight, &changes);
  std::vector<XEvent> events = DrainEvents(display_);
  ASSERT_EQ(TypesOf(events), (std::vector<int>{ConfigureNotify, ConfigureNotify}));
  EXPECT_EQ(events[0].xconfigure.x, 50);
  EXPECT_EQ(events[0].xconfigure.y, 60);
  EXPECT_EQ(events[0].xconfigure.width, 260);
  EXPECT_EQ(events[1].xconfigure.width, 260);
  EXPECT_EQ(events[1].xconfigure.height, 140);
  unsigned width = 0, height = 0;
  // Null may be passed for each result that isn't wanted.
  XGetGeometry(display_, window, nullptr, nullptr, nullptr, &width, &height, nullptr, nullptr);
  EXPECT_EQ(width, 260u);
  EXPECT_EQ(height, 140u);
}

TEST_F(StructureEventsTest, MaskEventCallsFindStructureEvents) {
  Window window = NewWindow(StructureNotifyMask | ExposureMask);
  XMapWindow(display_, window);
  XEvent event;
  // Takes the MapNotify out and leaves the Expose queued for the second call. Neither call waits:
  // with no match they return False.
  ASSERT_TRUE(XCheckMaskEvent(display_, StructureNotifyMask, &event));
  EXPECT_EQ(event.type, MapNotify);
  ASSERT_TRUE(XCheckMaskEvent(display_, ExposureMask, &event));
  EXPECT_EQ(event.type, Expose);
}

TEST_F(StructureEventsTest, IconifyMinimisesAndWithdrawUnmaps) {
  Window window = NewWindow(StructureNotifyMask);
  XMapWindow(display_, window);
  XSync(display_, True);
  EXPECT_EQ(XIconifyWindow(display_, window, 0), 1);
  EXPECT_TRUE(IsIconic(Handle(window)));
  EXPECT_EQ(XWithdrawWindow(display_, window, 0), 1);
  EXPECT_FALSE(IsWindowVisible(Handle(window)));
  // Iconifying adds no event of its own; the one UnmapNotify belongs to the withdrawal.
  EXPECT_EQ(TypesOf(DrainEvents(display_)), (std::vector<int>{UnmapNotify}));
  // 99 is no window's id, and the call reports failure by returning 0.
  EXPECT_EQ(XIconifyWindow(display_, 99, 0), 0);
}

}  // namespace
