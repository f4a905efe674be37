// The X11 backend: one X window per top-level window, sized to its client
// area. USER32 keeps every window's state; this file mirrors it on the X
// server and turns what happens there into the Deliver* calls.

#include "platform/screen/x11/x11_screen.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/screen/x11/modifier_sync.h"
#include "platform/screen/x11/xcb_display.h"

namespace screen {
namespace {

using x11::XcbDisplay;
using x11::XcbEvent;

// The glyph of the X cursor font nearest each system cursor.
struct CursorGlyph {
  int system_id;
  uint16_t glyph;
};
constexpr CursorGlyph kCursorGlyphs[] = {
    {32512, 68},  /* arrow: left_ptr */          {32513, 152}, /* I-beam: xterm */
    {32514, 150}, /* wait: watch */              {32515, 34},  /* cross: crosshair */
    {32516, 114}, /* up arrow: sb_up_arrow */    {32642, 14},  /* NW-SE: bottom_right_corner */
    {32643, 12},  /* NE-SW: bottom_left_corner */ {32644, 108}, /* W-E: sb_h_double_arrow */
    {32645, 116}, /* N-S: sb_v_double_arrow */   {32646, 52},  /* move: fleur */
    {32648, 0},   /* no: X_cursor */             {32649, 60},  /* hand: hand2 */
    {32650, 150}, /* starting: watch */          {32651, 92},  /* help: question_arrow */
};

// One row for each system cursor, and none besides.
constexpr bool EachSystemCursorHasOneGlyph() {
  for (int id : kSystemCursorIds) {
    int rows = 0;
    for (const CursorGlyph& row : kCursorGlyphs) rows += row.system_id == id;
    if (rows != 1) return false;
  }
  return std::size(kCursorGlyphs) == kSystemCursorIds.size();
}
static_assert(EachSystemCursorHasOneGlyph());

uint16_t GlyphOf(int system_id) {
  for (const CursorGlyph& row : kCursorGlyphs)
    if (row.system_id == system_id) return row.glyph;
  return 68;
}

// Win32's planes (rows padded to 16 bits) as X's source and mask (rows
// padded to bytes): white where AND is clear and XOR set, shown unless AND
// is set and XOR clear. An inverted pixel shows black.
void SplitPlanes(const CursorPicture& shape, std::vector<uint8_t>& source, std::vector<uint8_t>& mask) {
  size_t win_row = size_t((shape.width + 15) / 16) * 2, x_row = size_t((shape.width + 7) / 8);
  source.assign(x_row * size_t(shape.height), 0);
  mask.assign(x_row * size_t(shape.height), 0);
  for (int32_t y = 0; y < shape.height; ++y)
    for (size_t byte = 0; byte < x_row; ++byte) {
      uint8_t a = shape.and_plane[size_t(y) * win_row + byte], x = shape.xor_plane[size_t(y) * win_row + byte];
      source[size_t(y) * x_row + byte] = uint8_t(x & ~a);
      mask[size_t(y) * x_row + byte] = uint8_t(~a | x);
    }
}

// The window properties the window manager reads that USER32 passes on as
// they are, with the X type of their text.
struct MirroredProperty {
  const char* name;
  const char* type;
};
constexpr MirroredProperty kMirroredProperties[] = {
    {"WM_CLASS", "STRING"},
    {"WM_ICON_NAME", "STRING"},
    {"_NET_WM_ICON_NAME", "UTF8_STRING"},
};
static_assert(std::size(kMirroredProperties) == 3);

struct XWindowRecord {
  uint32_t xid = 0;
  POINT client_origin{};
};

// The screen's lock, and the surfaces it handed out in memory shared with
// the server, by their first pixel. The surfaces may outlive the screen,
// which clears `display` when it goes.
struct SharedSurfaces {
  std::mutex mutex;
  XcbDisplay* display = nullptr;
  std::map<const uint32_t*, x11::SharedImage> images;
};

class SharedSurface final : public SurfaceMemory {
 public:
  SharedSurface(std::shared_ptr<SharedSurfaces> table, const x11::SharedImage& image)
      : table_(std::move(table)), image_(image) {}
  ~SharedSurface() override {
    {
      std::lock_guard lock(table_->mutex);
      if (table_->images.erase(image_.pixels) && table_->display) table_->display->DetachShared(image_);
    }
    x11::UnmapShared(image_);
  }
  uint32_t* Pixels() override { return image_.pixels; }

 private:
  std::shared_ptr<SharedSurfaces> table_;
  x11::SharedImage image_;
};

class X11Screen final : public ScreenBackend {
 public:
  explicit X11Screen(std::unique_ptr<XcbDisplay> display)
      : shared_(std::make_shared<SharedSurfaces>()), mutex_(shared_->mutex), display_(std::move(display)) {
    shared_->display = display_.get();
    modifiers_.Sync(display_->QueryModifiers(), kNoTime);
    WatchConnection();
  }

  ~X11Screen() override {
    std::lock_guard lock(mutex_);
    for (const auto& [first, image] : shared_->images) display_->DetachShared(image);
    shared_->images.clear();
    shared_->display = nullptr;
    if (waiting_fd_ >= 0) close(waiting_fd_);
    if (buffered_fd_ >= 0) close(buffered_fd_);
  }

  int32_t Width() const override { return display_->ScreenWidth(); }
  int32_t Height() const override { return display_->ScreenHeight(); }

  void WindowCreated(HWND hwnd, const RECT& client, const std::string& title) override {
    std::lock_guard lock(mutex_);
    if (broken_) return;
    uint32_t xid =
        display_->CreateWindow(client.left, client.top, client.right - client.left, client.bottom - client.top, title);
    XWindowRecord& record = windows_[hwnd];
    record.xid = xid;
    record.client_origin = POINT{client.left, client.top};
    hwnds_[xid] = hwnd;
    display_->Flush();
    NoteBufferedEvents();
  }

  void WindowDestroyed(HWND hwnd) override {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    if (!broken_) {
      display_->DestroyWindow(it->second.xid);
      display_->Flush();
      NoteBufferedEvents();
    }
    hwnds_.erase(it->second.xid);
    windows_.erase(it);
  }

  void WindowShown(HWND hwnd, bool visible) override {
    WithWindow(hwnd, [&](XWindowRecord& w) { visible ? display_->Map(w.xid) : display_->Unmap(w.xid); });
  }

  // A minimise the server reported comes back here too: asking again for
  // an iconic window, or mapping a mapped one, changes nothing.
  void WindowMinimized(HWND hwnd, bool minimized) override {
    WithWindow(hwnd, [&](XWindowRecord& w) { minimized ? display_->Iconify(w.xid) : display_->Map(w.xid); });
  }

  void WindowMoved(HWND hwnd, POINT client_origin) override {
    WithWindow(hwnd, [&](XWindowRecord& w) {
      bool echo = hwnd == configuring_;
      w.client_origin = client_origin;
      // A move that the X server itself reported needs no request back.
      if (!echo) display_->Move(w.xid, client_origin.x, client_origin.y);
    });
  }

  void WindowResized(HWND hwnd, int32_t width, int32_t height) override {
    WithWindow(hwnd, [&](XWindowRecord& w) {
      if (hwnd != configuring_) display_->Resize(w.xid, width, height);
    });
  }

  void WindowRetitled(HWND hwnd, const std::string& title) override {
    WithWindow(hwnd, [&](XWindowRecord& w) { display_->SetTitle(w.xid, title); });
  }

  void WindowPropertyChanged(HWND hwnd, const std::string& name, const std::string* bytes) override {
    if (name == "WM_HINTS") {
      WithWindow(hwnd, [&](XWindowRecord& w) { display_->SetWMHints(w.xid, bytes); });
      return;
    }
    for (const MirroredProperty& property : kMirroredProperties) {
      if (name != property.name) continue;
      WithWindow(hwnd, [&](XWindowRecord& w) { display_->SetTextProperty(w.xid, property.name, property.type, bytes); });
    }
  }

  void WindowOwnerChanged(HWND hwnd, HWND owner) override {
    uint32_t owner_xid = 0;
    {
      std::lock_guard lock(mutex_);
      if (auto it = windows_.find(owner); it != windows_.end()) owner_xid = it->second.xid;
    }
    WithWindow(hwnd, [&](XWindowRecord& w) { display_->SetTransientFor(w.xid, owner_xid); });
  }

  void WindowSizeLimits(HWND hwnd, SIZE min_client, SIZE max_client) override {
    WithWindow(hwnd, [&](XWindowRecord& w) {
      display_->SetSizeLimits(w.xid, min_client.cx, min_client.cy, max_client.cx, max_client.cy);
    });
  }

  void WindowRaised(HWND hwnd) override {
    WithWindow(hwnd, [&](XWindowRecord& w) { display_->Raise(w.xid); });
  }

  void WindowLowered(HWND hwnd) override {
    WithWindow(hwnd, [&](XWindowRecord& w) { display_->Lower(w.xid); });
  }

  void WindowFocused(HWND hwnd) override {
    WithWindow(hwnd, [&](XWindowRecord& w) { display_->Focus(w.xid); });
  }

  void CaptureChanged(HWND capture) override {
    std::lock_guard lock(mutex_);
    if (broken_) return;
    auto it = windows_.find(capture);
    if (it != windows_.end())
      display_->GrabPointer(it->second.xid);
    else
      display_->UngrabPointer();
    display_->Flush();
    NoteBufferedEvents();
  }

  void PointerWarped(POINT point) override {
    std::lock_guard lock(mutex_);
    if (broken_) return;
    display_->WarpPointer(point.x, point.y);
    display_->Flush();
    NoteBufferedEvents();
  }

  void CursorChanged(HWND hwnd, const CursorPicture& shape) override {
    WithWindow(hwnd, [&](XWindowRecord& w) {
      uint32_t cursor = XCursorOf(shape);
      if (cursor) display_->DefineCursor(w.xid, cursor);
    });
  }

  void CursorDestroyed(uint32_t serial) override {
    std::lock_guard lock(mutex_);
    auto it = cursors_.find(serial);
    if (it == cursors_.end()) return;
    if (!broken_) display_->FreeCursor(it->second);
    cursors_.erase(it);
  }

  // A large change of a surface in shared memory is read by the server in
  // place; anything else is copied into the request or a segment.
  void PixelsChanged(HWND hwnd, const gdi::PixelSurface& surface, const RECT& rect) override {
    WithWindow(hwnd, [&](XWindowRecord& w) {
      const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
      auto shared = shared_->images.find(surface.origin);
      if (shared != shared_->images.end() && surface.stride == surface.width &&
          size_t(width) * size_t(height) * 4 >= display_->SharedFromBytes()) {
        display_->PutSharedImage(w.xid, shared->second, surface.width, surface.height, rect.left, rect.top, width,
                                 height);
        return;
      }
      display_->PutPixels(w.xid, surface.origin, surface.stride, rect.left, rect.top, width, height);
    });
  }

  // Only surfaces large enough to be sent through shared memory live there.
  std::unique_ptr<SurfaceMemory> NewSurfaceMemory(size_t count) override {
    std::lock_guard lock(mutex_);
    x11::SharedImage image;
    if (!broken_ && count * 4 >= display_->SharedFromBytes() && display_->AttachShared(count * 4, image)) {
      shared_->images[image.pixels] = image;
      NoteBufferedEvents();
      return std::make_unique<SharedSurface>(shared_, image);
    }
    return HeapSurfaceMemory(count);
  }

  // Only the puts the server may still be reading from that part wait: a
  // large change presented in bands is read while the next band is drawn.
  void SurfaceWillChange(HWND hwnd, const RECT& rect) override {
    std::lock_guard lock(mutex_);
    if (broken_) return;
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    display_->WaitForPuts(it->second.xid, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    NoteBufferedEvents();
  }

  void Bell() override {
    std::lock_guard lock(mutex_);
    if (broken_) return;
    display_->Bell();
    display_->Flush();
    NoteBufferedEvents();
  }

  void Flush() override {
    std::lock_guard lock(mutex_);
    if (broken_) return;
    display_->Flush();
    NoteBufferedEvents();
  }

  // Readable while the server has sent something or xcb holds an event that
  // a wait for a reply read on the way.
  int EventDescriptor() const override {
    std::lock_guard lock(mutex_);
    if (broken_) return -1;
    return waiting_fd_ >= 0 ? waiting_fd_ : display_->FileDescriptor();
  }

  void PumpEvents() override {
    while (true) {
      XcbEvent event;
      HWND hwnd = nullptr;
      POINT origin{};
      {
        std::lock_guard lock(mutex_);
        if (broken_) return;
        event = display_->Poll();
        if (event.kind == XcbEvent::Kind::None) {
          if (display_->Broken()) break;
          ClearBufferedEvents();
          return;
        }
        if (auto it = hwnds_.find(event.window); it != hwnds_.end()) {
          hwnd = it->second;
          XWindowRecord& record = windows_[hwnd];
          origin = record.client_origin;
        }
      }
      if (hwnd) Deliver(hwnd, origin, event);
    }
    // The server is gone: the program's loop ends, and the screen stays on
    // as a headless one.
    {
      std::lock_guard lock(mutex_);
      broken_ = true;
    }
    DeliverBroken();
  }

 private:
  static constexpr DWORD kNoTime = 0;

  // Any call that waits for a reply reads the events sent before it into
  // xcb's queue, after which the connection is quiet: a thread waiting on it
  // would sleep through them. A counter of our own, watched beside the
  // connection, says they are there until PumpEvents has taken them.
  void WatchConnection() {
    buffered_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    waiting_fd_ = epoll_create1(EPOLL_CLOEXEC);
    bool watched = buffered_fd_ >= 0 && waiting_fd_ >= 0;
    for (int fd : {display_->FileDescriptor(), buffered_fd_}) {
      epoll_event readable{};
      readable.events = EPOLLIN;
      watched = watched && epoll_ctl(waiting_fd_, EPOLL_CTL_ADD, fd, &readable) == 0;
    }
    if (watched) return;
    // Without them the connection alone is waited on.
    for (int* fd : {&buffered_fd_, &waiting_fd_}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
  }

  // mutex_ held.
  void NoteBufferedEvents() {
    // A counter that is already set wakes the waiter as well.
    if (buffered_fd_ < 0 || buffered_noted_ || !display_->EventsBuffered()) return;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(buffered_fd_, &one, sizeof one);
    buffered_noted_ = true;
  }

  // mutex_ held, xcb's queue empty.
  void ClearBufferedEvents() {
    if (buffered_fd_ < 0 || !buffered_noted_) return;
    uint64_t count;
    [[maybe_unused]] ssize_t got = read(buffered_fd_, &count, sizeof count);
    buffered_noted_ = false;
  }

  // Made once for each cursor; mutex_ held.
  uint32_t XCursorOf(const CursorPicture& shape) {
    if (auto it = cursors_.find(shape.serial); it != cursors_.end()) return it->second;
    uint32_t cursor = 0;
    if (shape.system_id) {
      cursor = display_->CreateFontCursor(GlyphOf(shape.system_id));
    } else {
      std::vector<uint8_t> source, mask;
      SplitPlanes(shape, source, mask);
      cursor = display_->CreateBitmapCursor(shape.width, shape.height, shape.hot_x, shape.hot_y, source, mask);
    }
    if (cursor) cursors_[shape.serial] = cursor;
    return cursor;
  }

  template <typename F>
  void WithWindow(HWND hwnd, F&& action) {
    std::lock_guard lock(mutex_);
    if (broken_) return;
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    action(it->second);
    // Window requests are few; the server should act on each at once.
    display_->Flush();
    NoteBufferedEvents();
  }

  void Deliver(HWND hwnd, POINT origin, const XcbEvent& e) {
    POINT point{origin.x + e.x, origin.y + e.y};
    switch (e.kind) {
      case XcbEvent::Kind::KeyPress:
      case XcbEvent::Kind::KeyRelease: {
        // X keycodes are evdev codes moved up by 8.
        if (e.detail < 8) break;
        if (e.kind == XcbEvent::Kind::KeyPress) DeliverKeyboardTarget(hwnd);
        uint32_t evdev_code = uint32_t(e.detail) - 8;
        modifiers_.Sync(e.state, e.time, evdev_code);
        modifiers_.Key(evdev_code, e.kind == XcbEvent::Kind::KeyRelease, e.key_repeat, e.time);
        break;
      }
      case XcbEvent::Kind::ButtonPress:
      case XcbEvent::Kind::ButtonRelease:
        modifiers_.Sync(e.state, e.time);
        DeliverButton(e.detail, e.kind == XcbEvent::Kind::ButtonPress, point, e.time);
        break;
      case XcbEvent::Kind::Motion:
        DeliverMouseMove(point, e.time);
        break;
      case XcbEvent::Kind::Expose:
        DeliverExpose(hwnd, RECT{e.x, e.y, e.x + e.width, e.y + e.height});
        break;
      case XcbEvent::Kind::Configure:
        configuring_ = hwnd;
        DeliverConfigure(hwnd, RECT{e.x, e.y, e.x + e.width, e.y + e.height});
        configuring_ = nullptr;
        break;
      case XcbEvent::Kind::CloseRequest:
        DeliverCloseRequest(hwnd);
        break;
      case XcbEvent::Kind::Minimized:
      case XcbEvent::Kind::Restored:
        DeliverMinimized(hwnd, e.kind == XcbEvent::Kind::Minimized);
        break;
      case XcbEvent::Kind::FocusIn:
      case XcbEvent::Kind::FocusOut:
        DeliverFocus(hwnd, e.kind == XcbEvent::Kind::FocusIn);
        break;
      case XcbEvent::Kind::None:
        break;
    }
  }

  // Buttons 1 to 3 are left, middle and right; 4 and 5 turn the wheel, 6 and
  // 7 tilt it, on the press only.
  static void DeliverButton(uint8_t button, bool down, POINT point, DWORD time) {
    constexpr int kWheelDelta = 120;
    if (button >= 1 && button <= 3) {
      DeliverMouseButton(button - 1, down, point, time);
    } else if (down && button >= 4 && button <= 7) {
      bool horizontal = button >= 6;
      int delta = (button == 4 || button == 7) ? kWheelDelta : -kWheelDelta;
      DeliverWheel(delta, horizontal, point, time);
    }
  }

  std::shared_ptr<SharedSurfaces> shared_;
  std::mutex& mutex_;
  std::unique_ptr<XcbDisplay> display_;
  std::map<HWND, XWindowRecord> windows_;
  std::map<uint32_t, HWND> hwnds_;
  std::map<uint32_t, uint32_t> cursors_;  // USER32's cursor serial -> X cursor
  x11::ModifierSync modifiers_;
  HWND configuring_ = nullptr;
  bool broken_ = false;
  int buffered_fd_ = -1;
  bool buffered_noted_ = false;  // buffered_fd_'s counter is set
  int waiting_fd_ = -1;
};

}  // namespace

std::unique_ptr<ScreenBackend> CreateX11Screen() {
  auto display = XcbDisplay::Connect(std::getenv("DISPLAY"));
  if (!display) return nullptr;
  return std::make_unique<X11Screen>(std::move(display));
}

}  // namespace screen
