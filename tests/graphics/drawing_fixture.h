// A display opened for each test, pixmaps as drawables, and pictures of their
// pixels written one character per pixel, rows separated by newlines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

#include "X11/Xlib.h"
#include "display/display.h"
#include "graphics/gc.h"

namespace drawing_test {

inline constexpr uint32_t kInk = 0x00FF0000;
inline constexpr uint32_t kPaper = 0x00000000;

// Pixel words to characters; any other word shows as '?'.
using Palette = std::map<uint32_t, char>;
inline const Palette kInkOnPaper = {{kPaper, '.'}, {kInk, '#'}};

inline std::string Rows(std::initializer_list<const char*> rows) {
  std::string picture;
  for (const char* row : rows) picture += std::string(row) + "\n";
  return picture;
}

inline std::string Picture(Drawable drawable, const Palette& palette = kInkOnPaper) {
  const xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(drawable);
  if (!record || !record->pixels) return "<no pixels>";
  std::string picture;
  for (int32_t y = 0; y < record->height; ++y) {
    for (int32_t x = 0; x < record->width; ++x) {
      auto it = palette.find(record->pixels[size_t(y) * size_t(record->width) + size_t(x)]);
      picture += it == palette.end() ? '?' : it->second;
    }
    picture += "\n";
  }
  return picture;
}

inline uint32_t PixelAt(Drawable drawable, int x, int y) {
  const xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(drawable);
  return record->pixels[size_t(y) * size_t(record->width) + size_t(x)];
}

inline void Fill(Drawable drawable, uint32_t pixel) {
  xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(drawable);
  std::fill_n(record->pixels, size_t(record->width) * size_t(record->height), pixel);
}

inline int32_t DrawCount(Drawable drawable) { return xdisplay::LookupDrawable(drawable)->draw_count; }

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override { display_ = XOpenDisplay(nullptr); }
  void TearDown() override { XCloseDisplay(display_); }

  Pixmap NewPixmap(unsigned width, unsigned height, unsigned depth = 32) {
    return XCreatePixmap(display_, RootWindow(display_, 0), width, height, depth);
  }
  GC NewGC(uint32_t foreground = kInk) {
    XGCValues values{};
    values.foreground = foreground;
    return XCreateGC(display_, RootWindow(display_, 0), GCForeground, &values);
  }
  // A mask pixmap from rows of '#' (inside) and '.' (outside).
  Pixmap NewMask(std::initializer_list<const char*> rows) {
    unsigned height = unsigned(rows.size());
    unsigned width = unsigned(std::string(*rows.begin()).size());
    Pixmap mask = NewPixmap(width, height, 1);
    uint32_t* pixels = xdisplay::LookupDrawable(mask)->pixels;
    for (const char* row : rows)
      for (const char* c = row; *c; ++c) *pixels++ = *c == '#' ? 1 : 0;
    return mask;
  }

  Display* display_ = nullptr;
};

}  // namespace drawing_test
