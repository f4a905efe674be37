// Clip regions of device contexts.
#include "platform/gdi/device_context.h"
#include "platform/gdi/region.h"

using namespace gdi;

extern "C" int SelectClipRgn(HDC hdc, HRGN region) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return ERROR;
  if (!region) {
    dc->clip.reset();
    return SIMPLEREGION;
  }
  RegionObject* source = Find<RegionObject>(region);
  if (!source) return ERROR;
  dc->clip = std::make_unique<Region>(source->region);
  return dc->clip->Complexity();
}
