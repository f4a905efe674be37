// Window classes.
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/kernel/kernel32.h"
#include "platform/user/user_state.h"

namespace {

struct ClassEntry {
  WNDCLASSEXW window_class;
  ATOM atom;
};

using ClassMap = std::unordered_map<std::u16string, ClassEntry>;

struct ClassTable {
  std::mutex mutex;
  ClassMap classes;
  ATOM next_atom = 0xC000;
};

ClassTable& Classes() {
  static ClassTable table;
  return table;
}

// A class may be named by its atom (MAKEINTATOM: a value below 0x10000).
bool IsAtom(LPCWSTR name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

std::u16string ClassKey(LPCWSTR name) {
  std::u16string key;
  for (; *name; ++name) {
    char16_t c = char16_t(*name);
    // Class names compare without regard to case.
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    key.push_back(c);
  }
  return key;
}

ClassMap::iterator Lookup(ClassTable& table, LPCWSTR name) {
  if (!IsAtom(name)) return table.classes.find(ClassKey(name));
  ATOM atom = ATOM(reinterpret_cast<uintptr_t>(name));
  for (auto it = table.classes.begin(); it != table.classes.end(); ++it)
    if (it->second.atom == atom) return it;
  return table.classes.end();
}

}  // namespace

namespace user {

bool FindClass(LPCWSTR name, WNDCLASSEXW* out) {
  if (!name) return false;
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  auto it = Lookup(table, name);
  if (it == table.classes.end()) return false;
  *out = it->second.window_class;
  return true;
}

void ResetClasses() {
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  table.classes.clear();
}

}  // namespace user

extern "C" ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
  if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW) || !windowClass->lpszClassName ||
      IsAtom(windowClass->lpszClassName) || !windowClass->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  auto [it, added] = table.classes.emplace(ClassKey(windowClass->lpszClassName), ClassEntry{*windowClass, 0});
  if (!added) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  it->second.window_class.lpszClassName = nullptr;  // the caller's string is not kept
  it->second.window_class.lpszMenuName = nullptr;
  it->second.atom = table.next_atom++;
  return it->second.atom;
}

extern "C" BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  if (!className) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
  }
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  auto it = Lookup(table, className);
  if (it == table.classes.end()) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
  }
  table.classes.erase(it);
  return TRUE;
}
