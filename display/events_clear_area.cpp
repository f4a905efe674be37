// XClearArea: the one drawing call that also queues an event.
#include <algorithm>

#include "display/display.h"
#include "display/events.h"

using namespace xdisplay;

extern "C" int XClearArea(Display*, Window window, int x, int y, unsigned int width, unsigned int height,
                          Bool exposures) {
  DisplayLockGuard lock;
  DrawableRecord* record = LookupDrawable(window);
  if (!record || !record->pixels) return 0;

  // The sizes count as signed 32-bit values (one past 2^31 is negative and
  // clears nothing); the sums are taken in 64 bits so that a far origin with
  // a large size cannot wrap around into the picture.
  int64_t left = std::max<int64_t>(x, 0);
  int64_t right = std::min<int64_t>(int64_t(x) + int32_t(width), record->width);
  int64_t top = std::max<int64_t>(y, 0);
  int64_t bottom = std::min<int64_t>(int64_t(y) + int32_t(height), record->height);
  for (int64_t row = top; row < bottom && left < right; ++row) {
    uint32_t* line = record->pixels + row * record->width;
    std::fill(line + left, line + right, record->background_pixel);
  }
  MarkChanged(*record, left, top, right, bottom);

  if (exposures) QueueExpose(window, x, y, int32_t(width), int32_t(height));
  return 1;
}
