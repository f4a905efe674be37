// A 32-bit DIB selected into its own memory DC, for the text tests: draw
// into it with GDI, then read the pixels back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

struct InkBox {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool empty() const { return left >= right || top >= bottom; }
};

class TextCanvas {
 public:
  TextCanvas(int width, int height, uint32_t background = 0x00FFFFFF) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels_ = static_cast<uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    SelectObject(dc_, bitmap_);
    Clear(background);
  }
  ~TextCanvas() {
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  TextCanvas(const TextCanvas&) = delete;
  TextCanvas& operator=(const TextCanvas&) = delete;

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  uint32_t At(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
  void Clear(uint32_t pixel) {
    background_ = pixel;
    for (int i = 0; i < width_ * height_; ++i) pixels_[i] = pixel;
  }

  // The smallest box holding every pixel that is no longer the background.
  InkBox Ink() const {
    InkBox box{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (At(x, y) != background_) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x + 1);
          box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
  }
  int Count(uint32_t pixel) const {
    int count = 0;
    for (int i = 0; i < width_ * height_; ++i) count += pixels_[i] == pixel;
    return count;
  }
  bool AnyOf(uint32_t pixel, int left, int top, int right, int bottom) const {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (At(x, y) == pixel) return true;
    return false;
  }
  // Darkness summed over the canvas, for black text on white.
  int64_t Darkness() const {
    int64_t sum = 0;
    for (int i = 0; i < width_ * height_; ++i) sum += 255 - (pixels_[i] & 0xFF);
    return sum;
  }

 private:
  int width_, height_;
  uint32_t background_ = 0;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  uint32_t* pixels_ = nullptr;
};

// A font selected into a DC for a scope.
class SelectedFont {
 public:
  SelectedFont(HDC dc, HFONT font) : dc_(dc), font_(font), previous_(SelectObject(dc, font)) {}
  ~SelectedFont() {
    SelectObject(dc_, previous_);
    DeleteObject(font_);
  }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ previous_;
};

inline HFONT MakeFont(int height, const wchar_t* face, DWORD pitch_and_family, int weight = FW_NORMAL,
                      bool italic = false, DWORD quality = CLEARTYPE_QUALITY) {
  return CreateFontW(height, 0, 0, 0, weight, italic, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, quality, pitch_and_family, face);
}

inline constexpr DWORD kFixedFamily = FIXED_PITCH | FF_MODERN;
inline constexpr DWORD kSwissFamily = VARIABLE_PITCH | FF_SWISS;
