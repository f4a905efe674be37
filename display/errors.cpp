// Error handlers and synchronisation.
#include "display/errors.h"

#include <cstdio>
#include <iterator>

#include "display/display.h"

namespace xdisplay {
namespace {

// The program ends only if its own handler ends it: every failure is also
// the call's result, which a program without a handler of its own checks.
int IgnoreError(Display*, XErrorEvent*) { return 0; }
int IgnoreIoError(Display*) { return 0; }

XErrorHandler& ErrorHandler() {
  static XErrorHandler handler = IgnoreError;
  return handler;
}

XIOErrorHandler& IoErrorHandler() {
  static XIOErrorHandler handler = IgnoreIoError;
  return handler;
}

struct ErrorText {
  int code;
  const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {Success, "Success (no error)"},
    {BadRequest, "BadRequest (no such request)"},
    {BadValue, "BadValue (a number out of range for the request)"},
    {BadWindow, "BadWindow (no such window)"},
    {BadPixmap, "BadPixmap (no such pixmap)"},
    {BadAtom, "BadAtom (no such atom)"},
    {BadCursor, "BadCursor (no such cursor)"},
    {BadFont, "BadFont (no such font)"},
    {BadMatch, "BadMatch (the arguments do not fit together)"},
    {BadDrawable, "BadDrawable (no such window or pixmap)"},
    {BadAccess, "BadAccess (not allowed)"},
    {BadAlloc, "BadAlloc (out of memory)"},
    {BadColor, "BadColor (no such colormap)"},
    {BadGC, "BadGC (no such graphics context)"},
    {BadIDChoice, "BadIDChoice (a resource id already in use)"},
    {BadName, "BadName (no such font or colour name)"},
    {BadLength, "BadLength (a request of the wrong length)"},
    {BadImplementation, "BadImplementation (not carried out)"},
};
static_assert(std::size(kErrorTexts) == 18);

}  // namespace

void ReportError(unsigned char error_code, XID resource, unsigned char request_code) {
  Display* display = CurrentDisplay();
  XErrorEvent error{};
  error.type = 0;
  error.display = display;
  error.resourceid = resource;
  error.serial = display ? uint32_t(display->request_count) : 0;
  error.error_code = error_code;
  error.request_code = request_code;
  ErrorHandler()(display, &error);
}

}  // namespace xdisplay

using namespace xdisplay;

// A null handler puts the default back, as in Xlib.
extern "C" XErrorHandler XSetErrorHandler(XErrorHandler handler) {
  DisplayLockGuard lock;
  XErrorHandler previous = ErrorHandler();
  ErrorHandler() = handler ? handler : xdisplay::IgnoreError;
  return previous;
}

// Kept and returned; nothing calls it: when the X server of the X11 backend
// goes away, every event loop gets the close request instead.
extern "C" XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler) {
  DisplayLockGuard lock;
  XIOErrorHandler previous = IoErrorHandler();
  IoErrorHandler() = handler ? handler : IgnoreIoError;
  return previous;
}

extern "C" int XGetErrorText(Display*, int code, char* buffer, int length) {
  if (!buffer || length <= 0) return 0;
  const char* text = nullptr;
  for (const ErrorText& row : kErrorTexts)
    if (row.code == code) text = row.text;
  if (text)
    std::snprintf(buffer, size_t(length), "%s", text);
  else
    std::snprintf(buffer, size_t(length), "%d", code);
  return 0;
}

// Every call already takes effect before it returns, as in synchronous
// mode; there is no after-function.
extern "C" int (*XSynchronize(Display*, Bool))(Display*) { return nullptr; }
