// Where windows appear. The headless screen is the default; a backend for a
// real X display can take its place when one is reachable.
#pragma once

#include <cstdint>

namespace screen {

class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
};

// The backend in use, chosen at first use.
ScreenBackend& CurrentScreen();

}  // namespace screen
