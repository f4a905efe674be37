// The region calls: creation, combination and queries on region handles.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gdi/region.h"
#include "platform/gdi/gdi32.h"
#include "platform/kernel/kernel32.h"

using namespace gdi;

namespace {

RegionObject* FindRegion(HRGN handle) {
  RegionObject* region = Find<RegionObject>(handle);
  if (!region) SetLastError(ERROR_INVALID_HANDLE);
  return region;
}

// The single rectangle of a simple region, or null.
const RECT* SoleRect(const Region& region) { return region.rects.size() == 1 ? &region.rects[0] : nullptr; }

// Building a region one run at a time in row order stays linear: a union
// with a rectangle that lies in or below the last band is appended in place.
bool TryAppendUnion(RegionObject& destination, const RegionObject& first, const RegionObject& second) {
  const RECT* rect = SoleRect(second.region);
  if (rect && &destination == &first) return destination.region.TryAppend(*rect);
  rect = SoleRect(first.region);
  if (rect && &destination == &second) return destination.region.TryAppend(*rect);
  return false;
}

}  // namespace

extern "C" HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  std::lock_guard lock(GdiMutex());
  auto region = std::make_unique<RegionObject>();
  region->region = Region::FromRect(
      RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
  HRGN handle = static_cast<HRGN>(AddObject(GdiKind::Region, std::move(region)));
  if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return handle;
}

extern "C" int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
  std::lock_guard lock(GdiMutex());
  if (mode < RGN_AND || mode > RGN_COPY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  RegionObject* target = FindRegion(destination);
  RegionObject* first = FindRegion(source1);
  RegionObject* second = mode == RGN_COPY ? first : FindRegion(source2);
  if (!target || !first || !second) return ERROR;
  if (mode == RGN_COPY) {
    if (target != first) target->region = first->region;
    return target->region.Complexity();
  }
  try {
    if (mode != RGN_OR || !TryAppendUnion(*target, *first, *second))
      target->region = CombineRegions(first->region, second->region, mode);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return ERROR;
  }
  return target->region.Complexity();
}

extern "C" int GetRgnBox(HRGN region, LPRECT box) {
  std::lock_guard lock(GdiMutex());
  RegionObject* object = FindRegion(region);
  if (!object || !box) return ERROR;
  *box = object->region.Bounds();
  return object->region.Complexity();
}

extern "C" BOOL PtInRegion(HRGN region, int x, int y) {
  std::lock_guard lock(GdiMutex());
  RegionObject* object = FindRegion(region);
  return object && object->region.Contains(x, y) ? TRUE : FALSE;
}

extern "C" int OffsetRgn(HRGN region, int dx, int dy) {
  std::lock_guard lock(GdiMutex());
  RegionObject* object = FindRegion(region);
  if (!object) return ERROR;
  if (!object->region.Offset(dx, dy)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  return object->region.Complexity();
}

// The header and then the rectangles in their banded order. Without a
// buffer, the bytes that region's data takes.
extern "C" DWORD GetRegionData(HRGN region, DWORD count, LPRGNDATA data) {
  std::lock_guard lock(GdiMutex());
  RegionObject* object = FindRegion(region);
  if (!object) return 0;
  const std::vector<RECT>& rects = object->region.rects;
  const size_t rectBytes = rects.size() * sizeof(RECT);
  const size_t needed = sizeof(RGNDATAHEADER) + rectBytes;
  if (needed > 0xFFFFFFFFu) return 0;
  if (!data) return DWORD(needed);
  if (count < needed) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  data->rdh = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, DWORD(rects.size()), DWORD(rectBytes),
                            object->region.Bounds()};
  if (rectBytes) std::memcpy(data->Buffer, rects.data(), rectBytes);
  return count;
}
