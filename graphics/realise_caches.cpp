#include <map>

#include "graphics/realise.h"

namespace xgraphics {
namespace {

// Entries are never replaced or removed, and their objects live until the
// process ends; a full cache takes no more.
template <class Key, class Handle, size_t Limit>
class BoundedHandleCache {
 public:
  Handle Find(const Key& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second;
  }
  bool Insert(const Key& key, Handle handle) {
    if (entries_.size() >= Limit) return false;
    return entries_.emplace(key, handle).second;
  }
  size_t Size() const { return entries_.size(); }

 private:
  std::map<Key, Handle> entries_;
};

using PenCache = BoundedHandleCache<PenKey, HPEN, kPenCacheLimit>;
using BrushCache = BoundedHandleCache<uint32_t, HBRUSH, kBrushCacheLimit>;
using ClipRegionCache = BoundedHandleCache<ClipRegionKey, HRGN, kClipRegionCacheLimit>;

PenCache& Pens() {
  static PenCache cache;
  return cache;
}

BrushCache& Brushes() {
  static BrushCache cache;
  return cache;
}

ClipRegionCache& ClipRegions() {
  static ClipRegionCache cache;
  return cache;
}

}  // namespace

HPEN FindCachedPen(const PenKey& key) { return Pens().Find(key); }
bool CachePen(const PenKey& key, HPEN pen) { return Pens().Insert(key, pen); }
HBRUSH FindCachedBrush(uint32_t foreground) { return Brushes().Find(foreground); }
bool CacheBrush(uint32_t foreground, HBRUSH brush) { return Brushes().Insert(foreground, brush); }
HRGN FindCachedClipRegion(const ClipRegionKey& key) { return ClipRegions().Find(key); }
bool CacheClipRegion(const ClipRegionKey& key, HRGN region) { return ClipRegions().Insert(key, region); }

size_t PenCacheSize() { return Pens().Size(); }
size_t BrushCacheSize() { return Brushes().Size(); }
size_t ClipRegionCacheSize() { return ClipRegions().Size(); }

}  // namespace xgraphics
