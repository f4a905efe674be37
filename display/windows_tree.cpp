// The window tree: top-level windows under the root, each with a Win32
// window, and child windows inside them, each a backing store that its
// top-level window draws over its own picture whenever it is shown.
#include <algorithm>
#include <cstdlib>

#include "display/windows.h"
#include "graphics/draw_state.h"

namespace xdisplay {
namespace {

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The child's border box and inside, in the coordinates of the place
// `origin` is the inside corner of its parent in.
void ChildBoxes(const DrawableRecord& child, POINT origin, RECT& box, RECT& inside) {
  const WindowState& state = child.window_state;
  int32_t border = int32_t(state.border_width);
  box = RECT{origin.x + state.x, origin.y + state.y, origin.x + state.x + child.width + 2 * border,
             origin.y + state.y + child.height + 2 * border};
  inside = RECT{box.left + border, box.top + border, box.right - border, box.bottom - border};
}

void FillBorder(HDC target, const RECT& box, const RECT& inside, const RECT& clip, uint32_t pixel) {
  if (box.left == inside.left) return;
  HBRUSH brush = CreateSolidBrush(xgraphics::PixelToColorref(pixel));
  if (!brush) return;
  const RECT sides[] = {{box.left, box.top, box.right, inside.top},
                        {box.left, inside.bottom, box.right, box.bottom},
                        {box.left, inside.top, inside.left, inside.bottom},
                        {inside.right, inside.top, box.right, inside.bottom}};
  for (const RECT& side : sides) {
    RECT part = Intersect(side, clip);
    if (!Empty(part)) FillRect(target, &part, brush);
  }
  DeleteObject(brush);
}

// Children are clipped by their parent's inside, as in X.
void PresentLevel(const DrawableRecord& parent, POINT origin, const RECT& clip, HDC target) {
  for (Window xid : parent.window_state.children) {
    const DrawableRecord* child = LookupDrawable(xid);
    if (!child || !child->mapped || child->window_state.destroyed || !child->dc) continue;
    RECT box, inside;
    ChildBoxes(*child, origin, box, inside);
    FillBorder(target, box, inside, clip, child->window_state.border_pixel);
    RECT shown = Intersect(inside, clip);
    if (Empty(shown)) continue;
    BitBlt(target, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top, child->dc,
           shown.left - inside.left, shown.top - inside.top, SRCCOPY);
    PresentLevel(*child, POINT{inside.left, inside.top}, shown, target);
  }
}

Window DeepestAt(const DrawableRecord& parent, Window self, POINT origin, POINT& point) {
  const auto& children = parent.window_state.children;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const DrawableRecord* child = LookupDrawable(*it);
    if (!child || !child->mapped || child->window_state.destroyed) continue;
    RECT box, inside;
    ChildBoxes(*child, origin, box, inside);
    if (!Contains(box, point)) continue;
    if (Contains(inside, point)) {
      POINT deeper = point;
      Window found = DeepestAt(*child, *it, POINT{inside.left, inside.top}, deeper);
      if (found != *it) {
        point = deeper;
        return found;
      }
    }
    point = POINT{point.x - inside.left, point.y - inside.top};
    return *it;
  }
  point = POINT{point.x - origin.x, point.y - origin.y};
  return self;
}

// Where a window's inside begins on the screen: the client area of a
// top-level window, the screen corner for the root.
bool ScreenOrigin(Window window, POINT& origin) {
  if (window == 1) {
    origin = POINT{0, 0};
    return LookupDrawable(1) != nullptr;
  }
  DrawableRecord* top = LiveWindow(TopLevelOf(window));
  if (!top || !AnyLiveWindow(window)) return false;
  origin = ChildOrigin(window);
  return ClientToScreen(top->window, &origin) != 0;
}

// The direct child of `window` (a top-level window for the root) under a
// point of its inside, or None.
Window ChildUnder(Window window, POINT point) {
  if (window == 1) return TopLevelAt(point);
  DrawableRecord* record = LookupDrawable(window);
  if (!record) return None;
  const auto& children = record->window_state.children;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const DrawableRecord* child = LookupDrawable(*it);
    if (!child || !child->mapped || child->window_state.destroyed) continue;
    RECT box, inside;
    ChildBoxes(*child, POINT{0, 0}, box, inside);
    if (Contains(box, point)) return *it;
  }
  return None;
}

}  // namespace

bool IsChild(const DrawableRecord& record) { return record.is_window && record.window_state.parent > 1; }

DrawableRecord* LiveChild(Window window) {
  DrawableRecord* record = LookupDrawable(window);
  return record && IsChild(*record) && !record->window_state.destroyed ? record : nullptr;
}

DrawableRecord* AnyLiveWindow(Window window) {
  if (DrawableRecord* record = LiveWindow(window)) return record;
  return LiveChild(window);
}

Window TopLevelOf(Window window) {
  for (int depth = 0; depth < 1000; ++depth) {
    DrawableRecord* record = LookupDrawable(window);
    if (!record || !record->is_window) return None;
    if (!IsChild(*record)) return window;
    window = record->window_state.parent;
  }
  return None;
}

POINT ChildOrigin(Window window) {
  POINT origin{0, 0};
  for (DrawableRecord* record = LookupDrawable(window); record && IsChild(*record);
       record = LookupDrawable(record->window_state.parent)) {
    origin.x += record->window_state.x + int32_t(record->window_state.border_width);
    origin.y += record->window_state.y + int32_t(record->window_state.border_width);
  }
  return origin;
}

bool WindowViewable(Window window) {
  DrawableRecord* record = LookupDrawable(window);
  while (record && record->is_window && record->mapped) {
    if (!IsChild(*record)) return record->window != nullptr;
    if (record->window_state.destroyed) return false;
    record = LookupDrawable(record->window_state.parent);
  }
  return false;
}

void PresentChildren(const DrawableRecord& top, HDC target) {
  if (top.window_state.children.empty()) return;
  PresentLevel(top, POINT{0, 0}, RECT{0, 0, top.width, top.height}, target);
}

void ShowTopLevel(DrawableRecord& top) {
  if (!top.is_window || !top.dc || !top.window || !top.mapped) return;
  if (HDC window_dc = GetDC(top.window)) {
    BitBlt(window_dc, 0, 0, top.width, top.height, top.dc, 0, 0, SRCCOPY);
    PresentChildren(top, window_dc);
    ReleaseDC(top.window, window_dc);
  }
}

Window ChildAt(Window top, POINT& point) {
  DrawableRecord* record = LookupDrawable(top);
  if (!record || record->window_state.children.empty()) return top;
  return DeepestAt(*record, top, POINT{0, 0}, point);
}

Window RouteInput(Window top, int32_t mask, POINT& point, Window* subwindow) {
  POINT local = point;
  Window window = ChildAt(top, local);
  Window below = None;
  while (window != top) {
    DrawableRecord* record = LookupDrawable(window);
    if (record->event_mask & mask) break;
    if (record->window_state.do_not_propagate_mask & mask) return None;
    below = window;
    local.x += record->window_state.x + int32_t(record->window_state.border_width);
    local.y += record->window_state.y + int32_t(record->window_state.border_width);
    window = record->window_state.parent;
  }
  point = local;
  if (subwindow) *subwindow = below;
  return window;
}

}  // namespace xdisplay

using namespace xdisplay;

extern "C" Status XQueryTree(Display*, Window window, Window* root_return, Window* parent_return,
                             Window** children_return, unsigned int* nchildren_return) {
  DisplayLockGuard lock;
  DrawableRecord* record = LookupDrawable(window);
  if (!record || !(record->is_root || AnyLiveWindow(window))) return 0;
  std::vector<Window> children;
  if (record->is_root) {
    for (Window xid = 2; xid <= DrawableTable().size(); ++xid)
      if (LiveWindow(xid)) children.push_back(xid);
  } else {
    children = record->window_state.children;
  }
  if (root_return) *root_return = 1;
  if (parent_return) *parent_return = record->is_root ? Window(None) : record->window_state.parent;
  if (nchildren_return) *nchildren_return = unsigned(children.size());
  if (children_return) {
    *children_return = nullptr;
    if (!children.empty()) {
      auto* list = static_cast<Window*>(std::malloc(children.size() * sizeof(Window)));
      if (!list) return 0;
      std::copy(children.begin(), children.end(), list);
      *children_return = list;
    }
  }
  return 1;
}

extern "C" Bool XTranslateCoordinates(Display*, Window src_window, Window dest_window, int src_x, int src_y,
                                      int* dest_x_return, int* dest_y_return, Window* child_return) {
  DisplayLockGuard lock;
  POINT from, to;
  if (!ScreenOrigin(src_window, from) || !ScreenOrigin(dest_window, to)) return False;
  POINT point{src_x + from.x - to.x, src_y + from.y - to.y};
  if (dest_x_return) *dest_x_return = point.x;
  if (dest_y_return) *dest_y_return = point.y;
  if (child_return) {
    POINT at = dest_window == 1 ? POINT{src_x + from.x, src_y + from.y} : point;
    *child_return = ChildUnder(dest_window, at);
  }
  return True;
}
