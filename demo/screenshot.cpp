#include "demo/screenshot.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "demo/entry.h"
#include "demo/replace_file.h"

namespace {

constexpr int kWidth = 760, kHeight = 560;

// Rows read a band at a time, so that no copy of the whole window is made.
constexpr int kBandRows = 32;

// The band's pixels as XGetPixel gives them, written from out on: for the
// 32-bit words that XGetImage returns, each word without its top byte.
unsigned char* PutBand(XImage* image, unsigned char* out) {
  for (int y = 0; y < image->height; ++y) {
    const unsigned char* row = reinterpret_cast<const unsigned char*>(image->data) + size_t(y) * image->bytes_per_line;
    for (int x = 0; x < image->width; ++x) {
      uint32_t pixel;
      if (image->bits_per_pixel == 32) {
        std::memcpy(&pixel, row + size_t(x) * 4, sizeof(pixel));
      } else {
        pixel = XGetPixel(image, x, y);
      }
      out[0] = (pixel >> 16) & 0xFF;
      out[1] = (pixel >> 8) & 0xFF;
      out[2] = pixel & 0xFF;
      out += 3;
    }
  }
  return out;
}

// A short write or a failed close is not a written screenshot, and leaves
// the file that was there before untouched.
bool WriteFile(const char* path, const std::vector<unsigned char>& bytes) {
  return ReplaceFile(path, [&bytes](std::FILE* file) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  });
}

}  // namespace

std::optional<std::vector<unsigned char>> ScreenshotBytes(DemoSession& s) {
  XSync(s.display, False);
  char header[32];
  const int length = std::snprintf(header, sizeof(header), "P6\n%d %d\n255\n", kWidth, kHeight);
  std::vector<unsigned char> bytes(size_t(length) + size_t(kWidth) * kHeight * 3);
  std::memcpy(bytes.data(), header, size_t(length));
  unsigned char* out = bytes.data() + length;
  for (int top = 0; top < kHeight; top += kBandRows) {
    const int rows = std::min(kBandRows, kHeight - top);
    XImage* image = XGetImage(s.display, s.window, 0, top, kWidth, unsigned(rows), AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    // Each band is the width and rows asked for, so the buffer holds them.
    if (image->width != kWidth || image->height != rows) {
      XDestroyImage(image);
      return std::nullopt;
    }
    out = PutBand(image, out);
    XDestroyImage(image);
  }
  return bytes;
}

int WriteScreenshot(DemoSession& s, const char* path) {
  std::optional<std::vector<unsigned char>> bytes = ScreenshotBytes(s);
  const bool written = bytes && WriteFile(path, *bytes);
  // Released on failure too: the run holds the display, its fonts and the
  // widget either way, and the status alone tells the two ends apart.
  QuitDemo(s);
  return written ? 0 : 1;
}
