// The whole x11 test program runs against one Xvfb of its own: DISPLAY names
// it before the first window is made, so the X backend is the screen.
#pragma once

#include <string>
#include <vector>

#include "support/xcb_probe.h"

namespace x11_tests {

// The display name of the test program's server, such as ":7".
const std::string& ServerName();

// A probe connected to the test program's server, unless told otherwise.
class Probe : public testing_support::XcbProbe {
 public:
  explicit Probe(const std::string& display = ServerName()) : XcbProbe(display) {}
};

// Runs xdotool with the arguments against the test server; its exit status.
int Xdotool(const std::vector<std::string>& arguments);

}  // namespace x11_tests
