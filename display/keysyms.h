// Keys of the display core: virtual keys to key symbols, and the store in
// which each key event's text and key symbol wait under its serial.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

#include "X11/Xlib.h"
#include "platform/win32.h"

namespace xdisplay {

// The key symbol of a key message, or nothing for a key outside the table.
// Reads the synchronous Shift and Caps Lock state.
std::optional<KeySym> TranslateVirtualKey(WPARAM virtual_key, LPARAM lParam);
// The same rule with the Shift, Caps Lock and extended-key flags given.
std::optional<KeySym> TranslateKey(WPARAM virtual_key, bool shift, bool caps_lock, bool extended);

// The key symbols a key (keycode = virtual-key code) carries, as a keyboard
// mapping lists them: index 0 without Shift, index 1 with it; NoSymbol for
// other indexes and for keys outside the table.
KeySym KeycodeKeysym(unsigned int keycode, int index);
// The first keycode whose mapping lists `keysym`, or 0.
KeyCode KeysymKeycode(KeySym keysym);

// Fills the key store for the key event just queued with `serial`: a press
// files its text (from the US layout, possibly empty) under the serial, and
// press and release alike file the key symbol's decimal digits under
// serial + 2^31.
void FileKeyEvent(uint32_t serial, UINT virtual_key, LPARAM lParam, KeySym keysym, bool press);

// The same for a key event that a program sent (XSendEvent): the key symbol
// and text come from its keycode and the Shift, Lock and Control bits of its
// state, not from the keyboard. Keycodes outside the table file nothing.
void FileSentKeyEvent(uint32_t serial, unsigned int keycode, unsigned int state, bool press);

// Process-wide map from a 32-bit key to bytes, written by the window
// procedure and read by the lookup calls, all under DisplayLock.
//
// Bounded for long sessions: it keeps the entries of the newest kKeptEvents
// key events, far more than any program holds on to, and drops older ones
// only when no event still queued has their serial, so every key event a
// program can still read from the queue keeps answering.
class KeyTextStore {
 public:
  static constexpr size_t kKeptEvents = 65536;

  void Put(uint32_t key, std::string value) { entries_[key] = std::move(value); }
  const std::string* Find(uint32_t key) const;
  size_t Size() const { return entries_.size(); }

  // Notes that the event with `serial` has been filed, then drops the
  // entries of the oldest events beyond the bound that `queue` no longer holds.
  void Filed(uint32_t serial, const std::deque<XEvent>* queue);

 private:
  std::unordered_map<uint32_t, std::string> entries_;
  std::deque<uint32_t> filed_;  // serials of the kept events, oldest first
};

KeyTextStore& KeyTexts();

// The key under which an event's key symbol is filed.
constexpr uint32_t KeysymKey(uint32_t serial) { return serial + 0x80000000u; }

}  // namespace xdisplay
