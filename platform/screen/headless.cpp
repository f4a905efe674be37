#include "platform/screen/screen.h"

namespace screen {
namespace {

// A virtual 1920 x 1080 screen in memory.
class HeadlessScreen final : public ScreenBackend {
 public:
  int32_t Width() const override { return 1920; }
  int32_t Height() const override { return 1080; }
};

}  // namespace

ScreenBackend& CurrentScreen() {
  static HeadlessScreen headless;
  return headless;
}

}  // namespace screen
