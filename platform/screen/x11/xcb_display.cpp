#include "platform/screen/x11/xcb_display.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <set>
#include <vector>

namespace screen::x11 {

struct XcbDisplay::Impl {
  xcb_connection_t* connection = nullptr;
  xcb_screen_t* screen = nullptr;
  xcb_gcontext_t gc = 0;
  xcb_font_t cursor_font = 0;
  xcb_atom_t wm_protocols = 0, wm_delete_window = 0, wm_change_state = 0, net_wm_name = 0, utf8_string = 0;
  // Windows we unmapped ourselves: their UnmapNotify is not a minimise.
  std::set<uint32_t> unmapping;
  std::set<uint32_t> minimized;
  // An event taken from xcb's queue ahead of Poll: while looking for the
  // press half of an auto-repeat, or to see whether one waits.
  xcb_generic_event_t* held = nullptr;
  std::vector<uint32_t> scratch;

  // The shared-memory segment that image puts go through.
  xcb_shm_seg_t segment = 0;
  void* segment_memory = nullptr;
  size_t segment_bytes = 0;
  // Every shared-memory put the server may still be reading, oldest first:
  // which window it went to, the part of its memory it reads, and a round
  // trip asked for with the put, whose reply proves the put taken. Replies
  // come in order, so the reply to one entry answers for all before it.
  struct PutInFlight {
    uint32_t window;
    int32_t left, top, right, bottom;
    xcb_get_input_focus_cookie_t taken;
  };
  std::deque<PutInFlight> puts;

  ~Impl() {
    free(held);
    if (connection) {
      DetachSegment();
      xcb_disconnect(connection);
    }
  }

  xcb_atom_t Intern(const char* name) {
    auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    xcb_atom_t atom = reply ? reply->atom : 0;
    free(reply);
    return atom;
  }

  void DetachSegment() {
    if (!segment_memory) return;
    WaitForAllPuts();
    xcb_shm_detach(connection, segment);
    shmdt(segment_memory);
    segment_memory = nullptr;
    segment_bytes = 0;
  }

  // Puts copied into the segment above are listed under no window: each
  // uses the whole segment.
  static constexpr uint32_t kSegmentPuts = 0;
  static constexpr int32_t kAll = INT32_MAX;

  // Puts that are never waited for one by one are waited for in bulk, so
  // the list stays short.
  static constexpr size_t kMostPutsInFlight = 64;

  void NoteSharedPut(uint32_t window, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (puts.size() >= kMostPutsInFlight) WaitThrough(puts.size() - 1);
    puts.push_back(PutInFlight{window, left, top, right, bottom, xcb_get_input_focus(connection)});
  }

  // Waits for the reply to puts[last] and forgets it and every put before.
  void WaitThrough(size_t last) {
    for (size_t i = 0; i < last; ++i) xcb_discard_reply(connection, puts[i].taken.sequence);
    free(xcb_get_input_focus_reply(connection, puts[last].taken, nullptr));
    puts.erase(puts.begin(), puts.begin() + ptrdiff_t(last) + 1);
  }

  // Returns once the server has read every put to `window` that overlaps
  // the rectangle.
  void WaitForPuts(uint32_t window, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    for (size_t i = puts.size(); i-- > 0;) {
      const PutInFlight& put = puts[i];
      if (put.window == window && put.left < right && left < put.right && put.top < bottom && top < put.bottom) {
        WaitThrough(i);
        return;
      }
    }
  }

  void WaitForAllPuts() {
    if (!puts.empty()) WaitThrough(puts.size() - 1);
  }

  bool AttachSegment(size_t bytes) {
    DetachSegment();
    SharedImage image;
    if (!Attach(bytes, image)) return false;
    segment = image.segment;
    segment_memory = image.pixels;
    segment_bytes = bytes;
    return true;
  }

  bool Attach(size_t bytes, SharedImage& image) {
    int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
      shmctl(id, IPC_RMID, nullptr);
      return false;
    }
    xcb_shm_seg_t seg = xcb_generate_id(connection);
    xcb_generic_error_t* error = xcb_request_check(connection, xcb_shm_attach_checked(connection, seg, id, 0));
    // Marked for removal now, so the segment goes away with its last user.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
      free(error);
      shmdt(memory);
      return false;
    }
    image = SharedImage{static_cast<uint32_t*>(memory), seg};
    return true;
  }
};

namespace {

bool ScreenTakesOurPixels(const xcb_setup_t* setup, const xcb_screen_t* screen) {
  if (screen->root_depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  bool format_ok = false;
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
    if (it.data->depth == 24 && it.data->bits_per_pixel == 32) format_ok = true;
  for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
      const xcb_visualtype_t* visual = visuals.data;
      if (visual->visual_id == screen->root_visual)
        return format_ok && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR && visual->red_mask == 0xFF0000 &&
               visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF;
    }
  }
  return false;
}

bool ServerHasSharedMemory(xcb_connection_t* connection) {
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
  if (!extension || !extension->present) return false;
  xcb_shm_query_version_reply_t* version =
      xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr);
  bool ok = version != nullptr;
  free(version);
  return ok;
}

}  // namespace

XcbDisplay::XcbDisplay(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
XcbDisplay::~XcbDisplay() = default;

std::unique_ptr<XcbDisplay> XcbDisplay::Connect(const char* name, const XcbOptions& options) {
  if (!name || !*name) return nullptr;
  auto impl = std::make_unique<Impl>();
  int screen_number = 0;
  impl->connection = xcb_connect(name, &screen_number);
  if (xcb_connection_has_error(impl->connection)) return nullptr;
  const xcb_setup_t* setup = xcb_get_setup(impl->connection);
  auto roots = xcb_setup_roots_iterator(setup);
  for (int i = 0; i < screen_number && roots.rem; ++i) xcb_screen_next(&roots);
  if (!roots.rem || !ScreenTakesOurPixels(setup, roots.data)) return nullptr;
  impl->screen = roots.data;
  impl->gc = xcb_generate_id(impl->connection);
  uint32_t no_exposures = 0;
  xcb_create_gc(impl->connection, impl->gc, impl->screen->root, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
  impl->wm_protocols = impl->Intern("WM_PROTOCOLS");
  impl->wm_delete_window = impl->Intern("WM_DELETE_WINDOW");
  impl->wm_change_state = impl->Intern("WM_CHANGE_STATE");
  impl->net_wm_name = impl->Intern("_NET_WM_NAME");
  impl->utf8_string = impl->Intern("UTF8_STRING");

  std::unique_ptr<XcbDisplay> display(new XcbDisplay(std::move(impl)));
  display->screen_width_ = display->impl_->screen->width_in_pixels;
  display->screen_height_ = display->impl_->screen->height_in_pixels;
  display->shm_ok_ = options.shared_memory && ServerHasSharedMemory(display->impl_->connection) &&
                     display->impl_->AttachSegment(1 << 20);
  // A put request carries a 24-byte header; the rest of the largest request
  // the server takes decides how many rows fit in one.
  size_t server_bytes = size_t(xcb_get_maximum_request_length(display->impl_->connection)) * 4 - 24;
  display->shared_from_bytes_ = options.shared_from_bytes;
  display->max_put_bytes_ = options.max_put_bytes ? std::min(options.max_put_bytes, server_bytes) : server_bytes;
  return display;
}

int XcbDisplay::FileDescriptor() const { return xcb_get_file_descriptor(impl_->connection); }

bool XcbDisplay::Broken() const { return xcb_connection_has_error(impl_->connection) != 0; }

uint32_t XcbDisplay::CreateWindow(int32_t x, int32_t y, int32_t width, int32_t height,
                                  const std::string& title_utf8) {
  xcb_connection_t* c = impl_->connection;
  xcb_window_t window = xcb_generate_id(c);
  uint32_t mask = XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY | XCB_CW_EVENT_MASK;
  uint32_t values[] = {
      XCB_BACK_PIXMAP_NONE,
      XCB_GRAVITY_NORTH_WEST,
      XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
          XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_EXPOSURE |
          XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_LEAVE_WINDOW,
  };
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, impl_->screen->root, int16_t(x), int16_t(y),
                    uint16_t(std::clamp(width, 1, 32767)), uint16_t(std::clamp(height, 1, 32767)), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, impl_->screen->root_visual, mask, values);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, impl_->wm_protocols, XCB_ATOM_ATOM, 32, 1,
                      &impl_->wm_delete_window);
  static const char kClass[] = "marlisk\0Marlisk";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof(kClass),
                      kClass);
  SetTitle(window, title_utf8);
  return window;
}

void XcbDisplay::DestroyWindow(uint32_t window) {
  impl_->unmapping.erase(window);
  impl_->minimized.erase(window);
  xcb_destroy_window(impl_->connection, window);
}

void XcbDisplay::SetTitle(uint32_t window, const std::string& title_utf8) {
  for (xcb_atom_t property : {xcb_atom_t(XCB_ATOM_WM_NAME), impl_->net_wm_name})
    xcb_change_property(impl_->connection, XCB_PROP_MODE_REPLACE, window, property, impl_->utf8_string, 8,
                        uint32_t(title_utf8.size()), title_utf8.data());
}

void XcbDisplay::SetTextProperty(uint32_t window, const char* name, const char* type, const std::string* bytes) {
  xcb_atom_t property = impl_->Intern(name);
  if (!bytes) {
    xcb_delete_property(impl_->connection, window, property);
    return;
  }
  xcb_change_property(impl_->connection, XCB_PROP_MODE_REPLACE, window, property, impl_->Intern(type), 8,
                      uint32_t(bytes->size()), bytes->data());
}

void XcbDisplay::SetWMHints(uint32_t window, const std::string* words) {
  constexpr uint32_t kInputHint = 1u << 0, kStateHint = 1u << 1;
  uint32_t given[3] = {};
  if (!words || words->size() < sizeof(given)) {
    xcb_delete_property(impl_->connection, window, XCB_ATOM_WM_HINTS);
    return;
  }
  std::memcpy(given, words->data(), sizeof(given));
  uint32_t hints[9] = {given[0] & (kInputHint | kStateHint), given[1], given[2]};
  xcb_change_property(impl_->connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9,
                      hints);
}

void XcbDisplay::SetTransientFor(uint32_t window, uint32_t owner) {
  if (!owner) {
    xcb_delete_property(impl_->connection, window, XCB_ATOM_WM_TRANSIENT_FOR);
    return;
  }
  xcb_change_property(impl_->connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW,
                      32, 1, &owner);
}

void XcbDisplay::SetSizeLimits(uint32_t window, int32_t min_width, int32_t min_height, int32_t max_width,
                               int32_t max_height) {
  // The ICCCM's WM_SIZE_HINTS: flags, then 17 words of which the minimum
  // sits at 5 and 6, the maximum at 7 and 8.
  constexpr uint32_t kMinSize = 1u << 4, kMaxSize = 1u << 5;
  uint32_t hints[18] = {};
  if (min_width > 0 && min_height > 0) {
    hints[0] |= kMinSize;
    hints[5] = uint32_t(min_width);
    hints[6] = uint32_t(min_height);
  }
  if (max_width > 0 && max_height > 0) {
    hints[0] |= kMaxSize;
    hints[7] = uint32_t(max_width);
    hints[8] = uint32_t(max_height);
  }
  xcb_change_property(impl_->connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}

void XcbDisplay::Map(uint32_t window) { xcb_map_window(impl_->connection, window); }

void XcbDisplay::Unmap(uint32_t window) {
  impl_->unmapping.insert(window);
  xcb_unmap_window(impl_->connection, window);
}

void XcbDisplay::Move(uint32_t window, int32_t x, int32_t y) {
  uint32_t values[] = {uint32_t(x), uint32_t(y)};
  xcb_configure_window(impl_->connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
}

void XcbDisplay::Resize(uint32_t window, int32_t width, int32_t height) {
  uint32_t values[] = {uint32_t(std::clamp(width, 1, 32767)), uint32_t(std::clamp(height, 1, 32767))};
  xcb_configure_window(impl_->connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
}

void XcbDisplay::Raise(uint32_t window) {
  uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(impl_->connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
}

void XcbDisplay::Lower(uint32_t window) {
  uint32_t below = XCB_STACK_MODE_BELOW;
  xcb_configure_window(impl_->connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &below);
}

void XcbDisplay::Iconify(uint32_t window) {
  constexpr uint32_t kIconicState = 3;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = impl_->wm_change_state;
  message.data.data32[0] = kIconicState;
  xcb_send_event(impl_->connection, 0, impl_->screen->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
}

void XcbDisplay::Focus(uint32_t window) {
  xcb_set_input_focus(impl_->connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
}

void XcbDisplay::Bell() { xcb_bell(impl_->connection, 0); }

void XcbDisplay::PutPixels(uint32_t window, const uint32_t* pixels, ptrdiff_t stride, int32_t x, int32_t y,
                           int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  bool large = size_t(width) * size_t(height) * 4 >= shared_from_bytes_;
  if (large && shm_ok_ && PutShared(window, pixels, stride, x, y, width, height)) return;
  PutPlain(window, pixels, stride, x, y, width, height);
}

bool XcbDisplay::PutShared(uint32_t window, const uint32_t* pixels, ptrdiff_t stride, int32_t x, int32_t y,
                           int32_t width, int32_t height) {
  size_t bytes = size_t(width) * size_t(height) * 4;
  impl_->WaitForPuts(Impl::kSegmentPuts, -Impl::kAll, -Impl::kAll, Impl::kAll, Impl::kAll);
  if (bytes > impl_->segment_bytes && !impl_->AttachSegment(std::max(bytes, impl_->segment_bytes * 2)))
    return false;
  auto* out = static_cast<uint32_t*>(impl_->segment_memory);
  for (int32_t row = 0; row < height; ++row)
    std::memcpy(out + size_t(row) * width, pixels + (y + row) * stride + x, size_t(width) * 4);
  xcb_shm_put_image(impl_->connection, window, impl_->gc, uint16_t(width), uint16_t(height), 0, 0,
                    uint16_t(width), uint16_t(height), int16_t(x), int16_t(y), 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                    impl_->segment, 0);
  impl_->NoteSharedPut(Impl::kSegmentPuts, -Impl::kAll, -Impl::kAll, Impl::kAll, Impl::kAll);
  return true;
}

void XcbDisplay::PutPlain(uint32_t window, const uint32_t* pixels, ptrdiff_t stride, int32_t x, int32_t y,
                          int32_t width, int32_t height) {
  size_t row_bytes = size_t(width) * 4;
  int32_t rows_per_put = int32_t(std::clamp<size_t>(max_put_bytes_ / row_bytes, 1, size_t(height)));
  for (int32_t row = 0; row < height; row += rows_per_put) {
    int32_t rows = std::min(rows_per_put, height - row);
    const uint32_t* first = pixels + (y + row) * stride + x;
    const uint8_t* data;
    if (stride == width) {
      data = reinterpret_cast<const uint8_t*>(first);
    } else {
      impl_->scratch.resize(size_t(width) * size_t(rows));
      for (int32_t r = 0; r < rows; ++r)
        std::memcpy(impl_->scratch.data() + size_t(r) * width, first + r * stride, row_bytes);
      data = reinterpret_cast<const uint8_t*>(impl_->scratch.data());
    }
    xcb_put_image(impl_->connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, impl_->gc, uint16_t(width),
                  uint16_t(rows), int16_t(x), int16_t(y + row), 0, 24, uint32_t(row_bytes * size_t(rows)), data);
  }
}

void XcbDisplay::Flush() { xcb_flush(impl_->connection); }

void UnmapShared(const SharedImage& image) {
  if (image.pixels) shmdt(image.pixels);
}

bool XcbDisplay::AttachShared(size_t bytes, SharedImage& image) {
  return shm_ok_ && bytes > 0 && impl_->Attach(bytes, image);
}

void XcbDisplay::DetachShared(const SharedImage& image) { xcb_shm_detach(impl_->connection, image.segment); }

void XcbDisplay::PutSharedImage(uint32_t window, const SharedImage& image, int32_t surface_width,
                                int32_t surface_height, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  xcb_shm_put_image(impl_->connection, window, impl_->gc, uint16_t(surface_width), uint16_t(surface_height),
                    uint16_t(x), uint16_t(y), uint16_t(width), uint16_t(height), int16_t(x), int16_t(y), 24,
                    XCB_IMAGE_FORMAT_Z_PIXMAP, 0, image.segment, 0);
  impl_->NoteSharedPut(window, x, y, x + width, y + height);
}

void XcbDisplay::WaitForPuts(uint32_t window, int32_t x, int32_t y, int32_t width, int32_t height) {
  impl_->WaitForPuts(window, x, y, x + width, y + height);
}

namespace {

XcbEvent InputEvent(XcbEvent::Kind kind, const xcb_key_press_event_t* e) {
  // Key, button and motion events share this layout.
  XcbEvent event;
  event.kind = kind;
  event.window = e->event;
  event.time = e->time;
  event.detail = e->detail;
  event.state = e->state;
  event.x = e->event_x;
  event.y = e->event_y;
  return event;
}

}  // namespace

void XcbDisplay::RootPosition(uint32_t window, int32_t x, int32_t y, int32_t& root_x, int32_t& root_y) {
  root_x = x;
  root_y = y;
  auto cookie = xcb_translate_coordinates(impl_->connection, window, impl_->screen->root, 0, 0);
  xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(impl_->connection, cookie, nullptr);
  if (!reply) return;
  root_x = reply->dst_x;
  root_y = reply->dst_y;
  free(reply);
}

XcbEvent XcbDisplay::Poll() {
  xcb_connection_t* c = impl_->connection;
  while (true) {
    xcb_generic_event_t* raw = impl_->held;
    impl_->held = nullptr;
    if (!raw) raw = xcb_poll_for_event(c);
    if (!raw) return XcbEvent{};
    std::unique_ptr<xcb_generic_event_t, decltype(&free)> owned(raw, &free);
    XcbEvent event;
    switch (raw->response_type & 0x7F) {
      case XCB_KEY_PRESS:
        return InputEvent(XcbEvent::Kind::KeyPress, reinterpret_cast<xcb_key_press_event_t*>(raw));
      case XCB_KEY_RELEASE: {
        auto* release = reinterpret_cast<xcb_key_release_event_t*>(raw);
        // The server sends auto-repeat as a release and a press with one
        // timestamp; fold the pair into one repeated press.
        xcb_generic_event_t* next = xcb_poll_for_queued_event(c);
        if (next && (next->response_type & 0x7F) == XCB_KEY_PRESS) {
          auto* press = reinterpret_cast<xcb_key_press_event_t*>(next);
          if (press->detail == release->detail && press->time == release->time) {
            event = InputEvent(XcbEvent::Kind::KeyPress, press);
            event.key_repeat = true;
            free(next);
            return event;
          }
        }
        impl_->held = next;
        return InputEvent(XcbEvent::Kind::KeyRelease, release);
      }
      case XCB_BUTTON_PRESS:
        return InputEvent(XcbEvent::Kind::ButtonPress, reinterpret_cast<xcb_key_press_event_t*>(raw));
      case XCB_BUTTON_RELEASE:
        return InputEvent(XcbEvent::Kind::ButtonRelease, reinterpret_cast<xcb_key_press_event_t*>(raw));
      // The pointer leaving a window is a move to where it went: USER32 then
      // finds it off the window. The two records agree up to the state.
      case XCB_MOTION_NOTIFY:
      case XCB_LEAVE_NOTIFY:
        return InputEvent(XcbEvent::Kind::Motion, reinterpret_cast<xcb_key_press_event_t*>(raw));
      case XCB_EXPOSE: {
        auto* e = reinterpret_cast<xcb_expose_event_t*>(raw);
        event.kind = XcbEvent::Kind::Expose;
        event.window = e->window;
        event.x = e->x;
        event.y = e->y;
        event.width = e->width;
        event.height = e->height;
        return event;
      }
      case XCB_CONFIGURE_NOTIFY: {
        auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(raw);
        event.kind = XcbEvent::Kind::Configure;
        event.window = e->window;
        // Under a reparenting window manager the event's position is inside
        // the frame; the screen position is what the layer keeps.
        RootPosition(e->window, e->x, e->y, event.x, event.y);
        event.width = e->width;
        event.height = e->height;
        return event;
      }
      case XCB_CLIENT_MESSAGE: {
        auto* e = reinterpret_cast<xcb_client_message_event_t*>(raw);
        if (e->type != impl_->wm_protocols || e->data.data32[0] != impl_->wm_delete_window) continue;
        event.kind = XcbEvent::Kind::CloseRequest;
        event.window = e->window;
        return event;
      }
      case XCB_UNMAP_NOTIFY: {
        auto* e = reinterpret_cast<xcb_unmap_notify_event_t*>(raw);
        if (impl_->unmapping.erase(e->window)) continue;
        impl_->minimized.insert(e->window);
        event.kind = XcbEvent::Kind::Minimized;
        event.window = e->window;
        return event;
      }
      case XCB_MAP_NOTIFY: {
        auto* e = reinterpret_cast<xcb_map_notify_event_t*>(raw);
        if (!impl_->minimized.erase(e->window)) continue;
        event.kind = XcbEvent::Kind::Restored;
        event.window = e->window;
        return event;
      }
      case XCB_FOCUS_IN:
      case XCB_FOCUS_OUT: {
        auto* e = reinterpret_cast<xcb_focus_in_event_t*>(raw);
        event.kind = (raw->response_type & 0x7F) == XCB_FOCUS_IN ? XcbEvent::Kind::FocusIn : XcbEvent::Kind::FocusOut;
        event.window = e->event;
        return event;
      }
      default:
        continue;  // errors and events the layer has no use for
    }
  }
}

bool XcbDisplay::EventsBuffered() {
  if (!impl_->held) impl_->held = xcb_poll_for_queued_event(impl_->connection);
  return impl_->held != nullptr;
}

uint32_t XcbDisplay::CreateFontCursor(uint16_t glyph) {
  xcb_connection_t* c = impl_->connection;
  if (!impl_->cursor_font) {
    impl_->cursor_font = xcb_generate_id(c);
    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_open_font_checked(c, impl_->cursor_font, 6, "cursor"));
    if (error) {
      free(error);
      impl_->cursor_font = 0;
      return 0;
    }
  }
  xcb_cursor_t cursor = xcb_generate_id(c);
  xcb_create_glyph_cursor(c, cursor, impl_->cursor_font, impl_->cursor_font, glyph, uint16_t(glyph + 1), 0, 0, 0,
                          0xFFFF, 0xFFFF, 0xFFFF);
  return cursor;
}

// A depth-1 pixmap in the server's bitmap layout (its scanline pad and bit
// order) from rows of bytes, most significant bit first.
uint32_t XcbDisplay::BitmapPixmap(int32_t width, int32_t height, const std::vector<uint8_t>& bits) {
  xcb_connection_t* c = impl_->connection;
  const xcb_setup_t* setup = xcb_get_setup(c);
  size_t pad = std::max<size_t>(8, setup->bitmap_format_scanline_pad);
  size_t row_bytes = ((size_t(width) + pad - 1) / pad) * pad / 8;
  size_t source_row = (size_t(width) + 7) / 8;
  bool lsb_first = setup->bitmap_format_bit_order == XCB_IMAGE_ORDER_LSB_FIRST;
  std::vector<uint8_t> image(row_bytes * size_t(height), 0);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      if (!(bits[size_t(y) * source_row + size_t(x) / 8] & (0x80 >> (x % 8)))) continue;
      image[size_t(y) * row_bytes + size_t(x) / 8] |= uint8_t(lsb_first ? 1 << (x % 8) : 0x80 >> (x % 8));
    }
  xcb_pixmap_t pixmap = xcb_generate_id(c);
  xcb_create_pixmap(c, 1, pixmap, impl_->screen->root, uint16_t(width), uint16_t(height));
  xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, pixmap, 0, nullptr);
  xcb_put_image(c, XCB_IMAGE_FORMAT_XY_PIXMAP, pixmap, gc, uint16_t(width), uint16_t(height), 0, 0, 0, 1,
                uint32_t(image.size()), image.data());
  xcb_free_gc(c, gc);
  return pixmap;
}

uint32_t XcbDisplay::CreateBitmapCursor(int32_t width, int32_t height, int32_t hot_x, int32_t hot_y,
                                        const std::vector<uint8_t>& source, const std::vector<uint8_t>& mask) {
  size_t bytes = (size_t(width) + 7) / 8 * size_t(height);
  if (width <= 0 || height <= 0 || source.size() < bytes || mask.size() < bytes) return 0;
  xcb_connection_t* c = impl_->connection;
  xcb_pixmap_t source_pixmap = BitmapPixmap(width, height, source);
  xcb_pixmap_t mask_pixmap = BitmapPixmap(width, height, mask);
  xcb_cursor_t cursor = xcb_generate_id(c);
  xcb_create_cursor(c, cursor, source_pixmap, mask_pixmap, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 0, uint16_t(hot_x),
                    uint16_t(hot_y));
  xcb_free_pixmap(c, source_pixmap);
  xcb_free_pixmap(c, mask_pixmap);
  return cursor;
}

void XcbDisplay::FreeCursor(uint32_t cursor) { xcb_free_cursor(impl_->connection, cursor); }

void XcbDisplay::DefineCursor(uint32_t window, uint32_t cursor) {
  xcb_change_window_attributes(impl_->connection, window, XCB_CW_CURSOR, &cursor);
}

uint16_t XcbDisplay::QueryModifiers() {
  auto cookie = xcb_query_pointer(impl_->connection, impl_->screen->root);
  xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(impl_->connection, cookie, nullptr);
  uint16_t mask = reply ? reply->mask : 0;
  free(reply);
  return mask;
}

void XcbDisplay::GrabPointer(uint32_t window) {
  uint16_t events = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
  free(xcb_grab_pointer_reply(impl_->connection,
                              xcb_grab_pointer(impl_->connection, 0, window, events, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                              nullptr));
}

void XcbDisplay::WarpPointer(int32_t x, int32_t y) {
  xcb_warp_pointer(impl_->connection, XCB_NONE, impl_->screen->root, 0, 0, 0, 0, int16_t(x), int16_t(y));
}

void XcbDisplay::UngrabPointer() { xcb_ungrab_pointer(impl_->connection, XCB_CURRENT_TIME); }

}  // namespace screen::x11
