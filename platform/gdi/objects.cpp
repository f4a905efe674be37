/*
 * Adds records to the shared handle table and takes them out under the GDI lock, keeping the count
 * of the program's own objects in step; stock records enter uncounted, and removal refuses them.
 */
#include "platform/gdi/objects.h"

namespace gdi {
namespace {

// Objects the program created and has not deleted; stock objects are not
// counted.
DWORD& LiveCount() {
  static DWORD live = 0;
  return live;
}

}  // namespace

HGDIOBJ AddObject(GdiKind kind, std::unique_ptr<GdiObjectBody> body, bool stock) {
  std::lock_guard lock(GdiMutex());
  body->stock = stock;
  uint64_t handle = ObjectTable().Add(uint8_t(kind), std::move(body));
  if (handle && !stock) ++LiveCount();
  return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(handle));
}

bool RemoveObject(HGDIOBJ handle) {
  // Declared outside the locked scope so that the record is destroyed after this lock is released.
  std::unique_ptr<GdiObjectBody> doomed;
  {
    std::lock_guard lock(GdiMutex());
    GdiObjectBody* body = FindAnyObject(handle);
    if (!body || body->stock) return false;
    doomed = ObjectTable().Remove(HandleValue(handle));
    --LiveCount();
  }
  return true;
}

DWORD LiveObjectCount() {
  std::lock_guard lock(GdiMutex());
  return LiveCount();
}

}  // namespace gdi
