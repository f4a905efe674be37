// The text tests' canvas: draw into it with GDI, then look for the ink.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "support/dib_canvas.h"

struct InkBox {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool empty() const { return left >= right || top >= bottom; }
};

class TextCanvas : public testing_support::DibCanvas {
 public:
  TextCanvas(int width, int height, uint32_t background = 0x00FFFFFF) : DibCanvas(width, height) { Clear(background); }

  void Clear(uint32_t pixel) {
    background_ = pixel;
    Fill(pixel);
  }

  // The smallest box holding every pixel that is no longer the background.
  InkBox Ink() const {
    InkBox box{width(), height(), 0, 0};
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x)
        if (At(x, y) != background_) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x + 1);
          box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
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
    for (int i = 0; i < width() * height(); ++i) sum += 255 - (pixels()[i] & 0xFF);
    return sum;
  }

 private:
  uint32_t background_ = 0;
};

using testing_support::Selected;

inline HFONT MakeFont(int height, const wchar_t* face, DWORD pitch_and_family, int weight = FW_NORMAL,
                      bool italic = false, DWORD quality = CLEARTYPE_QUALITY) {
  return CreateFontW(height, 0, 0, 0, weight, italic, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, quality, pitch_and_family, face);
}

inline constexpr DWORD kFixedFamily = FIXED_PITCH | FF_MODERN;
inline constexpr DWORD kSwissFamily = VARIABLE_PITCH | FF_SWISS;
