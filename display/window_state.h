// What an X window holds beyond its backing store: its place in the window
// tree, the attributes XCreateWindow and XChangeWindowAttributes set, and the
// properties the program stored on it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "X11/X.h"

namespace xdisplay {

// A property's value as XChangeProperty stored it: `format` 8, 16 or 32 bits
// per item, the items packed in native order (32-bit items as uint32_t).
struct WindowProperty {
  Atom type = None;
  int format = 8;
  std::vector<unsigned char> data;

  size_t ItemCount() const { return data.size() / size_t(format / 8); }
};

struct WindowState {
  // 1 (the root) for a top-level window; a window XID for a child, which has
  // no Win32 window of its own and is shown inside its top-level one.
  Window parent = 0;
  std::vector<Window> children;  // stacking order, bottom first
  // A child's border corner in its parent. A top-level window's outer frame
  // on the screen, as last reported to the program.
  int32_t x = 0, y = 0;
  uint32_t border_width = 0;
  uint32_t border_pixel = 0;
  bool destroyed = false;  // for children; a top-level window loses its handle instead
  bool override_redirect = false;
  bool save_under = false;
  int32_t bit_gravity = ForgetGravity;
  // 0 for XCreateSimpleWindow's windows, as XGetWindowAttributes has
  // always answered; XCreateWindow and XChangeWindowAttributes store what
  // the program asks for.
  int32_t win_gravity = 0;
  int32_t backing_store = NotUseful;
  int32_t do_not_propagate_mask = 0;
  Colormap colormap = 1;
  Cursor cursor = None;
  // Keyed by the atom's name, so that a predefined atom and the interned
  // atom of the same name find one property.
  std::map<std::string, WindowProperty> properties;
};

}  // namespace xdisplay
