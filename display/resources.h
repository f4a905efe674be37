// The resource manager's database: entries of bindings and components with
// their values, as "name.class*resource: value" lines give them.
#pragma once

#include <string>
#include <vector>

#include "X11/Xresource.h"

namespace xdisplay {

struct ResourceComponent {
  bool loose = false;  // bound by '*' to what comes before, else by '.'
  std::string name;    // a name, a class or "?"
  bool operator==(const ResourceComponent&) const = default;
};

struct ResourceEntry {
  std::vector<ResourceComponent> components;
  std::string value;
};

// Reads a specifier such as "xterm*vt100.background"; false when it is
// empty or holds a character no component may hold.
bool ParseSpecifier(const std::string& text, std::vector<ResourceComponent>& components);

}  // namespace xdisplay

struct _XrmHashBucketRec {
  // In the order they were first stored; storing a specifier again replaces
  // its value in place.
  std::vector<xdisplay::ResourceEntry> entries;
};
