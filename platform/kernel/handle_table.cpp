#include "platform/kernel/handle_table.h"

#include <mutex>
#include <vector>

#include "platform/kernel/kernel32.h"

namespace kernel {
namespace {

// Handle layout: bits 0-3 kind, bits 4-31 slot, bits 32-55 generation,
// bits 56-63 the tag 'K'. Slot 0 is never used, so no handle is null; the
// tag keeps GDI and window handles, which pack slots too, from ever reading
// as KERNEL32 objects, and no handle equals GetCurrentProcess's -1.
constexpr unsigned kKindBits = 4;
constexpr uint64_t kKindMask = (1u << kKindBits) - 1;
constexpr uint64_t kSlotMask = (1ull << 28) - 1;
constexpr uint32_t kGenerationMask = (1u << 24) - 1;
constexpr uint64_t kTag = uint64_t{'K'} << 56;
constexpr uint64_t kTagMask = uint64_t{0xFF} << 56;

struct Slot {
  std::shared_ptr<KernelObject> object;
  uint32_t generation = 1;
  KernelKind kind = KernelKind::Process;
};

struct HandleTable {
  std::mutex mutex;
  std::vector<Slot> slots = std::vector<Slot>(1);
  std::vector<uint32_t> free_slots;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

Slot* Resolve(HandleTable& table, HANDLE handle) {
  uint64_t value = reinterpret_cast<uintptr_t>(handle);
  uint64_t slot = (value >> kKindBits) & kSlotMask;
  if ((value & kTagMask) != kTag || slot == 0 || slot >= table.slots.size()) return nullptr;
  Slot& entry = table.slots[slot];
  if (!entry.object || entry.generation != (uint32_t(value >> 32) & kGenerationMask) ||
      uint64_t(entry.kind) != (value & kKindMask))
    return nullptr;
  return &entry;
}

}  // namespace

HANDLE AddHandle(KernelKind kind, std::shared_ptr<KernelObject> object) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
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
  entry.object = std::move(object);
  entry.kind = kind;
  uint64_t value = kTag | (uint64_t{entry.generation} << 32) | (uint64_t{slot} << kKindBits) | uint64_t(kind);
  return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value));
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle, KernelKind kind) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  Slot* entry = Resolve(table, handle);
  return entry && entry->kind == kind ? entry->object : nullptr;
}

std::shared_ptr<KernelObject> RemoveHandle(HANDLE handle) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  Slot* entry = Resolve(table, handle);
  if (!entry) return nullptr;
  std::shared_ptr<KernelObject> object = std::move(entry->object);
  entry->generation = (entry->generation + 1) & kGenerationMask;
  table.free_slots.push_back(uint32_t(entry - table.slots.data()));
  return object;
}

}  // namespace kernel

extern "C" BOOL CloseHandle(HANDLE object) {
  if (object == GetCurrentProcess()) return TRUE;
  // The object's own destructor does the work of closing once the last call
  // that still uses it has finished.
  if (!kernel::RemoveHandle(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
