// Clip regions of device contexts: each DC holds a private copy.
#include "platform/gdi/device_context.h"
#include "platform/gdi/region.h"
#include "platform/kernel/kernel32.h"

using namespace gdi;

extern "C" int SelectClipRgn(HDC hdc, HRGN region) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return ERROR;
  if (!region) {
    dc->clip.reset();
    return SIMPLEREGION;
  }
  RegionObject* source = Find<RegionObject>(region);
  if (!source) {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERROR;
  }
  dc->clip = std::make_unique<Region>(source->Settled());
  return dc->clip->Complexity();
}

extern "C" int GetClipRgn(HDC hdc, HRGN region) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDc(hdc);
  RegionObject* target = Find<RegionObject>(region);
  if (!dc || !target) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  if (!dc->clip) return 0;
  target->pending.clear();
  target->region = *dc->clip;
  return 1;
}
