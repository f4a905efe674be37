// The atoms the protocol predefines, 1 to 68. XInternAtom numbers names
// from 100 and never hands these out; the property calls take either
// number for the same name.
#include <array>
#include <string_view>

#include "display/properties.h"

namespace xdisplay {
namespace {

// Atom numbers and names are translated both ways through one table, in which a name's index plus
// one is its atom, so the order of the entries matters. AtomName goes on to XGetAtomName for
// numbers outside the table, while PredefinedAtom looks no further than the table.
constexpr std::array<std::string_view, 68> kPredefined = {
    "PRIMARY",         "SECONDARY",          "ARC",              "ATOM",           "BITMAP",
    "CARDINAL",        "COLORMAP",           "CURSOR",           "CUT_BUFFER0",    "CUT_BUFFER1",
    "CUT_BUFFER2",     "CUT_BUFFER3",        "CUT_BUFFER4",      "CUT_BUFFER5",    "CUT_BUFFER6",
    "CUT_BUFFER7",     "DRAWABLE",           "FONT",             "INTEGER",        "PIXMAP",
    "POINT",           "RECTANGLE",          "RESOURCE_MANAGER", "RGB_COLOR_MAP",  "RGB_BEST_MAP",
    "RGB_BLUE_MAP",    "RGB_DEFAULT_MAP",    "RGB_GRAY_MAP",     "RGB_GREEN_MAP",  "RGB_RED_MAP",
    "STRING",          "VISUALID",           "WINDOW",           "WM_COMMAND",     "WM_HINTS",
    "WM_CLIENT_MACHINE", "WM_ICON_NAME",     "WM_ICON_SIZE",     "WM_NAME",        "WM_NORMAL_HINTS",
    "WM_SIZE_HINTS",   "WM_ZOOM_HINTS",      "MIN_SPACE",        "NORM_SPACE",     "MAX_SPACE",
    "END_SPACE",       "SUPERSCRIPT_X",      "SUPERSCRIPT_Y",    "SUBSCRIPT_X",    "SUBSCRIPT_Y",
    "UNDERLINE_POSITION", "UNDERLINE_THICKNESS", "STRIKEOUT_ASCENT", "STRIKEOUT_DESCENT", "ITALIC_ANGLE",
    "X_HEIGHT",        "QUAD_WIDTH",         "WEIGHT",           "POINT_SIZE",     "RESOLUTION",
    "COPYRIGHT",       "NOTICE",             "FONT_NAME",        "FAMILY_NAME",    "FULL_NAME",
    "CAP_HEIGHT",      "WM_CLASS",           "WM_TRANSIENT_FOR",
};
static_assert(kPredefined.size() == 68);
static_assert(kPredefined[31 - 1] == "STRING" && kPredefined[39 - 1] == "WM_NAME");
// The array's type fixes its size, so a missing name would leave the last entry empty; checking
// index 67 catches that.
static_assert(kPredefined[40 - 1] == "WM_NORMAL_HINTS" && kPredefined[68 - 1] == "WM_TRANSIENT_FOR");

}  // namespace

std::string AtomName(Atom atom) {
  // The lower bound keeps atom 0 from wrapping around in the subtraction; atom 39 reads index 38,
  // "WM_NAME".
  if (atom >= 1 && atom <= kPredefined.size()) return std::string(kPredefined[atom - 1]);
  char* name = XGetAtomName(CurrentDisplay(), atom);
  // Callers such as XChangeProperty take the empty name as a bad atom.
  if (!name) return {};
  // Copied first, because XFree ends the life of the returned string.
  std::string copy = name;
  XFree(name);
  return copy;
}

Atom PredefinedAtom(std::string_view name) {
  for (size_t i = 0; i < kPredefined.size(); ++i)
    if (kPredefined[i] == name) return Atom(i + 1);
  // None is 0 and table atoms start at 1, so QueuePropertyNotify can test the result as a
  // condition.
  return None;
}

}  // namespace xdisplay
