// Protocol errors as Xlib reports them: a call that a server would answer
// with an error hands the program's error handler an XErrorEvent, and still
// returns its own failure result.
#pragma once

#include <cstdint>

#include "X11/Xlib.h"

namespace xdisplay {

// Major opcodes of the requests whose errors the library reports.
constexpr unsigned char kSendEventRequest = 25;
constexpr unsigned char kGrabPointerRequest = 26;
constexpr unsigned char kGrabKeyboardRequest = 31;
constexpr unsigned char kQueryPointerRequest = 38;
constexpr unsigned char kWarpPointerRequest = 41;
constexpr unsigned char kSetInputFocusRequest = 42;
constexpr unsigned char kBellRequest = 104;

// Calls the installed error handler with `error_code` (BadWindow, ...)
// about `resource` for the request; the default handler does nothing.
// DisplayLock held; the handler may call the library.
void ReportError(unsigned char error_code, XID resource, unsigned char request_code);

}  // namespace xdisplay
