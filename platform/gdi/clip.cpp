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
    dc->clip = dc->confined ? std::make_unique<Region>(*dc->confined) : nullptr;
    dc->clip_selected = false;
    return SIMPLEREGION;
  }
  RegionObject* source = Find<RegionObject>(region);
  if (!source) {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERROR;
  }
  const Region& chosen = source->Settled();
  dc->clip = std::make_unique<Region>(dc->confined ? CombineRegions(chosen, *dc->confined, RGN_AND) : chosen);
  dc->clip_selected = true;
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
  if (!dc->clip || !dc->clip_selected) return 0;
  target->pending.clear();
  target->region = *dc->clip;
  return 1;
}

namespace gdi {

void ConfineDc(HDC hdc, const Region& region) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return;
  dc->confined = std::make_unique<Region>(region);
  dc->clip = std::make_unique<Region>(dc->clip ? CombineRegions(*dc->clip, region, RGN_AND) : region);
}

}  // namespace gdi
