// Window properties (SetPropW, GetPropW, RemovePropW) and the owner of a
// top-level window. A property whose data is a global memory block reaches
// the screen backend with its bytes, so that one that shows windows on
// another system (the X11 one) can give them to that system's own window
// properties.
#include "platform/kernel/kernel32.h"
#include "platform/screen/screen.h"
#include "platform/user/user_state.h"

namespace user {
namespace {

// The bytes of a global memory block, or false when `data` is none. A
// property's data may be any value, so asking is no failure of the caller's:
// the thread's last error stays as it was.
bool BlockBytes(HANDLE data, std::string& bytes) {
  DWORD error = GetLastError();
  SIZE_T size = GlobalSize(data);
  void* memory = size ? GlobalLock(data) : nullptr;
  if (memory) {
    bytes.assign(static_cast<const char*>(memory), size_t(size));
    GlobalUnlock(data);
  }
  SetLastError(error);
  return memory != nullptr;
}

}  // namespace

LONG_PTR SetOwner(HWND hwnd, HWND owner) {
  HWND previous;
  {
    auto lock = Lock();
    WindowRecord* record = CheckWindow(hwnd);
    if (!record) return 0;
    if (owner && !FindWindowRecord(owner)) owner = nullptr;
    previous = record->owner;
    record->owner = owner;
  }
  if (previous != owner) screen::CurrentScreen().WindowOwnerChanged(hwnd, owner);
  return reinterpret_cast<LONG_PTR>(previous);
}

}  // namespace user

using namespace user;

extern "C" BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::wstring key = name;
  {
    auto lock = Lock();
    WindowRecord* record = CheckWindow(hwnd);
    if (!record) return FALSE;
    record->properties[key] = data;
  }
  std::string bytes;
  if (BlockBytes(data, bytes)) screen::CurrentScreen().WindowPropertyChanged(hwnd, ToUtf8(key), &bytes);
  return TRUE;
}

extern "C" HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
  if (!name) return nullptr;
  auto lock = Lock();
  WindowRecord* record = CheckWindow(hwnd);
  if (!record) return nullptr;
  auto found = record->properties.find(name);
  return found == record->properties.end() ? nullptr : found->second;
}

extern "C" HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
  if (!name) return nullptr;
  HANDLE data;
  {
    auto lock = Lock();
    WindowRecord* record = CheckWindow(hwnd);
    if (!record) return nullptr;
    auto found = record->properties.find(name);
    if (found == record->properties.end()) return nullptr;
    data = found->second;
    record->properties.erase(found);
  }
  screen::CurrentScreen().WindowPropertyChanged(hwnd, ToUtf8(name), nullptr);
  return data;
}
