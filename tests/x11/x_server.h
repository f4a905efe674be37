// The whole x11 test program runs against one Xvfb of its own: DISPLAY names
// it before the first window is made, so the X backend is the screen.
#pragma once

#include <xcb/xcb.h>

#include <string>
#include <vector>

namespace x11_tests {

// The display name of the test program's server, such as ":7".
const std::string& ServerName();

// A connection of the test's own that looks at what the server shows.
class Probe {
 public:
  explicit Probe(const std::string& display = ServerName());
  ~Probe();
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  xcb_connection_t* connection() const { return connection_; }
  xcb_atom_t Intern(const char* name);
  // The top-level window with this WM_NAME, or 0.
  uint32_t FindWindow(const std::string& title);
  std::string Property(uint32_t window, const char* name);
  bool Mapped(uint32_t window);
  // 0x00RRGGBB pixels of the window's rectangle.
  std::vector<uint32_t> Pixels(uint32_t window, int x, int y, int width, int height);
  void SendDeleteWindow(uint32_t window);
  void Resize(uint32_t window, int width, int height);
  void Sync();

 private:
  xcb_connection_t* connection_;
};

// Runs xdotool with the arguments against the test server; its exit status.
int Xdotool(const std::vector<std::string>& arguments);

}  // namespace x11_tests
