// Text properties: XTextProperty records, the window's name and icon name.
#include <cstdlib>
#include <cstring>

#include "X11/Xatom.h"
#include "X11/Xutil.h"
#include "display/properties.h"

namespace xdisplay {
namespace {

// A property of 8-bit items as a NUL-terminated copy, or null.
char* FetchString(Window window, Atom property) {
  Atom type = None;
  int format = 0;
  uint32_t items = 0, after = 0;
  unsigned char* value = nullptr;
  if (XGetWindowProperty(CurrentDisplay(), window, property, 0, 0x7FFFFFFF, False, AnyPropertyType, &type, &format,
                         &items, &after, &value) != Success)
    return nullptr;
  if (value && format == 8) return reinterpret_cast<char*>(value);
  XFree(value);
  return nullptr;
}

}  // namespace
}  // namespace xdisplay

using namespace xdisplay;

// The strings joined, each after the first behind a NUL; the value holds a
// NUL past its last item as well.
extern "C" Status XStringListToTextProperty(char** list, int count, XTextProperty* text_prop_return) {
  if (!text_prop_return || count < 0 || (count > 0 && !list)) return 0;
  size_t total = 0;
  for (int i = 0; i < count; ++i) total += (list[i] ? std::strlen(list[i]) : 0) + 1;
  auto* value = static_cast<unsigned char*>(std::malloc(total ? total : 1));
  if (!value) return 0;
  size_t at = 0;
  for (int i = 0; i < count; ++i) {
    size_t length = list[i] ? std::strlen(list[i]) : 0;
    if (length) std::memcpy(value + at, list[i], length);
    at += length;
    value[at++] = 0;
  }
  if (!total) value[0] = 0;
  text_prop_return->value = value;
  text_prop_return->encoding = XA_STRING;
  text_prop_return->format = 8;
  text_prop_return->nitems = uint32_t(total ? total - 1 : 0);
  return 1;
}

// One block holds every string; XFreeStringList releases it and the list.
extern "C" Status XTextPropertyToStringList(XTextProperty* text_prop, char*** list_return, int* count_return) {
  if (!text_prop || !list_return || !count_return || text_prop->format != 8 || text_prop->encoding != XA_STRING)
    return 0;
  size_t length = text_prop->nitems;
  auto* block = static_cast<char*>(std::malloc(length + 1));
  if (!block) return 0;
  if (length) std::memcpy(block, text_prop->value, length);
  block[length] = 0;
  int count = 1;
  for (size_t i = 0; i < length; ++i) count += block[i] == 0;
  auto** list = static_cast<char**>(std::malloc(sizeof(char*) * size_t(count + 1)));
  if (!list) {
    std::free(block);
    return 0;
  }
  char* next = block;
  for (int i = 0; i < count; ++i) {
    list[i] = next;
    next += std::strlen(next) + 1;
  }
  list[count] = nullptr;
  *list_return = list;
  *count_return = count;
  return 1;
}

extern "C" void XFreeStringList(char** list) {
  if (!list) return;
  std::free(list[0]);
  std::free(list);
}

extern "C" void XSetTextProperty(Display* display, Window window, XTextProperty* text_prop, Atom property) {
  if (!text_prop) return;
  XChangeProperty(display, window, property, text_prop->encoding, text_prop->format, PropModeReplace,
                  text_prop->value, int(text_prop->nitems));
}

extern "C" Status XGetTextProperty(Display* display, Window window, XTextProperty* text_prop_return,
                                   Atom property) {
  if (!text_prop_return) return 0;
  Atom type = None;
  int format = 0;
  uint32_t items = 0, after = 0;
  unsigned char* value = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 0x7FFFFFFF, False, AnyPropertyType, &type, &format, &items,
                         &after, &value) != Success ||
      type == None) {
    XFree(value);
    return 0;
  }
  text_prop_return->value = value;
  text_prop_return->encoding = type;
  text_prop_return->format = format;
  text_prop_return->nitems = items;
  return 1;
}

extern "C" void XSetWMName(Display* display, Window window, XTextProperty* text_prop) {
  XSetTextProperty(display, window, text_prop, XA_WM_NAME);
}

extern "C" Status XGetWMName(Display* display, Window window, XTextProperty* text_prop_return) {
  return XGetTextProperty(display, window, text_prop_return, XA_WM_NAME);
}

extern "C" void XSetWMIconName(Display* display, Window window, XTextProperty* text_prop) {
  XSetTextProperty(display, window, text_prop, XA_WM_ICON_NAME);
}

extern "C" Status XGetWMIconName(Display* display, Window window, XTextProperty* text_prop_return) {
  return XGetTextProperty(display, window, text_prop_return, XA_WM_ICON_NAME);
}

extern "C" Status XFetchName(Display*, Window window, char** window_name_return) {
  if (!window_name_return) return 0;
  DisplayLockGuard lock;
  *window_name_return = FetchString(window, XA_WM_NAME);
  return *window_name_return != nullptr;
}

extern "C" int XSetIconName(Display* display, Window window, const char* icon_name) {
  const char* name = icon_name ? icon_name : "";
  XChangeProperty(display, window, XA_WM_ICON_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(name), int(std::strlen(name)));
  return 1;
}

extern "C" Status XGetIconName(Display*, Window window, char** icon_name_return) {
  if (!icon_name_return) return 0;
  DisplayLockGuard lock;
  *icon_name_return = FetchString(window, XA_WM_ICON_NAME);
  return *icon_name_return != nullptr;
}
