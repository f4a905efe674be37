// Bitmaps from and to XBM files, and pixmaps of two colours from bitmap
// data. The file format and its reader are in bitmap_file_read.cpp.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "X11/Xlib.h"
#include "X11/Xutil.h"
#include "display/display.h"
#include "graphics/bitmap_file.h"
#include "platform/files.h"

using xdisplay::DisplayLockGuard;

namespace {

// The C name of the array: the file's name without its folder and from
// its first dot on, with anything that is not part of an identifier made
// an underscore, so that the reader takes the file back.
std::string ArrayName(const char* filename) {
  const std::u8string leaf = Utf8Path(filename).filename().u8string();
  std::string name(leaf.begin(), leaf.end());
  if (size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = '_';
  return name.empty() ? "bitmap" : name;
}

bool WriteXbm(std::FILE* file, const std::string& name, const XImage& image, int x_hot, int y_hot) {
  std::fprintf(file, "#define %s_width %d\n#define %s_height %d\n", name.c_str(), image.width, name.c_str(),
               image.height);
  if (x_hot != -1 && y_hot != -1)
    std::fprintf(file, "#define %s_x_hot %d\n#define %s_y_hot %d\n", name.c_str(), x_hot, name.c_str(), y_hot);
  std::fprintf(file, "static unsigned char %s_bits[] = {", name.c_str());
  int row_bytes = (image.width + 7) / 8, count = 0, total = row_bytes * image.height;
  for (int y = 0; y < image.height; ++y)
    for (int b = 0; b < row_bytes; ++b) {
      unsigned byte = 0;
      for (int bit = 0; bit < 8 && b * 8 + bit < image.width; ++bit)
        if (XGetPixel(const_cast<XImage*>(&image), b * 8 + bit, y) != 0) byte |= 1u << bit;
      const char* lead = count % 12 == 0 ? "\n   " : " ";
      ++count;
      std::fprintf(file, "%s0x%02x%s", lead, byte, count < total ? "," : "");
    }
  std::fprintf(file, "};\n");
  return !std::ferror(file);
}

}  // namespace

extern "C" Pixmap XCreatePixmapFromBitmapData(Display* display, Drawable drawable, char* data, unsigned int width,
                                              unsigned int height, uint32_t foreground, uint32_t background,
                                              unsigned int depth) {
  if (!data) return None;
  Pixmap pixmap = XCreatePixmap(display, drawable, width, height, depth);
  if (pixmap == None) return None;
  DisplayLockGuard lock;
  xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(pixmap);
  if (!record || !record->pixels) return None;
  size_t row_bytes = (size_t(record->width) + 7) / 8;
  const auto* bits = reinterpret_cast<const unsigned char*>(data);
  for (int32_t y = 0; y < record->height; ++y) {
    const unsigned char* row = bits + size_t(y) * row_bytes;
    uint32_t* out = record->pixels + size_t(y) * size_t(record->width);
    for (int32_t x = 0; x < record->width; ++x) out[x] = (row[x / 8] >> (x % 8)) & 1u ? foreground : background;
  }
  return pixmap;
}

extern "C" int XReadBitmapFile(Display* display, Drawable drawable, const char* filename, unsigned int* width_return,
                               unsigned int* height_return, Pixmap* bitmap_return, int* x_hot_return,
                               int* y_hot_return) {
  unsigned int width = 0, height = 0;
  unsigned char* data = nullptr;
  int x_hot = -1, y_hot = -1;
  int result = XReadBitmapFileData(filename, &width, &height, &data, &x_hot, &y_hot);
  if (result != BitmapSuccess) return result;
  Pixmap bitmap = XCreateBitmapFromData(display, drawable, reinterpret_cast<const char*>(data), width, height);
  std::free(data);
  if (bitmap == None) return BitmapNoMemory;
  if (width_return) *width_return = width;
  if (height_return) *height_return = height;
  if (bitmap_return) *bitmap_return = bitmap;
  if (x_hot_return) *x_hot_return = x_hot;
  if (y_hot_return) *y_hot_return = y_hot;
  return BitmapSuccess;
}

// Every non-zero pixel of the bitmap is a 1 bit. A bitmap that cannot be
// read gives BitmapNoMemory, as the image it is read through cannot be
// made; a size of 0 or beyond what the reader takes gives BitmapFileInvalid
// and writes nothing.
extern "C" int XWriteBitmapFile(Display* display, const char* filename, Pixmap bitmap, unsigned int width,
                                unsigned int height, int x_hot, int y_hot) {
  if (!filename) return BitmapOpenFailed;
  if (width == 0 || height == 0 || width > xgraphics::kMostBitmapSide || height > xgraphics::kMostBitmapSide) return BitmapFileInvalid;
  XImage* image = XGetImage(display, bitmap, 0, 0, width, height, AllPlanes, ZPixmap);
  if (!image) return BitmapNoMemory;
  std::FILE* file = OpenUtf8File(filename, "wb");
  if (!file) {
    XDestroyImage(image);
    return BitmapOpenFailed;
  }
  bool written = WriteXbm(file, ArrayName(filename), *image, x_hot, y_hot);
  XDestroyImage(image);
  if (std::fclose(file) != 0) written = false;
  return written ? BitmapSuccess : BitmapOpenFailed;
}
