// Window-manager hints: size hints, WM_HINTS, the class, the transient
// owner and the command, kept as the properties the ICCCM lays down.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "X11/Xatom.h"
#include "X11/Xutil.h"
#include "display/properties.h"

namespace xdisplay {
namespace {

constexpr size_t kSizeHintWords = 18;
constexpr size_t kOldSizeHintWords = 15;  // before base size and gravity
constexpr size_t kWMHintWords = 9;
constexpr size_t kOldWMHintWords = 8;  // before the window group

// A 32-bit property's words, or empty when it is missing or of another form.
std::vector<uint32_t> Words(Window window, Atom property, Atom type) {
  Atom actual = None;
  int format = 0;
  uint32_t items = 0, after = 0;
  unsigned char* value = nullptr;
  std::vector<uint32_t> words;
  if (XGetWindowProperty(CurrentDisplay(), window, property, 0, 64, False, type, &actual, &format, &items, &after,
                         &value) == Success &&
      value && format == 32 && items > 0) {
    words.resize(items);
    std::memcpy(words.data(), value, items * sizeof(uint32_t));
  }
  XFree(value);
  return words;
}

void StoreWords(Display* display, Window window, Atom property, Atom type, const uint32_t* words, size_t count) {
  XChangeProperty(display, window, property, type, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(words),
                  int(count));
}

void StoreString(Display* display, Window window, Atom property, const std::string& bytes) {
  XChangeProperty(display, window, property, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
}

template <typename T>
T* AllocZeroed() {
  return static_cast<T*>(std::calloc(1, sizeof(T)));
}

char* CopyString(const char* text, size_t length) {
  auto* copy = static_cast<char*>(std::malloc(length + 1));
  if (!copy) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = 0;
  return copy;
}

}  // namespace
}  // namespace xdisplay

using namespace xdisplay;

extern "C" XSizeHints* XAllocSizeHints(void) { return AllocZeroed<XSizeHints>(); }
extern "C" XWMHints* XAllocWMHints(void) { return AllocZeroed<XWMHints>(); }
extern "C" XClassHint* XAllocClassHint(void) { return AllocZeroed<XClassHint>(); }

extern "C" void XSetWMSizeHints(Display* display, Window window, XSizeHints* hints, Atom property) {
  if (!hints) return;
  const uint32_t words[kSizeHintWords] = {
      uint32_t(hints->flags),        uint32_t(hints->x),            uint32_t(hints->y),
      uint32_t(hints->width),        uint32_t(hints->height),       uint32_t(hints->min_width),
      uint32_t(hints->min_height),   uint32_t(hints->max_width),    uint32_t(hints->max_height),
      uint32_t(hints->width_inc),    uint32_t(hints->height_inc),   uint32_t(hints->min_aspect.x),
      uint32_t(hints->min_aspect.y), uint32_t(hints->max_aspect.x), uint32_t(hints->max_aspect.y),
      uint32_t(hints->base_width),   uint32_t(hints->base_height),  uint32_t(hints->win_gravity),
  };
  StoreWords(display, window, property, XA_WM_SIZE_HINTS, words, kSizeHintWords);
}

// `supplied` says which members the property could carry: all but the
// base size and gravity for one written before those existed.
extern "C" Status XGetWMSizeHints(Display*, Window window, XSizeHints* hints, int32_t* supplied, Atom property) {
  if (!hints) return 0;
  DisplayLockGuard lock;
  std::vector<uint32_t> words = Words(window, property, XA_WM_SIZE_HINTS);
  if (words.size() < kOldSizeHintWords) return 0;
  bool full = words.size() >= kSizeHintWords;
  words.resize(kSizeHintWords);
  int* members[] = {&hints->x,            &hints->y,            &hints->width,        &hints->height,
                    &hints->min_width,    &hints->min_height,   &hints->max_width,    &hints->max_height,
                    &hints->width_inc,    &hints->height_inc,   &hints->min_aspect.x, &hints->min_aspect.y,
                    &hints->max_aspect.x, &hints->max_aspect.y, &hints->base_width,   &hints->base_height,
                    &hints->win_gravity};
  for (size_t i = 0; i < std::size(members); ++i) *members[i] = int(words[i + 1]);
  int32_t known = USPosition | USSize | PAllHints | (full ? PBaseSize | PWinGravity : 0);
  hints->flags = int32_t(words[0]) & known;
  if (!full) hints->base_width = hints->base_height = hints->win_gravity = 0;
  if (supplied) *supplied = known;
  return 1;
}

extern "C" void XSetWMNormalHints(Display* display, Window window, XSizeHints* hints) {
  XSetWMSizeHints(display, window, hints, XA_WM_NORMAL_HINTS);
}

extern "C" Status XGetWMNormalHints(Display* display, Window window, XSizeHints* hints, int32_t* supplied) {
  return XGetWMSizeHints(display, window, hints, supplied, XA_WM_NORMAL_HINTS);
}

extern "C" int XSetNormalHints(Display* display, Window window, XSizeHints* hints) {
  XSetWMNormalHints(display, window, hints);
  return 1;
}

extern "C" Status XGetNormalHints(Display* display, Window window, XSizeHints* hints) {
  int32_t supplied = 0;
  return XGetWMNormalHints(display, window, hints, &supplied);
}

extern "C" int XSetWMHints(Display* display, Window window, XWMHints* wm_hints) {
  if (!wm_hints) return 1;
  const uint32_t words[kWMHintWords] = {
      uint32_t(wm_hints->flags),     uint32_t(wm_hints->input),  uint32_t(wm_hints->initial_state),
      wm_hints->icon_pixmap,         wm_hints->icon_window,      uint32_t(wm_hints->icon_x),
      uint32_t(wm_hints->icon_y),    wm_hints->icon_mask,        wm_hints->window_group,
  };
  StoreWords(display, window, XA_WM_HINTS, XA_WM_HINTS, words, kWMHintWords);
  return 1;
}

extern "C" XWMHints* XGetWMHints(Display*, Window window) {
  DisplayLockGuard lock;
  std::vector<uint32_t> words = Words(window, XA_WM_HINTS, XA_WM_HINTS);
  if (words.size() < kOldWMHintWords) return nullptr;
  bool full = words.size() >= kWMHintWords;
  words.resize(kWMHintWords);
  XWMHints* hints = XAllocWMHints();
  if (!hints) return nullptr;
  hints->flags = int32_t(words[0]) & (full ? ~0 : ~int32_t(WindowGroupHint));
  hints->input = Bool(words[1]);
  hints->initial_state = int(words[2]);
  hints->icon_pixmap = words[3];
  hints->icon_window = words[4];
  hints->icon_x = int(words[5]);
  hints->icon_y = int(words[6]);
  hints->icon_mask = words[7];
  hints->window_group = full ? words[8] : 0;
  return hints;
}

extern "C" int XSetClassHint(Display* display, Window window, XClassHint* class_hints) {
  if (!class_hints) return 1;
  std::string bytes = class_hints->res_name ? class_hints->res_name : "";
  bytes.push_back(0);
  bytes += class_hints->res_class ? class_hints->res_class : "";
  bytes.push_back(0);
  StoreString(display, window, XA_WM_CLASS, bytes);
  return 1;
}

extern "C" Status XGetClassHint(Display* display, Window window, XClassHint* class_hints_return) {
  if (!class_hints_return) return 0;
  XTextProperty text{};
  if (!XGetTextProperty(display, window, &text, XA_WM_CLASS)) return 0;
  if (text.format != 8) {
    XFree(text.value);
    return 0;
  }
  const char* bytes = reinterpret_cast<const char*>(text.value);
  size_t length = text.nitems;
  size_t name_length = strnlen(bytes, length);
  const char* rest = bytes + std::min(length, name_length + 1);
  size_t class_length = strnlen(rest, length - size_t(rest - bytes));
  class_hints_return->res_name = CopyString(bytes, name_length);
  class_hints_return->res_class = CopyString(rest, class_length);
  XFree(text.value);
  return 1;
}

extern "C" int XSetTransientForHint(Display* display, Window window, Window prop_window) {
  StoreWords(display, window, XA_WM_TRANSIENT_FOR, XA_WINDOW, &prop_window, 1);
  return 1;
}

extern "C" Status XGetTransientForHint(Display*, Window window, Window* prop_window_return) {
  if (!prop_window_return) return 0;
  DisplayLockGuard lock;
  std::vector<uint32_t> words = Words(window, XA_WM_TRANSIENT_FOR, XA_WINDOW);
  *prop_window_return = words.empty() ? Window(None) : words[0];
  return !words.empty();
}

// Each argument with its NUL, as WM_COMMAND holds them.
extern "C" int XSetCommand(Display* display, Window window, char** argv, int argc) {
  std::string bytes;
  for (int i = 0; argv && i < argc; ++i) {
    bytes += argv[i] ? argv[i] : "";
    bytes.push_back(0);
  }
  StoreString(display, window, XA_WM_COMMAND, bytes);
  return 1;
}

// A class hint without a name takes RESOURCE_NAME or the program's name.
extern "C" void XSetWMProperties(Display* display, Window window, XTextProperty* window_name, XTextProperty* icon_name,
                                 char** argv, int argc, XSizeHints* normal_hints, XWMHints* wm_hints,
                                 XClassHint* class_hints) {
  if (window_name) XSetWMName(display, window, window_name);
  if (icon_name) XSetWMIconName(display, window, icon_name);
  if (argv) XSetCommand(display, window, argv, argc);
  if (normal_hints) XSetWMNormalHints(display, window, normal_hints);
  if (wm_hints) XSetWMHints(display, window, wm_hints);
  if (!class_hints) return;
  XClassHint hints = *class_hints;
  std::string program;
  if (!hints.res_name) {
    if (const char* resource = std::getenv("RESOURCE_NAME")) {
      program = resource;
    } else if (argv && argc > 0 && argv[0]) {
      program = argv[0];
      size_t slash = program.find_last_of("/\\");
      if (slash != std::string::npos) program.erase(0, slash + 1);
    }
    hints.res_name = program.data();
  }
  XSetClassHint(display, window, &hints);
}

extern "C" int XSetStandardProperties(Display* display, Window window, const char* window_name, const char* icon_name,
                                      Pixmap icon_pixmap, char** argv, int argc, XSizeHints* hints) {
  if (window_name) XStoreName(display, window, window_name);
  if (icon_name) XSetIconName(display, window, icon_name);
  if (icon_pixmap != None) {
    XWMHints wm_hints{};
    wm_hints.flags = IconPixmapHint;
    wm_hints.icon_pixmap = icon_pixmap;
    XSetWMHints(display, window, &wm_hints);
  }
  if (argv) XSetCommand(display, window, argv, argc);
  if (hints) XSetNormalHints(display, window, hints);
  return 1;
}
