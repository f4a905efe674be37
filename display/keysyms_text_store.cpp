// The key store and the filing of one key event's text and key symbol.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "display/display.h"
#include "display/keysyms.h"

namespace xdisplay {
namespace {

// The queue is in serial order, oldest first (events are appended with new
// serials, and only XPeekEvent puts one back, at the front it came from), so
// the search ends at the first newer event: usually the very first one.
bool StillQueued(uint32_t serial, const std::deque<XEvent>* queue) {
  if (!queue) return false;
  for (const XEvent& event : *queue) {
    if (event.xany.serial == serial) return true;
    if (int32_t(event.xany.serial - serial) > 0) return false;
  }
  return false;
}

// The UTF-8 text the US layout gives for a press with the keyboard `state`;
// empty when there is none or any step fails.
std::string KeyTextFor(UINT virtual_key, LPARAM lParam, const BYTE* state) {
  constexpr int kUnits = 7;
  WCHAR units[kUnits] = {};
  UINT scan_code = (uint32_t(lParam) >> 16) & 0xFF;
  int count = ToUnicodeEx(virtual_key, scan_code, state, units, kUnits, 0, GetKeyboardLayout(0));
  if (count <= 0) return {};
  char bytes[32] = {};
  int length = WideCharToMultiByte(CP_UTF8, 0, units, std::min(count, kUnits), bytes, 31, nullptr, nullptr);
  if (length <= 0) return {};
  bytes[length] = '\0';
  return std::string(bytes);  // up to the first NUL, which a unit of 0 gives
}

// The same with the current keyboard state.
std::string KeyText(UINT virtual_key, LPARAM lParam) {
  BYTE state[256] = {};
  if (!GetKeyboardState(state)) return {};
  return KeyTextFor(virtual_key, lParam, state);
}

}  // namespace

const std::string* KeyTextStore::Find(uint32_t key) const {
  auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second;
}

void KeyTextStore::Filed(uint32_t serial, const std::deque<XEvent>* queue) {
  filed_.push_back(serial);
  while (filed_.size() > kKeptEvents && !StillQueued(filed_.front(), queue)) {
    entries_.erase(filed_.front());
    entries_.erase(KeysymKey(filed_.front()));
    filed_.pop_front();
  }
}

KeyTextStore& KeyTexts() {
  static KeyTextStore store;
  return store;
}

void FileKeyEvent(uint32_t serial, UINT virtual_key, LPARAM lParam, KeySym keysym, bool press) {
  KeyTextStore& store = KeyTexts();
  if (press) store.Put(serial, KeyText(virtual_key, lParam));
  store.Put(KeysymKey(serial), std::to_string(keysym));
  Display* display = CurrentDisplay();
  store.Filed(serial, display ? &display->event_queue : nullptr);
}

void FileSentKeyEvent(uint32_t serial, unsigned int keycode, unsigned int state, bool press) {
  std::optional<KeySym> keysym = TranslateKey(keycode, state & ShiftMask, state & LockMask, false);
  if (!keysym) return;
  KeyTextStore& store = KeyTexts();
  if (press) {
    BYTE keys[256] = {};
    if (state & ShiftMask) keys[VK_SHIFT] = 0x80;
    if (state & ControlMask) keys[VK_CONTROL] = 0x80;
    if (state & LockMask) keys[VK_CAPITAL] = 0x01;
    store.Put(serial, KeyTextFor(keycode, 0, keys));
  }
  store.Put(KeysymKey(serial), std::to_string(*keysym));
  Display* display = CurrentDisplay();
  store.Filed(serial, display ? &display->event_queue : nullptr);
}

}  // namespace xdisplay
