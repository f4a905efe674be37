#include "platform/user/user_state.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

#include "platform/gdi/device_context.h"
#include "platform/kernel/kernel32.h"

namespace user {
namespace {

constexpr uint64_t kSlotBits = 32;

struct QueueRegistry {
  std::mutex mutex;
  std::vector<std::weak_ptr<ThreadQueue>> queues;
};

QueueRegistry& Registry() {
  static QueueRegistry registry;
  return registry;
}

// A handle packs the slot (plus one, so it is never null) and the slot's
// generation, so a handle of a destroyed window never names its successor.
HWND MakeHandle(size_t slot, uint32_t generation) {
  return reinterpret_cast<HWND>((uint64_t(generation) << kSlotBits) | uint64_t(slot + 1));
}

bool SplitHandle(HWND hwnd, size_t* slot, uint32_t* generation) {
  uint64_t value = reinterpret_cast<uint64_t>(hwnd);
  uint64_t low = value & ((uint64_t(1) << kSlotBits) - 1);
  if (low == 0) return false;
  *slot = size_t(low - 1);
  *generation = uint32_t(value >> kSlotBits);
  return true;
}

}  // namespace

ThreadQueue::ThreadQueue()
    : thread(std::this_thread::get_id()), thread_id(GetCurrentThreadId()), wake_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

ThreadQueue::~ThreadQueue() {
  if (wake_fd >= 0) close(wake_fd);
  if (poll_fd >= 0) close(poll_fd);
}

void ThreadQueue::Wake() {
  changed = true;
  // One write is enough until the waiter drains it.
  if (wake_fd < 0 || wake_signalled) return;
  wake_signalled = true;
  uint64_t one = 1;
  // A full counter already wakes the waiter; nothing is lost by failing.
  [[maybe_unused]] ssize_t written = write(wake_fd, &one, sizeof one);
}

void ThreadQueue::DrainWake() {
  wake_signalled = false;
  uint64_t count;
  [[maybe_unused]] ssize_t got = read(wake_fd, &count, sizeof count);
}

UserState& State() {
  static UserState state;
  return state;
}

std::unique_lock<std::mutex> Lock() { return std::unique_lock(State().mutex); }

namespace {

// The thread's hold on its queue. When the thread ends, messages still sent
// to it will never be handled: their senders stop waiting.
struct QueueOwner {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueOwner() {
    if (!queue) return;
    auto lock = Lock();
    queue->alive = false;
    AbandonSent(*queue, nullptr);
  }
};

}  // namespace

std::shared_ptr<ThreadQueue> CurrentQueue() {
  thread_local QueueOwner owner;
  if (!owner.queue) {
    owner.queue = std::make_shared<ThreadQueue>();
    QueueRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    std::erase_if(registry.queues, [](const std::weak_ptr<ThreadQueue>& q) { return q.expired(); });
    registry.queues.push_back(owner.queue);
  }
  return owner.queue;
}

std::shared_ptr<ThreadQueue> FindThreadQueue(DWORD thread_id) {
  QueueRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  for (auto& weak : registry.queues)
    if (auto queue = weak.lock(); queue && queue->thread_id == thread_id) return queue;
  return nullptr;
}

WindowRecord* FindWindowRecord(HWND hwnd) {
  size_t slot;
  uint32_t generation;
  if (!SplitHandle(hwnd, &slot, &generation)) return nullptr;
  UserState& state = State();
  if (slot >= state.slots.size()) return nullptr;
  UserState::Slot& entry = state.slots[slot];
  if (entry.generation != generation || !entry.record) return nullptr;
  return entry.record.get();
}

WindowRecord* CheckWindow(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return record;
}

HWND AddWindowRecord(std::unique_ptr<WindowRecord> record) {
  UserState& state = State();
  size_t slot = 0;
  while (slot < state.slots.size() && state.slots[slot].record) ++slot;
  if (slot == state.slots.size()) state.slots.emplace_back();
  UserState::Slot& entry = state.slots[slot];
  ++entry.generation;
  if (entry.generation == 0) ++entry.generation;
  HWND handle = MakeHandle(slot, entry.generation);
  record->handle = handle;
  entry.record = std::move(record);
  return handle;
}

void RemoveWindowRecord(HWND hwnd) {
  size_t slot;
  uint32_t generation;
  if (!FindWindowRecord(hwnd) || !SplitHandle(hwnd, &slot, &generation)) return;
  State().slots[slot].record.reset();
  std::erase(State().z_order, hwnd);
}

void PostToQueue(ThreadQueue& queue, const MSG& msg) {
  queue.posted.push_back(msg);
  queue.Wake();
}

void PostInput(ThreadQueue& queue, const MSG& msg) {
  // Mouse moves coalesce: only the latest position waits in the queue.
  if (msg.message == WM_MOUSEMOVE && !queue.input.empty() && queue.input.back().message == WM_MOUSEMOVE &&
      queue.input.back().hwnd == msg.hwnd)
    queue.input.back() = msg;
  else
    queue.input.push_back(msg);
  queue.Wake();
}

LRESULT SendToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC procedure = nullptr;
  std::shared_ptr<ThreadQueue> owner;
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record) return 0;
    procedure = record->procedure;
    owner = record->queue;
  }
  // A window procedure runs only on the thread that owns the window.
  if (owner->thread != std::this_thread::get_id()) return SendToOtherThread(hwnd, owner, message, wParam, lParam);
  return procedure(hwnd, message, wParam, lParam);
}

bool OwnedByOtherThread(const WindowRecord& record) { return record.queue->thread != std::this_thread::get_id(); }

void NotifyWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadQueue> owner;
  {
    auto lock = Lock();
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record) return;
    if (OwnedByOtherThread(*record)) {
      NotifyOtherThread(hwnd, *record->queue, message, wParam, lParam);
      return;
    }
  }
  SendToWindow(hwnd, message, wParam, lParam);
}

HWND WindowAtPoint(POINT point) {
  for (HWND hwnd : State().z_order) {
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || !record->visible || record->minimized) continue;
    const RECT& r = record->window;
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return hwnd;
  }
  return nullptr;
}

DWORD MessageTime(DWORD time) { return time ? time : GetTickCount(); }

std::string ToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(std::max(size, 0)), '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

void WakeAllQueues() {
  QueueRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  for (auto& weak : registry.queues)
    if (auto queue = weak.lock()) queue->Wake();
}

void QuitAllQueues() {
  QueueRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  for (auto& weak : registry.queues) {
    if (auto queue = weak.lock()) {
      queue->quit_pending = true;
      queue->Wake();
    }
  }
}

}  // namespace user

using namespace user;

extern "C" void PlatformTest_ResetUser(void) {
  std::vector<HDC> dcs;
  {
    auto lock = Lock();
    UserState& state = State();
    for (UserState::Slot& slot : state.slots) {
      if (!slot.record) continue;
      dcs.insert(dcs.end(), slot.record->dcs.begin(), slot.record->dcs.end());
      slot.record.reset();
    }
    state.z_order.clear();
    state.input = InputState{};
    QueueRegistry& registry = Registry();
    std::lock_guard registry_lock(registry.mutex);
    for (auto& weak : registry.queues) {
      auto queue = weak.lock();
      if (!queue) continue;
      AbandonSent(*queue, nullptr);
      queue->posted.clear();
      queue->input.clear();
      queue->quit_pending = false;
      queue->quit_code = 0;
      queue->changed = false;
      std::fill(std::begin(queue->key_state), std::end(queue->key_state), BYTE(0));
      queue->DrainWake();
    }
  }
  for (HDC dc : dcs) gdi::DestroyDc(dc);
  ResetClasses();
}
