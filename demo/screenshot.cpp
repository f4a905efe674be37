#include "demo/screenshot.h"

#include <cstdio>

#include "demo/entry.h"

namespace {

constexpr int kWidth = 760, kHeight = 560;

void AppendPixels(XImage* image, std::vector<unsigned char>& out) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t pixel = XGetPixel(image, x, y);
      out.push_back((pixel >> 16) & 0xFF);
      out.push_back((pixel >> 8) & 0xFF);
      out.push_back(pixel & 0xFF);
    }
  }
}

// A short write or a failed close leaves an incomplete file, which must not
// be reported as a written screenshot.
bool WriteFile(const char* path, const std::vector<unsigned char>& bytes) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

std::optional<std::vector<unsigned char>> ScreenshotBytes(DemoSession& s) {
  XSync(s.display, False);
  XImage* image = XGetImage(s.display, s.window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  char header[32];
  const int length = std::snprintf(header, sizeof(header), "P6\n%d %d\n255\n", kWidth, kHeight);
  std::vector<unsigned char> bytes(header, header + length);
  bytes.reserve(size_t(length) + size_t(kWidth) * kHeight * 3);
  AppendPixels(image, bytes);
  XDestroyImage(image);
  return bytes;
}

int WriteScreenshot(DemoSession& s, const char* path) {
  std::optional<std::vector<unsigned char>> bytes = ScreenshotBytes(s);
  if (!bytes || !WriteFile(path, *bytes)) return 1;
  return QuitDemo(s);
}
