// Choosing the backend: the first row of the table that connects wins.
#include "platform/screen/screen.h"

#include "platform/screen/x11/x11_screen.h"

namespace screen {
namespace {

using Connect = std::unique_ptr<ScreenBackend> (*)();

// A real display when one is reachable; the headless row always connects.
constexpr Connect kBackends[] = {
    CreateX11Screen,
    CreateHeadlessScreen,
};

}  // namespace

ScreenBackend& CurrentScreen() {
  static std::unique_ptr<ScreenBackend> backend = [] {
    for (Connect connect : kBackends)
      if (auto made = connect()) return made;
    return std::unique_ptr<ScreenBackend>();
  }();
  return *backend;
}

}  // namespace screen
