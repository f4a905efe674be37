#include "platform/gdi/bitmap.h"

#include <cstring>

#include "platform/kernel/kernel32.h"
#include "platform/gdi/gdi32.h"

namespace gdi {
namespace {

std::unique_ptr<BitmapObject> AllocateBitmap(int32_t width, int32_t height, bool top_down) {
  auto bitmap = std::make_unique<BitmapObject>();
  // calloc gives the zeroed memory that a new section has on Windows.
  bitmap->memory.reset(static_cast<uint32_t*>(std::calloc(size_t(width) * size_t(height), sizeof(uint32_t))));
  if (!bitmap->memory) return nullptr;
  PixelSurface& surface = bitmap->surface;
  surface.width = width;
  surface.height = height;
  if (top_down) {
    surface.origin = bitmap->memory.get();
    surface.stride = width;
  } else {
    surface.origin = bitmap->memory.get() + ptrdiff_t(height - 1) * width;
    surface.stride = -ptrdiff_t(width);
  }
  return bitmap;
}

}  // namespace

HBITMAP StockBitmap() {
  static HBITMAP stock = static_cast<HBITMAP>(
      AddObject(GdiKind::Bitmap, AllocateBitmap(1, 1, true), /*stock=*/true));
  return stock;
}

}  // namespace gdi

using namespace gdi;

extern "C" HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  if (bits) *bits = nullptr;
  // Sections over file mappings do not exist here.
  if (!info || usage != DIB_RGB_COLORS || section) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER& header = info->bmiHeader;
  int64_t width = header.biWidth;
  int64_t height = header.biHeight < 0 ? -int64_t(header.biHeight) : header.biHeight;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biBitCount != 32 ||
      header.biCompression != BI_RGB || width <= 0 || height <= 0 || width * height > kMaxBitmapPixels) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto bitmap = AllocateBitmap(int32_t(width), int32_t(height), header.biHeight < 0);
  if (!bitmap) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* memory = bitmap->memory.get();
  HBITMAP handle = static_cast<HBITMAP>(AddObject(GdiKind::Bitmap, std::move(bitmap)));
  if (handle && bits) *bits = memory;
  return handle;
}

namespace {

// A device-dependent bitmap's rows are padded to whole 16-bit words.
size_t DdbRowBytes(int64_t width, UINT bits_per_pixel) { return size_t((width * bits_per_pixel + 15) / 16) * 2; }

// One bit per pixel, the leftmost pixel in the most significant bit.
void ReadMonochromeRows(BitmapObject& bitmap, const BYTE* bits) {
  const PixelSurface& surface = bitmap.surface;
  size_t row_bytes = DdbRowBytes(surface.width, 1);
  for (int32_t y = 0; y < surface.height; ++y) {
    const BYTE* row = bits + size_t(y) * row_bytes;
    uint32_t* out = surface.Row(y);
    for (int32_t x = 0; x < surface.width; ++x) out[x] = (row[x / 8] >> (7 - x % 8)) & 1u ? 0x00FFFFFFu : 0u;
  }
}

// Four bytes a pixel, blue, green, red and one unused, as a DIB's words.
void ReadColourRows(BitmapObject& bitmap, const BYTE* bits) {
  const PixelSurface& surface = bitmap.surface;
  for (int32_t y = 0; y < surface.height; ++y)
    std::memcpy(surface.Row(y), bits + size_t(y) * size_t(surface.width) * 4, size_t(surface.width) * 4);
}

}  // namespace

// Monochrome and 32-bit bitmaps; the pixel words are what GDI would read
// back from them.
extern "C" HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32) ||
      int64_t(width) * height > kMaxBitmapPixels) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto bitmap = AllocateBitmap(width, height, true);
  if (!bitmap) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  bitmap->monochrome = bitsPerPixel == 1;
  if (bits && bitmap->monochrome) ReadMonochromeRows(*bitmap, static_cast<const BYTE*>(bits));
  if (bits && !bitmap->monochrome) ReadColourRows(*bitmap, static_cast<const BYTE*>(bits));
  return static_cast<HBITMAP>(AddObject(GdiKind::Bitmap, std::move(bitmap)));
}
