// Feeds arbitrary files to the XBM reader. Every file is either refused
// with nothing handed back, or read into exactly the bytes its rows need.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "X11/Xlib.h"
#include "X11/Xutil.h"

namespace {

const std::string& ScratchPath() {
  static const std::string path = "/tmp/xbm_fuzz_" + std::to_string(getpid()) + ".xbm";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(ScratchPath().c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  unsigned width = 0, height = 0;
  unsigned char* bits = nullptr;
  int x_hot = 0, y_hot = 0;
  int result = XReadBitmapFileData(ScratchPath().c_str(), &width, &height, &bits, &x_hot, &y_hot);
  if (result != BitmapSuccess) {
    if (bits || result == BitmapOpenFailed) __builtin_trap();
    return 0;
  }
  if (!bits || width == 0 || height == 0 || x_hot < -1 || y_hot < -1) __builtin_trap();
  // Touch every byte the rows need: the sanitizer catches a short block.
  size_t bytes = (size_t(width) + 7) / 8 * height;
  unsigned sum = 0;
  for (size_t k = 0; k < bytes; ++k) sum += bits[k];
  std::free(bits);
  return sum == ~0u;
}
