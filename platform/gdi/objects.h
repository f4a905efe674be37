// The GDI object table (handles packed as platform/handles/handle_slots.h
// describes, tag 'G'): a stale, foreign or wrong-kind handle is recognised
// at lookup and never followed. Every object kind derives its record from
// GdiObjectBody.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/gdi/gdi_lock.h"
#include "platform/handles/handle_slots.h"
#include "platform/win32_types.h"

namespace gdi {

enum class GdiKind : uint8_t {
  Bitmap = 1,
  Pen,
  Brush,
  Font,
  Region,
  DeviceContext,
  Palette,
};

struct GdiObjectBody {
  virtual ~GdiObjectBody() = default;
  // How many device contexts hold this object selected; a selected object
  // cannot be deleted.
  int selection_count = 0;
  // Stock objects are never deleted.
  bool stock = false;
};

HGDIOBJ AddObject(GdiKind kind, std::unique_ptr<GdiObjectBody> body, bool stock = false);
// Frees a live, non-stock object. Returns false for anything else.
bool RemoveObject(HGDIOBJ handle);
// Live objects that the program created (stock objects excluded).
DWORD LiveObjectCount();

using ObjectSlots = handles::HandleSlots<std::unique_ptr<GdiObjectBody>>;
inline ObjectSlots& ObjectTable() {
  static ObjectSlots slots{'G'};
  return slots;
}
inline uint64_t HandleValue(HGDIOBJ handle) { return reinterpret_cast<uintptr_t>(handle); }

// The lookups below return records that only stay valid while the lock is
// held, so they are called with it held and take no lock themselves. A
// drawing call makes dozens of them, which is why they are inline.

// The object's record whatever its kind, or null.
inline GdiObjectBody* FindAnyObject(HGDIOBJ handle) {
  assert(GdiLock::HeldByThisThread());
  std::unique_ptr<GdiObjectBody>* body = ObjectTable().Find(HandleValue(handle));
  return body ? body->get() : nullptr;
}
// The kind a handle carries; only meaningful once the handle was found.
inline GdiKind KindOf(HGDIOBJ handle) { return GdiKind(ObjectSlots::KindOf(HandleValue(handle))); }
// A live handle's kind bits are its object's kind.
inline GdiObjectBody* FindObject(HGDIOBJ handle, GdiKind kind) {
  return KindOf(handle) == kind ? FindAnyObject(handle) : nullptr;
}
inline bool FindKind(HGDIOBJ handle, GdiKind* kind) {
  if (!FindAnyObject(handle)) return false;
  *kind = KindOf(handle);
  return true;
}
inline bool IsStockObject(HGDIOBJ handle) {
  GdiObjectBody* body = FindAnyObject(handle);
  return body && body->stock;
}

template <class Body>
Body* Find(HGDIOBJ handle) {
  return static_cast<Body*>(FindObject(handle, Body::kKind));
}

}  // namespace gdi
