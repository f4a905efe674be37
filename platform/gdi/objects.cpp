#include "platform/gdi/objects.h"

#include <vector>

namespace gdi {
namespace {

// Handle layout: bits 0-3 kind, bits 4-31 slot, bits 32-55 generation,
// bits 56-63 the tag 'G'. Slot 0 is never used, so no live handle is null;
// the tag keeps window and KERNEL32 handles, which pack slots too, from
// ever reading as GDI objects.
constexpr unsigned kKindBits = 4;
constexpr uint64_t kSlotMask = (1ull << 28) - 1;
constexpr uint32_t kGenerationMask = (1u << 24) - 1;
constexpr uint64_t kTag = uint64_t{'G'} << 56;

struct Slot {
  std::unique_ptr<GdiObjectBody> body;
  uint32_t generation = 1;
  GdiKind kind = GdiKind::Bitmap;
  bool stock = false;
};

struct ObjectTable {
  std::vector<Slot> slots = std::vector<Slot>(1);
  std::vector<uint32_t> free_slots;
  DWORD live = 0;
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

HGDIOBJ MakeHandle(uint32_t slot, uint32_t generation, GdiKind kind) {
  uint64_t value = kTag | (uint64_t{generation} << 32) | (uint64_t{slot} << kKindBits) | uint64_t(kind);
  return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(value));
}

Slot* Resolve(HGDIOBJ handle) {
  uint64_t value = reinterpret_cast<uintptr_t>(handle);
  uint64_t slot = (value >> kKindBits) & kSlotMask;
  auto& slots = Table().slots;
  if ((value & (uint64_t{0xFF} << 56)) != kTag || slot == 0 || slot >= slots.size()) return nullptr;
  Slot& entry = slots[slot];
  if (!entry.body || entry.generation != (uint32_t(value >> 32) & kGenerationMask) ||
      uint8_t(entry.kind) != (value & ((1u << kKindBits) - 1)))
    return nullptr;
  return &entry;
}

}  // namespace

HGDIOBJ AddObject(GdiKind kind, std::unique_ptr<GdiObjectBody> body, bool stock) {
  std::lock_guard lock(GdiMutex());
  ObjectTable& table = Table();
  uint32_t slot;
  if (!table.free_slots.empty()) {
    slot = table.free_slots.back();
    table.free_slots.pop_back();
  } else {
    if (table.slots.size() > kSlotMask) return nullptr;
    slot = uint32_t(table.slots.size());
    table.slots.emplace_back();
  }
  Slot& entry = table.slots[slot];
  entry.body = std::move(body);
  entry.kind = kind;
  entry.stock = stock;
  if (!stock) ++table.live;
  return MakeHandle(slot, entry.generation, kind);
}

GdiObjectBody* FindObject(HGDIOBJ handle, GdiKind kind) {
  std::lock_guard lock(GdiMutex());
  Slot* entry = Resolve(handle);
  return entry && entry->kind == kind ? entry->body.get() : nullptr;
}

GdiObjectBody* FindAnyObject(HGDIOBJ handle) {
  std::lock_guard lock(GdiMutex());
  Slot* entry = Resolve(handle);
  return entry ? entry->body.get() : nullptr;
}

bool FindKind(HGDIOBJ handle, GdiKind* kind) {
  std::lock_guard lock(GdiMutex());
  Slot* entry = Resolve(handle);
  if (!entry) return false;
  *kind = entry->kind;
  return true;
}

bool IsStockObject(HGDIOBJ handle) {
  std::lock_guard lock(GdiMutex());
  Slot* entry = Resolve(handle);
  return entry && entry->stock;
}

bool RemoveObject(HGDIOBJ handle) {
  std::unique_ptr<GdiObjectBody> doomed;
  {
    std::lock_guard lock(GdiMutex());
    Slot* entry = Resolve(handle);
    if (!entry || entry->stock) return false;
    doomed = std::move(entry->body);
    entry->generation = (entry->generation + 1) & kGenerationMask;
    ObjectTable& table = Table();
    table.free_slots.push_back(uint32_t(entry - table.slots.data()));
    --table.live;
  }
  return true;
}

DWORD LiveObjectCount() {
  std::lock_guard lock(GdiMutex());
  return Table().live;
}

}  // namespace gdi
