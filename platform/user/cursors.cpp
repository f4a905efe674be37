// Cursors: the shared system cursors, monochrome cursors made from two
// planes, and the cursor shown now. The screen backend shows the one that
// SetCursor chooses on the window under the pointer.
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>

#include "platform/kernel/kernel32.h"
#include "platform/screen/screen.h"
#include "platform/user/user_state.h"

namespace user {
namespace {

constexpr auto& kSystemCursors = screen::kSystemCursorIds;
constexpr int kLargestCursor = 256;

struct CursorTable {
  std::mutex mutex;
  std::array<screen::CursorPicture, kSystemCursors.size()> system;
  std::map<HCURSOR, std::unique_ptr<screen::CursorPicture>> made;
  HCURSOR current = nullptr;
  HWND shown_on = nullptr;  // the window the backend last showed `current` on
  uint32_t next_serial = 1;

  CursorTable() {
    for (size_t i = 0; i < system.size(); ++i) {
      system[i].serial = next_serial++;
      system[i].system_id = kSystemCursors[i];
    }
  }
};

CursorTable& Cursors() {
  static CursorTable table;
  return table;
}

HCURSOR HandleOf(screen::CursorPicture& shape) { return reinterpret_cast<HCURSOR>(&shape); }

// Under the table's lock: the shape behind a handle, or null.
const screen::CursorPicture* Find(CursorTable& table, HCURSOR cursor) {
  for (screen::CursorPicture& shape : table.system)
    if (HandleOf(shape) == cursor) return &shape;
  auto made = table.made.find(cursor);
  return made == table.made.end() ? nullptr : made->second.get();
}

}  // namespace
}  // namespace user

using namespace user;

extern "C" HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR cursorName) {
  // Only the system cursors exist, by their numbers.
  auto id = WORD(reinterpret_cast<ULONG_PTR>(cursorName));
  auto found = std::find(kSystemCursors.begin(), kSystemCursors.end(), id);
  if (instance || reinterpret_cast<ULONG_PTR>(cursorName) > 0xFFFF || found == kSystemCursors.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return HandleOf(Cursors().system[size_t(found - kSystemCursors.begin())]);
}

extern "C" HCURSOR CreateCursor(HINSTANCE, int xHotSpot, int yHotSpot, int width, int height, const void* andPlane,
                                const void* xorPlane) {
  if (width <= 0 || height <= 0 || width > kLargestCursor || height > kLargestCursor || !andPlane || !xorPlane) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto shape = std::make_unique<screen::CursorPicture>();
  shape->width = width;
  shape->height = height;
  shape->hot_x = std::clamp(xHotSpot, 0, width - 1);
  shape->hot_y = std::clamp(yHotSpot, 0, height - 1);
  size_t bytes = size_t((width + 15) / 16) * 2 * size_t(height);
  const auto* and_bytes = static_cast<const uint8_t*>(andPlane);
  const auto* xor_bytes = static_cast<const uint8_t*>(xorPlane);
  shape->and_plane.assign(and_bytes, and_bytes + bytes);
  shape->xor_plane.assign(xor_bytes, xor_bytes + bytes);
  CursorTable& table = Cursors();
  std::lock_guard lock(table.mutex);
  shape->serial = table.next_serial++;
  HCURSOR handle = reinterpret_cast<HCURSOR>(shape.get());
  table.made.emplace(handle, std::move(shape));
  return handle;
}

// The shared system cursors are never destroyed.
extern "C" BOOL DestroyCursor(HCURSOR cursor) {
  CursorTable& table = Cursors();
  uint32_t serial;
  {
    std::lock_guard lock(table.mutex);
    const screen::CursorPicture* shape = Find(table, cursor);
    if (!shape) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (shape->system_id) return TRUE;
    serial = shape->serial;
    if (table.current == cursor) table.current = nullptr;
    table.made.erase(cursor);
  }
  screen::CurrentScreen().CursorDestroyed(serial);
  return TRUE;
}

extern "C" HCURSOR SetCursor(HCURSOR cursor) {
  HWND over;
  {
    auto lock = Lock();
    over = State().input.capture ? State().input.capture : WindowAtPoint(State().input.cursor);
  }
  CursorTable& table = Cursors();
  screen::CursorPicture shape;
  HCURSOR previous;
  {
    std::lock_guard lock(table.mutex);
    const screen::CursorPicture* found = Find(table, cursor);
    if (cursor && !found) return table.current;
    previous = table.current;
    table.current = cursor;
    // Procedures set the cursor on every move; the backend hears of changes.
    if (!found || !over || (previous == cursor && table.shown_on == over)) return previous;
    table.shown_on = over;
    shape = *found;
  }
  screen::CurrentScreen().CursorChanged(over, shape);
  return previous;
}

extern "C" HCURSOR GetCursor(void) {
  CursorTable& table = Cursors();
  std::lock_guard lock(table.mutex);
  return table.current;
}
