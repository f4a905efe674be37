// Window classes and cursors.
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/kernel/kernel32.h"
#include "platform/user/user32.h"

namespace {

struct ClassTable {
  std::mutex mutex;
  std::unordered_map<std::u16string, WNDCLASSEXW> classes;
  ATOM next_atom = 0xC000;
};

ClassTable& Classes() {
  static ClassTable table;
  return table;
}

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

}  // namespace

extern "C" ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
  if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW) || !windowClass->lpszClassName ||
      !windowClass->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  auto [it, added] = table.classes.emplace(ClassKey(windowClass->lpszClassName), *windowClass);
  if (!added) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  it->second.lpszClassName = nullptr;  // the caller's string is not kept
  return table.next_atom++;
}

extern "C" HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR cursorName) {
  // Only the system cursors exist; the arrow is the one the program uses.
  if (instance || cursorName != IDC_ARROW) return nullptr;
  static int arrow;
  return reinterpret_cast<HCURSOR>(&arrow);
}
