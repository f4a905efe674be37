// The demo's event loop: zoom keys, quit keys and the close request.
#pragma once

#include "X11/Xlib.h"

struct DemoSession;

inline constexpr double kZoomIn = 1.25, kZoomOut = 0.8, kZoomMax = 8.0, kZoomMin = 0.1;

// Keeps the product below 8.0 (else 8.0), then above 0.1 (else 0.1).
double ClampZoom(double zoom);

// Acts on one event; true when the program is to quit.
bool HandleDemoEvent(DemoSession& session, XEvent& event);

// Waits for events until a quit, then ends the program: status 0.
int RunEventLoop(DemoSession& session);
