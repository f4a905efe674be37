// Choosing the backend: the first row of the table that connects wins.
#include "platform/screen/screen.h"

#include <cstdlib>
#include <mutex>
#include <new>

#include "platform/screen/x11/x11_screen.h"

namespace screen {
namespace {

using Connect = std::unique_ptr<ScreenBackend> (*)();

// A real display when one is reachable; the headless row always connects.
constexpr Connect kBackends[] = {
    CreateX11Screen,
    CreateHeadlessScreen,
};

std::unique_ptr<ScreenBackend>& Chosen() {
  static std::unique_ptr<ScreenBackend> backend;
  static std::once_flag once;
  std::call_once(once, [] {
    for (Connect connect : kBackends)
      if ((backend = connect())) return;
  });
  return backend;
}

}  // namespace

namespace {

// calloc's zero pages cost nothing until they are written, and a surface
// is usually written whole by the first paint.
class HeapSurface final : public SurfaceMemory {
 public:
  explicit HeapSurface(uint32_t* pixels) : pixels_(pixels) {}
  ~HeapSurface() override { std::free(pixels_); }
  uint32_t* Pixels() override { return pixels_; }

 private:
  uint32_t* pixels_;
};

}  // namespace

std::unique_ptr<SurfaceMemory> HeapSurfaceMemory(size_t count) {
  auto* pixels = static_cast<uint32_t*>(std::calloc(count ? count : 1, sizeof(uint32_t)));
  if (!pixels) throw std::bad_alloc();
  return std::make_unique<HeapSurface>(pixels);
}

ScreenBackend& CurrentScreen() { return *Chosen(); }

std::unique_ptr<ScreenBackend> ReplaceScreen(std::unique_ptr<ScreenBackend> backend) {
  if (!backend) return nullptr;
  std::unique_ptr<ScreenBackend>& slot = Chosen();
  std::swap(slot, backend);
  return backend;
}

}  // namespace screen
