#include "platform/kernel/handle_table.h"

#include <mutex>

#include "platform/handles/handle_slots.h"
#include "platform/kernel/kernel32.h"

namespace kernel {
namespace {

struct HandleTable {
  std::mutex mutex;
  // No handle equals GetCurrentProcess's -1: its tag byte would be 0xFF.
  handles::HandleSlots<std::shared_ptr<KernelObject>> slots{'K'};
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

uint64_t Value(HANDLE handle) { return reinterpret_cast<uintptr_t>(handle); }

}  // namespace

HANDLE AddHandle(KernelKind kind, std::shared_ptr<KernelObject> object) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(table.slots.Add(uint8_t(kind), std::move(object))));
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle, KernelKind kind) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  if (table.slots.KindOf(Value(handle)) != uint8_t(kind)) return nullptr;
  std::shared_ptr<KernelObject>* object = table.slots.Find(Value(handle));
  return object ? *object : nullptr;
}

std::shared_ptr<KernelObject> RemoveHandle(HANDLE handle) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  return table.slots.Remove(Value(handle));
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
