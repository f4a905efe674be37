// Close requests from a window manager, many in a row and mixed with the
// other traffic of a running program: every WM_DELETE_WINDOW becomes one
// ClientMessage for a client blocked in XNextEvent.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "x11/x_server.h"

// Last: the X headers define names such as None.
#include <X11/Xlib.h>

namespace {

using x11_tests::Probe;

// Exposures on demand: the way to wake a client that waits for a message
// that never came, so that a lost close request fails the test instead of
// hanging it.
void RequestExpose(Probe& probe, uint32_t window) {
  xcb_clear_area(probe.connection(), 1, window, 0, 0, 4, 4);
  probe.Sync();
}

// True once the client has answered close request `request` (counting from
// 0), false when it has not within the time.
bool AwaitAnswer(const std::atomic<int>& answered, int request, std::chrono::seconds time) {
  const auto deadline = std::chrono::steady_clock::now() + time;
  while (answered.load() <= request && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  return answered.load() > request;
}

// A mapped, named window that takes part in WM_DELETE_WINDOW, as a program
// that asks to hear of close requests makes it.
Window MapClosableWindow(Display* display, const char* name, unsigned width, unsigned height, long events,
                         Atom* deleteWindow) {
  const int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 1,
                                      BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, name);
  XSelectInput(display, window, events);
  *deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, deleteWindow, 1);
  XMapWindow(display, window);
  XFlush(display);
  return window;
}

// A key event as the server sends it (the key of 'a'), which the backend
// looks past for a following press when it is a release.
void SendKey(Probe& probe, uint32_t window, uint8_t type) {
  xcb_key_press_event_t key{};
  key.response_type = type;
  key.detail = 38;
  key.time = 1234;
  key.root = xcb_setup_roots_iterator(xcb_get_setup(probe.connection())).data->root;
  key.event = window;
  key.same_screen = 1;
  xcb_send_event(probe.connection(), 0, window,
                 type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                 reinterpret_cast<const char*>(&key));
}

TEST(CloseRequestsOnX11, EveryDeleteWindowBecomesOneClientMessage) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const int screen = DefaultScreen(display);
  Atom deleteWindow = 0;
  Window window = MapClosableWindow(display, "close requests", 160, 100,
                                    ExposureMask | StructureNotifyMask | KeyPressMask | PointerMotionMask,
                                    &deleteWindow);
  Probe probe, waker;
  const uint32_t xid = probe.AwaitWindow("close requests");
  ASSERT_NE(xid, 0u);

  constexpr int kRequests = 300;
  std::atomic<int> answered{0};
  std::atomic<bool> done{false};
  int lost = 0;
  // The window manager: a close request, then the traffic a desktop makes
  // around it (exposures, a resize), at the pace the client answers.
  std::thread manager([&] {
    for (int i = 0; i < kRequests && !done; ++i) {
      if (i % 3 == 1) RequestExpose(probe, xid);
      if (i % 7 == 3) probe.Resize(xid, 160 + i % 5, 100);
      probe.SendDeleteWindow(xid);
      if (!AwaitAnswer(answered, i, std::chrono::seconds(3))) {
        ++lost;
        answered = i + 1;
        RequestExpose(waker, xid);
      }
    }
    done = true;
    RequestExpose(waker, xid);
  });
  while (!done) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && Atom(event.xclient.data.l[0]) == deleteWindow) ++answered;
    if (event.type == Expose) {
      XSetForeground(display, DefaultGC(display, screen), uint32_t(answered.load()) * 0x010203u);
      XFillRectangle(display, window, DefaultGC(display, screen), 0, 0, 160, 100);
      XFlush(display);
    }
  }
  manager.join();
  EXPECT_EQ(lost, 0) << "of " << kRequests << " close requests";
  XCloseDisplay(display);
}

// Bursts: the requests arrive while the client is busy repainting.
TEST(CloseRequestsOnX11, BurstsOfDeleteWindowAllArrive) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const int screen = DefaultScreen(display);
  Atom deleteWindow = 0;
  Window window = MapClosableWindow(display, "close bursts", 760, 560,
                                    ExposureMask | StructureNotifyMask | KeyPressMask | PointerMotionMask,
                                    &deleteWindow);
  Probe probe, waker;
  const uint32_t xid = probe.AwaitWindow("close bursts");
  ASSERT_NE(xid, 0u);

  constexpr int kRequests = 400;
  std::atomic<int> answered{0};
  std::atomic<bool> done{false};
  std::thread manager([&] {
    for (int i = 0; i < kRequests; ++i) {
      if (i % 2) xcb_clear_area(probe.connection(), 1, xid, 0, 0, 760, 560);
      if (i % 3 == 0) SendKey(probe, xid, XCB_KEY_RELEASE);
      if (i % 5 == 0) SendKey(probe, xid, XCB_KEY_PRESS);
      probe.SendDeleteWindow(xid);
      if (i % 3 == 1) SendKey(probe, xid, XCB_KEY_PRESS);
      if (i % 16 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (answered.load() < kRequests && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    done = true;
    RequestExpose(waker, xid);
  });
  while (!done) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && Atom(event.xclient.data.l[0]) == deleteWindow) ++answered;
    if (event.type == Expose) {
      XSetForeground(display, DefaultGC(display, screen), uint32_t(answered.load()) * 0x010203u);
      XFillRectangle(display, window, DefaultGC(display, screen), 0, 0, 760, 560);
      XFlush(display);
    }
  }
  manager.join();
  EXPECT_EQ(answered.load(), kRequests);
  XCloseDisplay(display);
}

// Another thread draws, flushes and renames the icon all the while: its
// puts and property changes may wait for the server, and what the server
// sends meanwhile must still wake the thread blocked in XNextEvent.
TEST(CloseRequestsOnX11, WhileAnotherThreadDrawsEveryDeleteWindowArrives) {
  XInitThreads();
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const int screen = DefaultScreen(display);
  Atom deleteWindow = 0;
  Window window = MapClosableWindow(display, "close while drawing", 400, 300, StructureNotifyMask, &deleteWindow);
  Probe probe;
  const uint32_t xid = probe.AwaitWindow("close while drawing");
  ASSERT_NE(xid, 0u);

  constexpr int kRequests = 200;
  std::atomic<int> answered{0};
  std::atomic<bool> done{false};
  int lost = 0;
  std::thread painter([&] {
    for (uint32_t colour = 0; !done; colour += 0x010203u) {
      XSetForeground(display, DefaultGC(display, screen), colour);
      XFillRectangle(display, window, DefaultGC(display, screen), 0, 0, 400, 300);
      XFlush(display);
      XSetIconName(display, window, colour % 2 ? "odd" : "even");
    }
  });
  std::thread manager([&] {
    for (int i = 0; i < kRequests; ++i) {
      probe.SendDeleteWindow(xid);
      if (!AwaitAnswer(answered, i, std::chrono::seconds(2))) ++lost;
      // A late answer counts as lost, and the next request wakes the client.
      answered = i + 1;
    }
    done = true;
    probe.SendDeleteWindow(xid);
  });
  while (!done) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && Atom(event.xclient.data.l[0]) == deleteWindow) ++answered;
  }
  manager.join();
  painter.join();
  EXPECT_EQ(lost, 0) << "of " << kRequests << " close requests";
  XCloseDisplay(display);
}

// A client that waits on ConnectionNumber after a flush: the flush's
// present waits for the server's answer and so reads the close request
// that already came, which must still make the descriptor readable.
TEST(CloseRequestsOnX11, AfterAFlushConnectionNumberShowsEveryDeleteWindow) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const int screen = DefaultScreen(display);
  Atom deleteWindow = 0;
  Window window = MapClosableWindow(display, "close after flush", 400, 300, StructureNotifyMask, &deleteWindow);
  Probe probe;
  const uint32_t xid = probe.AwaitWindow("close after flush");
  ASSERT_NE(xid, 0u);

  constexpr int kRequests = 20;
  int lost = 0;
  for (int i = 0; i < kRequests; ++i) {
    XEvent event;
    while (XPending(display)) XNextEvent(display, &event);
    XSetForeground(display, DefaultGC(display, screen), uint32_t(i) * 0x030507u);
    XFillRectangle(display, window, DefaultGC(display, screen), 0, 0, 400, 300);
    XFlush(display);
    probe.SendDeleteWindow(xid);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    XFillRectangle(display, window, DefaultGC(display, screen), 0, 0, 200, 300);
    XFlush(display);
    pollfd ready{ConnectionNumber(display), POLLIN, 0};
    bool readable = poll(&ready, 1, 2000) == 1;
    bool closed = false;
    while (XPending(display)) {
      XNextEvent(display, &event);
      closed |= event.type == ClientMessage && Atom(event.xclient.data.l[0]) == deleteWindow;
    }
    if (!readable || !closed) ++lost;
  }
  EXPECT_EQ(lost, 0) << "of " << kRequests << " close requests";
  XCloseDisplay(display);
}

// A reparenting window manager of the test's own: it takes the map request,
// puts the window in a frame, maps both and says where the window is with a
// synthetic ConfigureNotify, then closes it many times as a user would.
class FramingManager {
 public:
  explicit FramingManager(Probe& probe) : probe_(probe), c_(probe.connection()) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    probe_.Sync();
  }
  ~FramingManager() {
    uint32_t none = 0;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &none);
    probe_.Sync();
  }

  // Handles requests until the client's window is framed and shown; its id.
  uint32_t FrameNextWindow() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      xcb_generic_event_t* event = xcb_poll_for_event(c_);
      if (!event) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      uint32_t framed = 0;
      if ((event->response_type & 0x7F) == XCB_MAP_REQUEST)
        framed = Frame(reinterpret_cast<xcb_map_request_event_t*>(event)->window);
      else if ((event->response_type & 0x7F) == XCB_CONFIGURE_REQUEST)
        Configure(reinterpret_cast<xcb_configure_request_event_t*>(event));
      free(event);
      if (framed) return framed;
    }
    return 0;
  }

 private:
  uint32_t Frame(uint32_t window) {
    const uint32_t frame = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, frame, root_, 10, 30, 200, 140, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_reparent_window(c_, window, frame, 4, 20);
    xcb_map_window(c_, window);
    xcb_map_window(c_, frame);
    xcb_configure_notify_event_t notify{};
    notify.response_type = XCB_CONFIGURE_NOTIFY;
    notify.event = window;
    notify.window = window;
    notify.x = 14;
    notify.y = 50;
    notify.width = 160;
    notify.height = 100;
    xcb_send_event(c_, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&notify));
    probe_.Sync();
    return window;
  }
  void Configure(const xcb_configure_request_event_t* request) {
    uint32_t values[] = {uint32_t(request->width), uint32_t(request->height)};
    xcb_configure_window(c_, request->window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(c_);
  }

  Probe& probe_;
  xcb_connection_t* c_;
  uint32_t root_ = 0;
};

TEST(CloseRequestsOnX11, UnderAFramingManagerEveryDeleteWindowArrives) {
  Probe probe, waker;
  FramingManager manager(probe);
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const int screen = DefaultScreen(display);
  Atom deleteWindow = 0;
  Window window = MapClosableWindow(display, "framed close requests", 160, 100,
                                    ExposureMask | StructureNotifyMask | KeyPressMask, &deleteWindow);
  const uint32_t xid = manager.FrameNextWindow();
  ASSERT_NE(xid, 0u);

  constexpr int kRequests = 200;
  std::atomic<int> answered{0};
  std::atomic<bool> done{false};
  int lost = 0;
  std::thread sender([&] {
    for (int i = 0; i < kRequests; ++i) {
      if (i % 4 == 1) RequestExpose(waker, xid);
      waker.SendDeleteWindow(xid);
      if (!AwaitAnswer(answered, i, std::chrono::seconds(3))) {
        ++lost;
        answered = i + 1;
        RequestExpose(waker, xid);
      }
    }
    done = true;
    RequestExpose(waker, xid);
  });
  while (!done) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && Atom(event.xclient.data.l[0]) == deleteWindow) ++answered;
    if (event.type == Expose) {
      XFillRectangle(display, window, DefaultGC(display, screen), 0, 0, 160, 100);
      XFlush(display);
    }
  }
  sender.join();
  EXPECT_EQ(lost, 0) << "of " << kRequests << " close requests";
  XCloseDisplay(display);
}

}  // namespace
