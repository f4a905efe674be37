// The region calls: creation, combination and queries on region handles.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gdi/region.h"
#include "platform/gdi/gdi32.h"
#include "platform/kernel/kernel32.h"

using namespace gdi;

namespace {

RegionObject* FindUnsettled(HRGN handle) {
  RegionObject* region = Find<RegionObject>(handle);
  if (!region) SetLastError(ERROR_INVALID_HANDLE);
  return region;
}

// The region with its pending rectangles merged in; null when there is no
// such region or no memory to merge them.
RegionObject* FindRegion(HRGN handle) {
  RegionObject* region = FindUnsettled(handle);
  if (!region) return nullptr;
  try {
    region->Settled();
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return region;
}

// The single rectangle of a simple region, or null.
const RECT* SoleRect(const Region& region) { return region.rects.size() == 1 ? &region.rects[0] : nullptr; }

// Building a region one rectangle at a time stays linear in any order: a
// union of a region with one rectangle into itself is noted (appended in
// place when it lies in or below the last band) and merged when the region
// is next read. The other operand is settled.
const RECT* UnitedRect(const RegionObject& destination, RegionObject& first, RegionObject& second) {
  if (&destination == &first && &second != &first) return SoleRect(second.Settled());
  if (&destination == &second && &first != &second) return SoleRect(first.Settled());
  return nullptr;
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
  RegionObject* target = FindUnsettled(destination);
  RegionObject* first = FindUnsettled(source1);
  RegionObject* second = mode == RGN_COPY ? first : FindUnsettled(source2);
  if (!target || !first || !second) return ERROR;
  try {
    if (mode == RGN_OR) {
      if (const RECT* rect = UnitedRect(*target, *first, *second)) return target->Unite(*rect);
    }
    const Region& a = first->Settled();
    const Region& b = second->Settled();
    target->pending.clear();
    if (mode == RGN_COPY) {
      if (target != first) target->region = a;
    } else {
      target->region = CombineRegions(a, b, mode);
    }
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

// A region from the rectangles of a region data block, united in linear
// time whatever their order. Only the identity transform is taken.
extern "C" HRGN ExtCreateRegion(const XFORM* xform, DWORD count, const RGNDATA* data) {
  std::lock_guard lock(GdiMutex());
  const bool identity = !xform || (xform->eM11 == 1 && xform->eM12 == 0 && xform->eM21 == 0 && xform->eM22 == 1 &&
                                   xform->eDx == 0 && xform->eDy == 0);
  if (!data || !identity || count < sizeof(RGNDATAHEADER) || data->rdh.dwSize != sizeof(RGNDATAHEADER) ||
      data->rdh.iType != RDH_RECTANGLES || (count - sizeof(RGNDATAHEADER)) / sizeof(RECT) < data->rdh.nCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  try {
    const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
    auto region = std::make_unique<RegionObject>();
    region->region = Region::FromRects(std::vector<RECT>(rects, rects + data->rdh.nCount));
    HRGN handle = static_cast<HRGN>(AddObject(GdiKind::Region, std::move(region)));
    if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return handle;
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}
