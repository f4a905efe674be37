// A connection of a test's own to an X server, to look at what the server
// shows and to act on it as another client (or a window manager) would.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class XcbProbe {
 public:
  explicit XcbProbe(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {}
  ~XcbProbe() { xcb_disconnect(connection_); }
  XcbProbe(const XcbProbe&) = delete;
  XcbProbe& operator=(const XcbProbe&) = delete;

  bool Connected() const { return xcb_connection_has_error(connection_) == 0; }
  xcb_connection_t* connection() const { return connection_; }
  xcb_atom_t Intern(const char* name);
  // The top-level window with this WM_NAME, or 0.
  uint32_t FindWindow(const std::string& title);
  // The same, asked again for up to three seconds: a client that has just
  // flushed its requests may not have had them run yet.
  uint32_t AwaitWindow(const std::string& title);
  std::string Property(uint32_t window, const char* name);
  bool Mapped(uint32_t window);
  // 0x00RRGGBB pixels of the window's rectangle.
  std::vector<uint32_t> Pixels(uint32_t window, int x, int y, int width, int height);
  void SendDeleteWindow(uint32_t window);
  void Resize(uint32_t window, int width, int height);
  void Sync();

 private:
  template <typename Reply>
  using Owned = std::unique_ptr<Reply, decltype(&free)>;

  xcb_connection_t* connection_;
};

inline xcb_atom_t XcbProbe::Intern(const char* name) {
  Owned<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, uint16_t(strlen(name)), name), nullptr),
      &free);
  return reply ? reply->atom : 0;
}

inline std::string XcbProbe::Property(uint32_t window, const char* name) {
  Owned<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection_,
                             xcb_get_property(connection_, 0, window, Intern(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                             nullptr),
      &free);
  if (!reply) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     size_t(xcb_get_property_value_length(reply.get())));
}

inline uint32_t XcbProbe::FindWindow(const std::string& title) {
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root), nullptr),
                                     &free);
  if (!tree) return 0;
  xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
    if (Property(children[i], "WM_NAME") == title) return children[i];
  return 0;
}

inline uint32_t XcbProbe::AwaitWindow(const std::string& title) {
  for (int tries = 0; tries < 300; ++tries) {
    if (uint32_t window = FindWindow(title)) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

inline bool XcbProbe::Mapped(uint32_t window) {
  Owned<xcb_get_window_attributes_reply_t> reply(
      xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr), &free);
  return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

inline std::vector<uint32_t> XcbProbe::Pixels(uint32_t window, int x, int y, int width, int height) {
  Owned<xcb_get_image_reply_t> reply(
      xcb_get_image_reply(connection_,
                          xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(x), int16_t(y),
                                        uint16_t(width), uint16_t(height), ~0u),
                          nullptr),
      &free);
  if (!reply) return {};
  auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(reply.get()));
  std::vector<uint32_t> pixels(data, data + size_t(width) * size_t(height));
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

inline void XcbProbe::SendDeleteWindow(uint32_t window) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = Intern("WM_PROTOCOLS");
  message.data.data32[0] = Intern("WM_DELETE_WINDOW");
  xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  Sync();
}

inline void XcbProbe::Resize(uint32_t window, int width, int height) {
  uint32_t values[] = {uint32_t(width), uint32_t(height)};
  xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  Sync();
}

inline void XcbProbe::Sync() { free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

}  // namespace testing_support
