// BitBlt. (SRCCOPY within both bitmaps so far.)
#include <algorithm>
#include <cstring>

#include "platform/gdi/device_context.h"

using namespace gdi;

extern "C" BOOL BitBlt(HDC destination, int x, int y, int cx, int cy, HDC source, int x1, int y1, DWORD rop) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dst = FindDc(destination);
  DeviceContext* src = FindDc(source);
  if (!dst || !src || rop != SRCCOPY) return FALSE;
  for (int row = 0; row < cy; ++row) {
    int sy = y1 + row, dy = y + row;
    if (sy < 0 || dy < 0 || sy >= src->surface.height || dy >= dst->surface.height) continue;
    int left = std::max({0, -x, -x1});
    int right = std::min({cx, dst->surface.width - x, src->surface.width - x1});
    if (right > left)
      std::memmove(dst->surface.Row(dy) + x + left, src->surface.Row(sy) + x1 + left,
                   size_t(right - left) * sizeof(uint32_t));
  }
  return TRUE;
}
