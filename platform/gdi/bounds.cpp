// SetBoundsRect and GetBoundsRect: the application's bounding box of what
// drawing on a device context has written, grown by every primitive while
// accumulation is on.
#include "platform/gdi/device_context.h"
#include "platform/kernel/kernel32.h"

namespace gdi {
namespace {

UINT BoundsState(const DeviceContext& dc) {
  return (dc.bounds_enabled ? DCB_ENABLE : DCB_DISABLE) | (dc.bounds.Empty() ? DCB_RESET : DCB_SET);
}

}  // namespace
}  // namespace gdi

using namespace gdi;

extern "C" UINT SetBoundsRect(HDC hdc, const RECT* rect, UINT flags) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc) return 0;
  UINT previous = BoundsState(*dc);
  if (flags & DCB_RESET) dc->bounds = DrawnBox{};
  if ((flags & DCB_ACCUMULATE) && rect) dc->bounds.Add(DrawnBox{rect->left, rect->top, rect->right, rect->bottom});
  if (flags & DCB_ENABLE) dc->bounds_enabled = true;
  if (flags & DCB_DISABLE) dc->bounds_enabled = false;
  return previous;
}

extern "C" UINT GetBoundsRect(HDC hdc, LPRECT rect, UINT flags) {
  std::lock_guard lock(GdiMutex());
  DeviceContext* dc = FindDcOrFail(hdc);
  if (!dc || !rect) {
    if (dc) SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  UINT state = BoundsState(*dc);
  const DrawnBox& box = dc->bounds;
  *rect = box.Empty() ? RECT{0, 0, 0, 0} : RECT{box.left, box.top, box.right, box.bottom};
  if (flags & DCB_RESET) dc->bounds = DrawnBox{};
  return state;
}
