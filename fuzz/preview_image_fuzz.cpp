// Feeds arbitrary files to the preview picture reader. The first input byte
// picks the target width, the rest is the file.
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "demo/preview_image.h"

namespace {

constexpr int kTargetWidths[] = {1, 2, 3, 5, 8, 17, 64, 255, 704, INT_MAX, 0, -1};

const std::string& ScratchPath() {
  static const std::string path = "/tmp/preview_image_fuzz_" + std::to_string(getpid()) + ".ppm";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::FILE* file = std::fopen(ScratchPath().c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data + 1, 1, size - 1, file);
  std::fclose(file);

  ImageSource source;
  source.path = ScratchPath();
  source.width = 960;
  source.height = 600;
  const int targetWidth = kTargetWidths[data[0] % (sizeof(kTargetWidths) / sizeof(kTargetWidths[0]))];
  RgbImage image = LoadPreviewImage(source, targetWidth);

  // Every result is the empty image or a full picture at the target width.
  bool empty = image.width == 0 && image.height == 0 && image.pixels.empty();
  bool full = image.width == targetWidth && image.height >= 1 &&
              image.pixels.size() == size_t(image.width) * size_t(image.height) * 3;
  if (!empty && !full) __builtin_trap();
  return 0;
}
