// The GDI object table (handles packed as platform/handles/handle_slots.h
// describes, tag 'G'): a stale, foreign or wrong-kind handle is recognised
// at lookup and never followed. Every object kind derives its record from
// GdiObjectBody.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/gdi/gdi_lock.h"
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
// The lookups below return records that only stay valid while the lock is
// held, so they are called with it held and take no lock themselves: a
// drawing call makes dozens of them.
GdiObjectBody* FindObject(HGDIOBJ handle, GdiKind kind);
// The object's record whatever its kind, or null.
GdiObjectBody* FindAnyObject(HGDIOBJ handle);
bool FindKind(HGDIOBJ handle, GdiKind* kind);
// The kind a handle carries; only meaningful once the handle was found.
GdiKind KindOf(HGDIOBJ handle);
bool IsStockObject(HGDIOBJ handle);
// Frees a live, non-stock object. Returns false for anything else.
bool RemoveObject(HGDIOBJ handle);
// Live objects that the program created (stock objects excluded).
DWORD LiveObjectCount();

template <class Body>
Body* Find(HGDIOBJ handle) {
  return static_cast<Body*>(FindObject(handle, Body::kKind));
}

}  // namespace gdi
