// The KERNEL32 handle table. A handle packs a slot, a generation and a kind,
// so a closed, foreign or wrong-kind handle is recognised at lookup and never
// followed. Objects are shared: a call that found one keeps it alive even if
// another thread closes the handle meanwhile.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win32_types.h"

namespace kernel {

enum class KernelKind : uint8_t {
  Process = 1,
  GlobalMemory = 2,
};

struct KernelObject {
  virtual ~KernelObject() = default;
};

HANDLE AddHandle(KernelKind kind, std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> FindHandle(HANDLE handle, KernelKind kind);
// Takes the object out of the table; null when the handle names nothing.
std::shared_ptr<KernelObject> RemoveHandle(HANDLE handle);

template <class Object>
std::shared_ptr<Object> Find(HANDLE handle) {
  return std::static_pointer_cast<Object>(FindHandle(handle, Object::kKind));
}

}  // namespace kernel
