// The context manager: a program's own data filed under a resource and a
// context, per display, gone when the display closes.
#include "X11/Xresource.h"
#include "X11/Xutil.h"
#include "display/display.h"

using namespace xdisplay;

extern "C" XContext XUniqueContext(void) { return XContext(XrmUniqueQuark()); }

extern "C" XContext XStringToContext(const char* string) { return XContext(XrmStringToQuark(string)); }

// A second save under the same resource and context replaces the first.
extern "C" int XSaveContext(Display* display, XID rid, XContext context, const char* data) {
  if (!display) return XCNOENT;
  DisplayLockGuard lock;
  display->contexts[{rid, context}] = const_cast<XPointer>(data);
  return XCSUCCESS;
}

extern "C" int XFindContext(Display* display, XID rid, XContext context, XPointer* data_return) {
  if (!display) return XCNOENT;
  DisplayLockGuard lock;
  auto found = display->contexts.find({rid, context});
  if (found == display->contexts.end()) return XCNOENT;
  if (data_return) *data_return = found->second;
  return XCSUCCESS;
}

extern "C" int XDeleteContext(Display* display, XID rid, XContext context) {
  if (!display) return XCNOENT;
  DisplayLockGuard lock;
  return display->contexts.erase({rid, context}) ? XCSUCCESS : XCNOENT;
}
