// Atoms: process-wide numbers for names, from 100 upward in the order names
// are first interned, and the close protocol a window registers.
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "display/display.h"

namespace xdisplay {
namespace {

struct AtomTables {
  std::map<std::string, Atom> atoms;  // AtomTable
  std::map<Atom, std::string> names;  // AtomNameTable, always its inverse
  Atom next_atom = 100;
};

// Lives for the process; XCloseDisplay leaves it alone.
AtomTables& Atoms() {
  static AtomTables tables;
  return tables;
}

}  // namespace
}  // namespace xdisplay

using namespace xdisplay;

// A null name may only be looked up (it stands for the empty name); it can
// never be given an atom, so asking to create one gets None.
extern "C" Atom XInternAtom(Display*, const char* name, Bool only_if_exists) {
  DisplayLockGuard lock;
  if (!name && !only_if_exists) return None;
  std::string key = name ? name : "";
  AtomTables& tables = Atoms();
  if (auto found = tables.atoms.find(key); found != tables.atoms.end()) return found->second;
  if (only_if_exists) return None;
  Atom atom = tables.next_atom++;
  tables.atoms.emplace(key, atom);
  tables.names.emplace(atom, std::move(key));
  return atom;
}

extern "C" char* XGetAtomName(Display*, Atom atom) {
  DisplayLockGuard lock;
  AtomTables& tables = Atoms();
  auto found = tables.names.find(atom);
  if (found == tables.names.end()) return nullptr;
  const std::string& name = found->second;
  char* copy = static_cast<char*>(std::malloc(name.size() + 1));
  if (copy) std::memcpy(copy, name.c_str(), name.size() + 1);
  return copy;
}

extern "C" Status XSetWMProtocols(Display*, Window window, Atom* protocols, int count) {
  DisplayLockGuard lock;
  DrawableRecord* record = LookupDrawable(window);
  // Only the first atom is remembered: it is the one a close request carries.
  if (record && protocols && count > 0) record->wm_protocol = protocols[0];
  return 1;
}
