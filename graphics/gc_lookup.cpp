// The index behind LiveGc: the addresses GcList owns, so that a handle is
// checked without walking the list. Drawing calls mostly reuse one GC, which
// the last-found memo answers with a single comparison. Freed records rest a
// while before their memory goes back to the allocator, so that the next GCs
// made do not take the address a stale handle still holds.
#include <algorithm>
#include <deque>
#include <unordered_set>

#include "graphics/gc.h"

namespace xgraphics {
namespace {

constexpr size_t kRestingGcs = 256;

struct GcIndex {
  std::unordered_set<const _XGC*> live;
  const _XGC* last_found = nullptr;
  std::deque<std::unique_ptr<_XGC>> resting;
};

GcIndex& Index() {
  static GcIndex index;
  return index;
}

void Retire(GcIndex& index, std::unique_ptr<_XGC> gc) {
  index.live.erase(gc.get());
  if (index.last_found == gc.get()) index.last_found = nullptr;
  gc->clip_rects = {};
  index.resting.push_back(std::move(gc));
  if (index.resting.size() > kRestingGcs) index.resting.pop_front();
}

}  // namespace

GC LiveGc(GC gc) {
  GcIndex& index = Index();
  if (gc == index.last_found && gc) return gc;
  if (!gc || !index.live.contains(gc)) return nullptr;
  index.last_found = gc;
  return gc;
}

GC AddGc(std::unique_ptr<_XGC> gc) {
  GC added = gc.get();
  Index().live.insert(added);
  try {
    GcList().push_back(std::move(gc));
  } catch (...) {
    Index().live.erase(added);
    throw;
  }
  return added;
}

bool RemoveGc(GC gc) {
  auto& list = GcList();
  auto it = std::find_if(list.begin(), list.end(), [gc](const auto& entry) { return entry.get() == gc; });
  if (it == list.end()) return false;
  std::unique_ptr<_XGC> record = std::move(*it);
  list.erase(it);
  Retire(Index(), std::move(record));
  return true;
}

void RemoveAllGcs() {
  for (auto& gc : GcList()) Retire(Index(), std::move(gc));
  GcList().clear();
}

}  // namespace xgraphics
