// Choosing the backend: the first row of the table that connects wins.

#include "platform/screen/screen.h"

namespace screen {
namespace {

using Connect = std::unique_ptr<ScreenBackend> (*)();

// A backend for a real display goes before the headless row, which always
// connects.
constexpr Connect kBackends[] = {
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
