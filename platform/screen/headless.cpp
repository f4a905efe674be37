// The headless screen: no output at all. Windows exist only as USER32's
// records and screen surfaces, which tests read back through GetDC(hwnd);
// input comes only from SendInput and PostMessageW.
#include <cstdio>
#include <cstdlib>

#include "platform/screen/screen.h"

namespace screen {
namespace {

constexpr int32_t kDefaultWidth = 1920;
constexpr int32_t kDefaultHeight = 1080;
constexpr int32_t kLargestSide = 16384;

class HeadlessScreen final : public ScreenBackend {
 public:
  HeadlessScreen(int32_t width, int32_t height) : width_(width), height_(height) {}
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }

 private:
  int32_t width_;
  int32_t height_;
};

// "WxH" with both sides in [1, kLargestSide]; anything else keeps the default.
void ReadSize(const char* text, int32_t& width, int32_t& height) {
  if (!text) return;
  int w = 0, h = 0;
  char rest = 0;
  if (std::sscanf(text, "%dx%d%c", &w, &h, &rest) != 2) return;
  if (w < 1 || h < 1 || w > kLargestSide || h > kLargestSide) return;
  width = w;
  height = h;
}

}  // namespace

std::unique_ptr<ScreenBackend> CreateHeadlessScreen() {
  int32_t width = kDefaultWidth, height = kDefaultHeight;
  ReadSize(std::getenv("MARLISK_SCREEN_SIZE"), width, height);
  return std::make_unique<HeadlessScreen>(width, height);
}

}  // namespace screen
