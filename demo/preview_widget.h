// The image preview widget: one panel with a title, the picture at the
// current zoom and a status line, painted into a window's backing store.
#pragma once

#include <cstdint>
#include <vector>

#include "X11/Xlib.h"
#include "demo/preview_image.h"
#include "tavrin/panels.h"

// The styles a widget chooses from, and the drawing target they were made for.
struct StyleSet {
  std::vector<PanelStyle> styles;
  Display* display = nullptr;
  Window window = 0;
  int screen = 0;
  GC gc = nullptr;
  int32_t selected = 0;
};

struct PreviewWidget {
  Display* display = nullptr;
  int screen = 0;
  Window window = 0;
  GC gc = nullptr;
  StyleSet* styleSet = nullptr;
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool visible = true;
  ImageSource source;
  double zoom = 1.0;
};

// Draws panel, title, picture and status line, in that order, through the
// widget's GC, which keeps the foreground, font and line width the last
// drawing set. A `selected` index outside the style list is reset to 0.
void PaintPreviewWidget(PreviewWidget& widget);

// The rectangles of the window that PaintPreviewWidget paints over whatever
// lies beneath through a GC with GXcopy, a solid fill, every plane and no
// clip (the panel's fill), so that a caller may leave them unfilled before;
// their number, at most 3.
int PreviewWidgetCover(PreviewWidget& widget, XRectangle out[3]);
