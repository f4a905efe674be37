// Key symbols to names and back. Neither direction takes the display lock:
// the name table is read-only once built, and each thread has its own
// result buffer.
#include <iterator>
#include <map>
#include <string>

#include "X11/keysym.h"
#include "X11/Xlib.h"

namespace {

struct NamedKeysym {
  KeySym keysym;
  const char* name;
};

constexpr NamedKeysym kNamedKeysyms[] = {
    {XK_BackSpace, "BackSpace"}, {XK_Tab, "Tab"},   {XK_Return, "Return"},       {XK_Escape, "Escape"},
    {XK_Home, "Home"},           {XK_Left, "Left"}, {XK_Up, "Up"},               {XK_Right, "Right"},
    {XK_Down, "Down"},           {XK_Page_Up, "Page_Up"}, {XK_Page_Down, "Page_Down"}, {XK_End, "End"},
    {XK_Insert, "Insert"},       {XK_Delete, "Delete"},
};
static_assert(std::size(kNamedKeysyms) == 14);

// The fourteen names above and "space"; the function keys are not in it.
const std::map<std::string, KeySym>& NameTable() {
  static const std::map<std::string, KeySym> table = [] {
    std::map<std::string, KeySym> names;
    for (const NamedKeysym& entry : kNamedKeysyms) names.emplace(entry.name, entry.keysym);
    names.emplace("space", XK_space);
    return names;
  }();
  return table;
}

}  // namespace

extern "C" KeySym XStringToKeysym(const char* string) {
  if (!string || string[0] == '\0') return NoSymbol;
  if (string[1] == '\0') return KeySym(static_cast<unsigned char>(string[0]));
  const auto& table = NameTable();
  auto found = table.find(string);
  return found == table.end() ? NoSymbol : found->second;
}

extern "C" char* XKeysymToString(KeySym keysym) {
  thread_local std::string result;
  if (keysym >= 0x20 && keysym <= 0x7E) {
    result.assign(1, char(keysym));
  } else if (keysym >= XK_F1 && keysym <= XK_F35) {
    result = std::to_string(keysym - 0xFFBD).insert(0, 1, 'F');
  } else {
    const NamedKeysym* named = nullptr;
    for (const NamedKeysym& entry : kNamedKeysyms)
      if (entry.keysym == keysym) named = &entry;
    if (!named) return nullptr;
    result = named->name;
  }
  return result.data();
}
