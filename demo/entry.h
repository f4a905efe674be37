// The Marlisk demo's entry: start-up, the first paint, then the event loop or
// the screenshot. Callable in-process as well as from main.
#pragma once

#include <optional>

#include "X11/Xlib.h"
#include "demo/preview_widget.h"

struct DemoSession {
  Display* display = nullptr;
  int screen = 0;
  Window window = 0;
  GC gc = nullptr;
  Atom deleteAtom = 0;
  StyleSet styleSet;
  PreviewWidget widget;
};

// The whole program: the exit status (0, 1 or 2).
int RunDemo(int argc, char** argv);

// Start-up up to and including the first paint. The exit status when the
// program ends before its window is painted; nothing when it goes on.
std::optional<int> StartDemo(int argc, char** argv, DemoSession& session);

// The `--shot` path when the arguments ask for it, else the event loop.
int FinishDemo(int argc, char** argv, DemoSession& session);

// Fills the window with the theme background, paints the widget and puts the
// backing store on the screen.
void Repaint(DemoSession& session);

// Closes the display and releases the session: the normal end, status 0.
int QuitDemo(DemoSession& session);
