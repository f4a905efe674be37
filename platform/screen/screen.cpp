// Choosing the backend: the first row of the table that connects wins.
#include "platform/screen/screen.h"

#include <mutex>
#include <vector>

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

class HeapSurface final : public SurfaceMemory {
 public:
  explicit HeapSurface(size_t count) : pixels_(count, 0) {}
  uint32_t* Pixels() override { return pixels_.data(); }

 private:
  std::vector<uint32_t> pixels_;
};

}  // namespace

std::unique_ptr<SurfaceMemory> HeapSurfaceMemory(size_t count) { return std::make_unique<HeapSurface>(count); }

ScreenBackend& CurrentScreen() { return *Chosen(); }

std::unique_ptr<ScreenBackend> ReplaceScreen(std::unique_ptr<ScreenBackend> backend) {
  if (!backend) return nullptr;
  std::unique_ptr<ScreenBackend>& slot = Chosen();
  std::swap(slot, backend);
  return backend;
}

}  // namespace screen
