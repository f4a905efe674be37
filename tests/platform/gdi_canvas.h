// A 32-bit top-down DIB selected into its own memory DC, for the GDI
// drawing tests, with pictures written as strings: one character per pixel,
// each character standing for one pixel word of a small legend.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/win32.h"

using Picture = std::vector<std::string>;

// The legend the drawing tests share. Colours as COLORREF for the calls.
constexpr COLORREF kInk = RGB(0xFF, 0x00, 0x00);    // '#': pens
constexpr COLORREF kPaint = RGB(0x00, 0x00, 0xFF);  // 'o': brushes
constexpr COLORREF kPaper = RGB(0xFF, 0xFF, 0xFF);  // '.': the background

class GdiCanvas {
 public:
  GdiCanvas(int width, int height, COLORREF background = kPaper) : width_(width), height_(height) {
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
    old_bitmap_ = SelectObject(dc_, bitmap_);
    Fill(Word(background));
  }
  ~GdiCanvas() {
    SelectObject(dc_, old_bitmap_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  GdiCanvas(const GdiCanvas&) = delete;
  GdiCanvas& operator=(const GdiCanvas&) = delete;

  static uint32_t Word(COLORREF c) { return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF); }

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  uint32_t* pixels() const { return pixels_; }
  uint32_t& At(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
  void Fill(uint32_t word) {
    for (int i = 0; i < width_ * height_; ++i) pixels_[i] = word;
  }
  int Count(uint32_t word) const {
    int count = 0;
    for (int i = 0; i < width_ * height_; ++i) count += pixels_[i] == word;
    return count;
  }

  // '.' paper, '#' ink, 'o' paint; any other word is '?'.
  Picture Read() const {
    std::map<uint32_t, char> legend{{Word(kPaper), '.'}, {Word(kInk), '#'}, {Word(kPaint), 'o'}};
    Picture picture;
    for (int y = 0; y < height_; ++y) {
      std::string row;
      for (int x = 0; x < width_; ++x) {
        auto found = legend.find(At(x, y));
        row += found == legend.end() ? '?' : found->second;
      }
      picture.push_back(row);
    }
    return picture;
  }

 private:
  int width_, height_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  uint32_t* pixels_ = nullptr;
  HDC dc_ = nullptr;
};

// Selects an object into a DC for one scope and deletes it afterwards.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), old_(SelectObject(dc, object)) {}
  ~Selected() {
    SelectObject(dc_, old_);
    DeleteObject(object_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_;
  HGDIOBJ old_;
};
