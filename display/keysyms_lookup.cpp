// XLookupString and XLookupKeysym: a key event's text and key symbol, read
// from the key store under the event's serial.
#include <cstdlib>
#include <cstring>

#include "X11/Xutil.h"
#include "display/display.h"
#include "display/keysyms.h"

namespace xdisplay {
namespace {

KeySym StoredKeysym(uint32_t serial) {
  const std::string* digits = KeyTexts().Find(KeysymKey(serial));
  return digits ? KeySym(std::strtoul(digits->c_str(), nullptr, 10)) : 0;
}

}  // namespace
}  // namespace xdisplay

using namespace xdisplay;

// A null event is bad input: no text and, when asked, the key symbol 0.
extern "C" int XLookupString(XKeyEvent* event, char* buffer, int bytes, KeySym* keysym, XComposeStatus*) {
  DisplayLockGuard lock;
  if (!event) {
    if (keysym) *keysym = 0;
    return 0;
  }
  if (keysym) *keysym = StoredKeysym(event->serial);
  const std::string* text = KeyTexts().Find(event->serial);
  if (!text || !buffer || bytes <= 0) return 0;
  size_t count = std::min(size_t(bytes), text->size());
  std::memcpy(buffer, text->data(), count);
  return int(count);
}

extern "C" KeySym XLookupKeysym(XKeyEvent* event, int) {
  DisplayLockGuard lock;
  return event ? StoredKeysym(event->serial) : 0;
}
