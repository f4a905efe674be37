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

void QueueConfigureNotify(Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(CurrentDisplay(), window, &attributes)) return;
  XEvent event{};
  event.xconfigure.type = ConfigureNotify;
  event.xconfigure.window = window;
  event.xconfigure.x = attributes.x;
  event.xconfigure.y = attributes.y;
  event.xconfigure.width = attributes.width;
  event.xconfigure.height = attributes.height;
  event.xconfigure.border_width = attributes.border_width;
  event.xconfigure.override_redirect = attributes.override_redirect;
  QueueStructureEvent(window, event);
}

void QueueExposeTree(Window window) {
  DrawableRecord* record = LookupDrawable(window);
  if (!record || !WindowViewable(window)) return;
  if (record->event_mask & ExposureMask) {
    XEvent event{};
    event.xexpose.type = Expose;
    event.xexpose.window = window;
    event.xexpose.width = record->width;
    event.xexpose.height = record->height;
    QueueEvent(event);
  }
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
