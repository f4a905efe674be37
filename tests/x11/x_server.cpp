#include "x11/x_server.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "support/xvfb_server.h"

extern char** environ;

namespace x11_tests {
namespace {

testing_support::XvfbServer* server = nullptr;

class XServerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    server = new testing_support::XvfbServer("1280x1024x24");
    ASSERT_TRUE(server->Running()) << "Xvfb did not start";
    setenv("DISPLAY", server->Name().c_str(), 1);
  }
  void TearDown() override {
    delete server;
    server = nullptr;
  }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new XServerEnvironment);

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&free)>;

}  // namespace

const std::string& ServerName() { return server->Name(); }

Probe::Probe(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {}
Probe::~Probe() { xcb_disconnect(connection_); }

xcb_atom_t Probe::Intern(const char* name) {
  Owned<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, uint16_t(strlen(name)), name), nullptr),
      &free);
  return reply ? reply->atom : 0;
}

std::string Probe::Property(uint32_t window, const char* name) {
  Owned<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection_,
                             xcb_get_property(connection_, 0, window, Intern(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                             nullptr),
      &free);
  if (!reply) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     size_t(xcb_get_property_value_length(reply.get())));
}

uint32_t Probe::FindWindow(const std::string& title) {
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root), nullptr),
                                     &free);
  if (!tree) return 0;
  xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
    if (Property(children[i], "WM_NAME") == title) return children[i];
  return 0;
}

bool Probe::Mapped(uint32_t window) {
  Owned<xcb_get_window_attributes_reply_t> reply(
      xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr), &free);
  return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::vector<uint32_t> Probe::Pixels(uint32_t window, int x, int y, int width, int height) {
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

void Probe::SendDeleteWindow(uint32_t window) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = Intern("WM_PROTOCOLS");
  message.data.data32[0] = Intern("WM_DELETE_WINDOW");
  xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  Sync();
}

void Probe::Resize(uint32_t window, int width, int height) {
  uint32_t values[] = {uint32_t(width), uint32_t(height)};
  xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  Sync();
}

void Probe::Sync() { free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

int Xdotool(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::string program = "xdotool";
  argv.push_back(program.data());
  std::vector<std::string> copy = arguments;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace x11_tests
