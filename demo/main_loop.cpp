#include "demo/main_loop.h"

#include "X11/Xutil.h"
#include "demo/entry.h"

namespace {

void Zoom(DemoSession& s, double factor) {
  s.widget.zoom = ClampZoom(s.widget.zoom * factor);
  Repaint(s);
}

// Only the first byte of the key's text counts.
bool HandleKey(DemoSession& s, XKeyEvent& key) {
  char text[7] = {};
  KeySym keysym = 0;
  if (XLookupString(&key, text, sizeof(text), &keysym, nullptr) == 0) return false;
  switch (text[0]) {
    case '+':
      Zoom(s, kZoomIn);
      return false;
    case '-':
      Zoom(s, kZoomOut);
      return false;
    case 'q':
    case 0x1B:
      return true;
    default:
      return false;
  }
}

}  // namespace

double ClampZoom(double zoom) {
  const double capped = zoom < kZoomMax ? zoom : kZoomMax;
  return capped > kZoomMin ? capped : kZoomMin;
}

bool HandleDemoEvent(DemoSession& s, XEvent& event) {
  switch (event.type) {
    case Expose:
      Repaint(s);
      return false;
    case KeyPress:
      return HandleKey(s, event.xkey);
    case ClientMessage:
      return Atom(event.xclient.data.l[0]) == s.deleteAtom;
    default:
      return false;
  }
}

int RunEventLoop(DemoSession& s) {
  XEvent event;
  do {
    XNextEvent(s.display, &event);
  } while (!HandleDemoEvent(s, event));
  return QuitDemo(s);
}
