// Child windows: mapped, unmapped, moved and destroyed inside their
// top-level window, which shows the result at once, as a server would.
#include <algorithm>

#include "display/events.h"
#include "display/windows.h"

namespace xdisplay {
namespace {

void ShowTopLevelOf(Window window) {
  if (DrawableRecord* top = LiveWindow(TopLevelOf(window))) ShowTopLevel(*top);
}

// The parent repaints what the child covered: its picture there was drawn
// before the child came, or under it.
void ExposeParentUnder(const DrawableRecord& child) {
  DrawableRecord* parent = LookupDrawable(child.window_state.parent);
  if (!parent || !(parent->event_mask & ExposureMask)) return;
  const WindowState& state = child.window_state;
  int32_t side = 2 * int32_t(state.border_width);
  int32_t left = std::max(0, state.x), top = std::max(0, state.y);
  int32_t right = std::min(parent->width, state.x + child.width + side);
  int32_t bottom = std::min(parent->height, state.y + child.height + side);
  if (right <= left || bottom <= top) return;
  QueueExpose(child.window_state.parent, left, top, right - left, bottom - top);
}

void Forget(Window window) {
  DrawableRecord* record = LookupDrawable(window);
  if (DrawableRecord* parent = LookupDrawable(record->window_state.parent))
    std::erase(parent->window_state.children, window);
  record->window_state.destroyed = true;
  record->mapped = 0;
}

// Inferiors hear of their destruction before their ancestors; only the
// window the program named is unmapped with an event.
void DestroySubtree(Window window) {
  DrawableRecord* record = LiveChild(window);
  if (!record) return;
  DestroyChildren(*record);
  QueueDestroyNotify(window);
  Forget(window);
}

}  // namespace

int MapChild(Window window) {
  DrawableRecord* record = LiveChild(window);
  if (!record) return 0;
  if (record->mapped) return 1;
  record->mapped = 1;
  QueueMapNotify(window);
  if (!WindowViewable(window)) return 1;
  QueueExposeTree(window);
  ShowTopLevelOf(window);
  return 1;
}

int UnmapChild(Window window) {
  DrawableRecord* record = LiveChild(window);
  if (!record) return 0;
  if (!record->mapped) return 1;
  bool viewable = WindowViewable(window);
  record->mapped = 0;
  QueueUnmapNotify(window);
  if (!viewable) return 1;
  ExposeParentUnder(*record);
  ShowTopLevelOf(window);
  return 1;
}

void DestroyChildren(DrawableRecord& record) {
  std::vector<Window> children = record.window_state.children;
  for (Window child : children) DestroySubtree(child);
}

void DestroyChild(Window window) {
  DrawableRecord* record = LiveChild(window);
  if (!record) return;
  Window top = TopLevelOf(window);
  UnmapChild(window);
  DestroySubtree(window);
  if (DrawableRecord* shown = LiveWindow(top)) ShowTopLevel(*shown);
}

void MoveResizeChild(Window window, int32_t x, int32_t y, int32_t width, int32_t height) {
  DrawableRecord* record = LiveChild(window);
  if (!record || width <= 0 || height <= 0) return;
  WindowState& state = record->window_state;
  bool moved = x != state.x || y != state.y;
  bool resized = width != record->width || height != record->height;
  if (!moved && !resized) return;
  bool viewable = WindowViewable(window);
  if (viewable) ExposeParentUnder(*record);
  state.x = x;
  state.y = y;
  ResizeBackingStore(*record, width, height);
  QueueConfigureNotify(window);
  if (!viewable) return;
  if (resized) QueueExposeTree(window);
  ShowTopLevelOf(window);
}

void RestackChild(Window window, bool to_top) {
  DrawableRecord* record = LiveChild(window);
  if (!record) return;
  DrawableRecord* parent = LookupDrawable(record->window_state.parent);
  if (!parent) return;
  auto& siblings = parent->window_state.children;
  std::erase(siblings, window);
  siblings.insert(to_top ? siblings.end() : siblings.begin(), window);
  if (WindowViewable(window)) ShowTopLevelOf(window);
}

}  // namespace xdisplay
