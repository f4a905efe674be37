// Quarks: numbers for strings, from 1 up, kept for the whole process. A
// unique quark has no string.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "X11/Xresource.h"

namespace {

struct QuarkTable {
  std::mutex lock;
  std::map<std::string, XrmQuark> byString;
  // Entry q - 1 is quark q's string; null for a unique quark.
  std::vector<const std::string*> strings;
};

QuarkTable& Quarks() {
  static QuarkTable table;
  return table;
}

}  // namespace

extern "C" void XrmInitialize(void) {}

extern "C" XrmQuark XrmStringToQuark(const char* string) {
  if (!string) return NULLQUARK;
  QuarkTable& table = Quarks();
  std::lock_guard<std::mutex> guard(table.lock);
  auto [it, added] = table.byString.try_emplace(string, XrmQuark(table.strings.size() + 1));
  if (added) table.strings.push_back(&it->first);
  return it->second;
}

extern "C" XrmQuark XrmPermStringToQuark(const char* string) { return XrmStringToQuark(string); }

// The string stays where it is for the life of the process.
extern "C" XrmString XrmQuarkToString(XrmQuark quark) {
  QuarkTable& table = Quarks();
  std::lock_guard<std::mutex> guard(table.lock);
  if (quark < 1 || size_t(quark) > table.strings.size() || !table.strings[size_t(quark) - 1]) return nullptr;
  return const_cast<char*>(table.strings[size_t(quark) - 1]->c_str());
}

extern "C" XrmQuark XrmUniqueQuark(void) {
  QuarkTable& table = Quarks();
  std::lock_guard<std::mutex> guard(table.lock);
  table.strings.push_back(nullptr);
  return XrmQuark(table.strings.size());
}
