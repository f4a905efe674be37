// The GDI drawing tests' canvas, with pictures written as strings: one character per pixel,
// each character standing for one pixel word of a small legend.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "support/dib_canvas.h"

using Picture = std::vector<std::string>;

// The legend the drawing tests share. Colours as COLORREF for the calls.
constexpr COLORREF kInk = RGB(0xFF, 0x00, 0x00);    // '#': pens
constexpr COLORREF kPaint = RGB(0x00, 0x00, 0xFF);  // 'o': brushes
constexpr COLORREF kPaper = RGB(0xFF, 0xFF, 0xFF);  // '.': the background

class GdiCanvas : public testing_support::DibCanvas {
 public:
  GdiCanvas(int width, int height, COLORREF background = kPaper) : DibCanvas(width, height) {
    Fill(Word(background));
  }

  static uint32_t Word(COLORREF c) { return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF); }

  // '.' paper, '#' ink, 'o' paint; any other word is '?'.
  Picture Read() const {
    std::map<uint32_t, char> legend{{Word(kPaper), '.'}, {Word(kInk), '#'}, {Word(kPaint), 'o'}};
    Picture picture;
    for (int y = 0; y < height(); ++y) {
      std::string row;
      for (int x = 0; x < width(); ++x) {
        auto found = legend.find(At(x, y));
        row += found == legend.end() ? '?' : found->second;
      }
      picture.push_back(row);
    }
    return picture;
  }
};

using testing_support::Selected;
