// The colour cache in front of XAllocColor and the switch that turns the
// toolkit's caches off.
#include "tavrin/colors.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// -1 undecided, 0 caches on, 1 caches off.
int cache_switch = -1;

constexpr uint32_t kSlotCount = 2048;
constexpr int32_t kOccupancyLimit = 1536;
static_assert((kSlotCount & (kSlotCount - 1)) == 0, "probing masks with the slot count");
// The count is tested before an insertion, so the table holds at most
// kOccupancyLimit + 1 entries and probes always meet an empty slot soon.
static_assert(kOccupancyLimit == kSlotCount * 3 / 4);

struct ColorSlot {
  Display* display = nullptr;
  int32_t screen = 0;
  uint32_t key = 0;
  uint32_t pixel = 0;
  uint8_t occupied = 0;
};

std::array<ColorSlot, kSlotCount> color_slots;
int32_t occupied_count = 0;
uint64_t allocation_count = 0;

uint32_t ColorKey(int r, int g, int b) { return uint32_t(r & 0xFF) << 16 | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF); }

// Unsigned arithmetic throughout: a large screen number or key must wrap,
// not overflow. Only the low 11 bits are ever used.
uint32_t ColorHash(Display* display, int screen, uint32_t key) {
  uint64_t address = reinterpret_cast<uintptr_t>(display);
  uint32_t spread = uint32_t(uint64_t(key) * 2654435761u);
  return uint32_t(address >> 4) ^ (uint32_t(screen) * 40503u) ^ spread;
}

const ColorSlot* FindColor(Display* display, int screen, uint32_t key, uint32_t hash) {
  for (uint32_t i = 0; i < kSlotCount; ++i) {
    const ColorSlot& slot = color_slots[(hash + i) & (kSlotCount - 1)];
    if (!slot.occupied) return nullptr;
    if (slot.display == display && slot.screen == screen && slot.key == key) return &slot;
  }
  return nullptr;
}

void ClearColors() {
  for (ColorSlot& slot : color_slots) slot.occupied = 0;
  occupied_count = 0;
}

void StoreColor(Display* display, int screen, uint32_t key, uint32_t hash, uint32_t pixel) {
  if (occupied_count > kOccupancyLimit) ClearColors();
  for (uint32_t i = 0; i < kSlotCount; ++i) {
    ColorSlot& slot = color_slots[(hash + i) & (kSlotCount - 1)];
    if (slot.occupied) continue;
    slot = ColorSlot{display, screen, key, pixel, 1};
    ++occupied_count;
    return;
  }
}

}  // namespace

bool CachesDisabled() {
  if (cache_switch == -1) {
    const char* value = std::getenv("TAVRIN_NO_CACHE");
    bool off = value && (std::strcmp(value, "1") == 0 || std::strcmp(value, "on") == 0);
    cache_switch = off ? 1 : 0;
  }
  return cache_switch == 1;
}

uint32_t AllocRgbPixel(Display* display, int screen, int r, int g, int b) {
  uint32_t key = ColorKey(r, g, b);
  uint32_t hash = ColorHash(display, screen, key);
  bool caching = !CachesDisabled();
  if (caching) {
    if (const ColorSlot* hit = FindColor(display, screen, key, hash)) return hit->pixel;
  }
  XColor color{};
  color.red = static_cast<unsigned short>((r & 0xFF) << 8);
  color.green = static_cast<unsigned short>((g & 0xFF) << 8);
  color.blue = static_cast<unsigned short>((b & 0xFF) << 8);
  color.flags = DoRed | DoGreen | DoBlue;
  ++allocation_count;
  if (!XAllocColor(display, DefaultColormap(display, screen), &color)) return BlackPixel(display, screen);
  if (caching) StoreColor(display, screen, key, hash, color.pixel);
  return color.pixel;
}

ColorCacheCounts ColorCacheCountsNow() { return ColorCacheCounts{occupied_count, allocation_count}; }
