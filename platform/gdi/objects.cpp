#include "platform/gdi/objects.h"

#include <cassert>

#include "platform/handles/handle_slots.h"

namespace gdi {
namespace {

using Slots = handles::HandleSlots<std::unique_ptr<GdiObjectBody>>;

struct ObjectTable {
  Slots slots{'G'};
  DWORD live = 0;
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

uint64_t Value(HGDIOBJ handle) { return reinterpret_cast<uintptr_t>(handle); }

}  // namespace

HGDIOBJ AddObject(GdiKind kind, std::unique_ptr<GdiObjectBody> body, bool stock) {
  std::lock_guard lock(GdiMutex());
  ObjectTable& table = Table();
  body->stock = stock;
  uint64_t handle = table.slots.Add(uint8_t(kind), std::move(body));
  if (handle && !stock) ++table.live;
  return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(handle));
}

GdiObjectBody* FindAnyObject(HGDIOBJ handle) {
  assert(GdiLock::HeldByThisThread());
  auto* body = Table().slots.Find(Value(handle));
  return body ? body->get() : nullptr;
}

// A live handle's kind bits are its object's kind.
GdiObjectBody* FindObject(HGDIOBJ handle, GdiKind kind) {
  if (Slots::KindOf(Value(handle)) != uint8_t(kind)) return nullptr;
  return FindAnyObject(handle);
}

GdiKind KindOf(HGDIOBJ handle) { return GdiKind(Slots::KindOf(Value(handle))); }

bool FindKind(HGDIOBJ handle, GdiKind* kind) {
  if (!FindAnyObject(handle)) return false;
  *kind = GdiKind(Slots::KindOf(Value(handle)));
  return true;
}

bool IsStockObject(HGDIOBJ handle) {
  GdiObjectBody* body = FindAnyObject(handle);
  return body && body->stock;
}

bool RemoveObject(HGDIOBJ handle) {
  std::unique_ptr<GdiObjectBody> doomed;
  {
    std::lock_guard lock(GdiMutex());
    GdiObjectBody* body = FindAnyObject(handle);
    if (!body || body->stock) return false;
    doomed = Table().slots.Remove(Value(handle));
    --Table().live;
  }
  return true;
}

DWORD LiveObjectCount() {
  std::lock_guard lock(GdiMutex());
  return Table().live;
}

}  // namespace gdi
