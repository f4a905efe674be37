// Global memory: GlobalAlloc blocks in the handle table. Every block is
// moveable in the sense that matters here: its bytes are reached through
// GlobalLock, which counts, and GlobalFree ends it whatever the count.
#include <vector>

#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel32.h"

namespace kernel {
namespace {

struct GlobalBlock final : KernelObject {
  static constexpr KernelKind kKind = KernelKind::GlobalMemory;
  explicit GlobalBlock(size_t size) : bytes(size ? size : 1, 0), size(size) {}
  std::vector<uint8_t> bytes;  // never empty, so a lock always has an address
  size_t size;
  int locks = 0;
};

std::shared_ptr<GlobalBlock> FindBlockOrFail(HGLOBAL memory) {
  auto block = Find<GlobalBlock>(memory);
  if (!block) SetLastError(ERROR_INVALID_HANDLE);
  return block;
}

}  // namespace
}  // namespace kernel

using namespace kernel;

// Blocks always start zeroed, so GMEM_ZEROINIT changes nothing.
extern "C" HGLOBAL GlobalAlloc(UINT, SIZE_T bytes) {
  constexpr SIZE_T kLargest = SIZE_T(1) << 31;
  if (bytes > kLargest) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return AddHandle(KernelKind::GlobalMemory, std::make_shared<GlobalBlock>(size_t(bytes)));
}

extern "C" LPVOID GlobalLock(HGLOBAL memory) {
  auto block = FindBlockOrFail(memory);
  if (!block) return nullptr;
  ++block->locks;
  return block->bytes.data();
}

// Nonzero while the block stays locked.
extern "C" BOOL GlobalUnlock(HGLOBAL memory) {
  auto block = FindBlockOrFail(memory);
  if (!block) return FALSE;
  if (block->locks > 0) --block->locks;
  SetLastError(0);
  return block->locks > 0;
}

extern "C" SIZE_T GlobalSize(HGLOBAL memory) {
  auto block = FindBlockOrFail(memory);
  return block ? block->size : 0;
}

// Null when freed; the handle itself when it names no block.
extern "C" HGLOBAL GlobalFree(HGLOBAL memory) {
  if (!FindBlockOrFail(memory)) return memory;
  RemoveHandle(memory);
  return nullptr;
}
