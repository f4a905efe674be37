// A table of objects named by packed handles, shared by the services that
// hand out handles of their own (GDI objects, KERNEL32 objects).
//
// Handle layout: bits 0-3 kind, bits 4-31 slot, bits 32-55 the slot's
// generation, bits 56-63 the service's tag. Slot 0 is never used, so no
// handle is null; the generation changes when a slot is freed, so a stale
// handle never names the slot's next object; the tag keeps one service's
// handles from ever resolving in another's table. Each slot keeps the one
// handle that names it now, so a lookup is a single comparison. The caller
// holds its own lock around every call.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace handles {

// Object is a nullable owner (std::unique_ptr, std::shared_ptr).
template <class Object>
class HandleSlots {
 public:
  explicit HandleSlots(char tag) : tag_(uint64_t(uint8_t(tag)) << 56) {}

  // The new handle, or 0 when every slot is taken.
  uint64_t Add(uint8_t kind, Object object) {
    uint32_t slot;
    if (!free_slots_.empty()) {
      slot = free_slots_.back();
      free_slots_.pop_back();
    } else {
      if (slots_.size() > kSlotMask) return 0;
      slot = uint32_t(slots_.size());
      slots_.emplace_back();
    }
    Slot& entry = slots_[slot];
    entry.object = std::move(object);
    entry.handle = tag_ | (uint64_t{entry.generation} << 32) | (uint64_t{slot} << kKindBits) | kind;
    return entry.handle;
  }

  // The object a live handle of this table names, or null.
  Object* Find(uint64_t handle) {
    Slot* entry = Resolve(handle);
    return entry ? &entry->object : nullptr;
  }
  // The kind packed in a handle; only meaningful once Find succeeded.
  static uint8_t KindOf(uint64_t handle) { return uint8_t(handle & kKindMask); }

  // Takes the object out and frees the slot; a null object when the handle
  // names nothing.
  Object Remove(uint64_t handle) {
    Slot* entry = Resolve(handle);
    if (!entry) return Object();
    Object object = std::move(entry->object);
    entry->object = Object();
    entry->handle = kNoHandle;
    entry->generation = (entry->generation + 1) & kGenerationMask;
    free_slots_.push_back(uint32_t(entry - slots_.data()));
    return object;
  }

 private:
  static constexpr unsigned kKindBits = 4;
  static constexpr uint64_t kKindMask = (1u << kKindBits) - 1;
  static constexpr uint64_t kSlotMask = (1ull << 28) - 1;
  static constexpr uint32_t kGenerationMask = (1u << 24) - 1;

  // Slot 0 and free slots; never a handle, since every handle has its tag.
  static constexpr uint64_t kNoHandle = 0;

  struct Slot {
    Object object;
    uint64_t handle = kNoHandle;
    uint32_t generation = 1;
  };

  Slot* Resolve(uint64_t handle) {
    uint64_t slot = (handle >> kKindBits) & kSlotMask;
    if (slot >= slots_.size() || handle == kNoHandle) return nullptr;
    Slot& entry = slots_[slot];
    return entry.handle == handle ? &entry : nullptr;
  }

  uint64_t tag_;
  std::vector<Slot> slots_ = std::vector<Slot>(1);
  std::vector<uint32_t> free_slots_;
};

}  // namespace handles
