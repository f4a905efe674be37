// Structure events: a window hears of its own map, unmap, destruction and
// geometry with StructureNotifyMask, its parent with SubstructureNotifyMask.
#include "display/events.h"
#include "display/windows.h"

namespace xdisplay {
namespace {

// The fields a structure event has past its `event` and `window`.
XEvent StructureEvent(int type, Window window) {
  XEvent event{};
  event.xmap.type = type;
  event.xmap.window = window;
  return event;
}

}  // namespace

void QueueStructureEvent(Window window, XEvent event) {
  DrawableRecord* record = LookupDrawable(window);
  if (!record) return;
  if (record->event_mask & StructureNotifyMask) {
    event.xmap.event = window;
    QueueEvent(event);
  }
  Window parent = record->window_state.parent;
  DrawableRecord* parent_record = parent > 1 ? LookupDrawable(parent) : nullptr;
  if (parent_record && (parent_record->event_mask & SubstructureNotifyMask)) {
    event.xmap.event = parent;
    QueueEvent(event);
  }
}

void QueueMapNotify(Window window) {
  XEvent event = StructureEvent(MapNotify, window);
  if (DrawableRecord* record = LookupDrawable(window))
    event.xmap.override_redirect = record->window_state.override_redirect;
  QueueStructureEvent(window, event);
}

void QueueUnmapNotify(Window window) { QueueStructureEvent(window, StructureEvent(UnmapNotify, window)); }

void QueueDestroyNotify(Window window) { QueueStructureEvent(window, StructureEvent(DestroyNotify, window)); }

XEvent ConfigureEvent(Window window, int32_t x, int32_t y, int32_t width, int32_t height, int border_width,
                      Bool override_redirect) {
  XEvent event{};
  event.xconfigure.type = ConfigureNotify;
  event.xconfigure.window = window;
  event.xconfigure.x = x;
  event.xconfigure.y = y;
  event.xconfigure.width = width;
  event.xconfigure.height = height;
  event.xconfigure.border_width = border_width;
  event.xconfigure.override_redirect = override_redirect;
  return event;
}

void QueueConfigureNotify(Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(CurrentDisplay(), window, &attributes)) return;
  QueueStructureEvent(window, ConfigureEvent(window, attributes.x, attributes.y, attributes.width, attributes.height,
                                              attributes.border_width, attributes.override_redirect));
}

void QueueExposeTree(Window window) {
  DrawableRecord* record = LookupDrawable(window);
  if (!record || !WindowViewable(window)) return;
  if (record->event_mask & ExposureMask) QueueExpose(window, 0, 0, record->width, record->height);
  for (Window child : record->window_state.children) QueueExposeTree(child);
}

void QueueChildExposes(Window top, const RECT& painted) {
  DrawableRecord* record = LookupDrawable(top);
  if (!record) return;
  for (Window child : record->window_state.children) {
    const DrawableRecord* inner = LookupDrawable(child);
    if (!inner) continue;
    const WindowState& state = inner->window_state;
    int32_t side = 2 * int32_t(state.border_width);
    bool apart = state.x >= painted.right || state.y >= painted.bottom || state.x + inner->width + side <= painted.left ||
                 state.y + inner->height + side <= painted.top;
    if (!apart) QueueExposeTree(child);
  }
}

}  // namespace xdisplay
