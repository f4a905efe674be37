#include <cstdint>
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

// A mask's region grows with its runs, so a mask whose content changes every
// frame would fill the cache with large regions nobody asks for again. Past
// its byte bound the cache is emptied whole; past its entry count it takes no
// more. A region in the cache is selected into a device context only for the
// length of one drawing call, which copies it, so deleting one is safe
// between calls.
class ClipRegionCache {
 public:
  HRGN Find(const ClipRegionKey& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second.region;
  }
  bool Insert(const ClipRegionKey& key, HRGN region) {
    const size_t bytes = GetRegionData(region, 0, nullptr);
    if (bytes > kClipRegionCacheBytes) return false;
    if (bytes_ + bytes > kClipRegionCacheBytes) Clear();
    if (entries_.size() >= kClipRegionCacheLimit) return false;
    if (!entries_.emplace(key, Entry{region, bytes}).second) return false;
    bytes_ += bytes;
    return true;
  }
  // Every entry of the mask: the keys sort by mask first.
  void DropMask(Pixmap mask) {
    auto first = entries_.lower_bound(ClipRegionKey{mask, INT32_MIN, INT32_MIN, INT32_MIN, 0});
    auto last = first;
    for (; last != entries_.end() && last->first.clip_mask == mask; ++last) Release(last->second);
    entries_.erase(first, last);
  }
  void Clear() {
    for (auto& [key, entry] : entries_) Release(entry);
    entries_.clear();
  }
  size_t Size() const { return entries_.size(); }
  size_t Bytes() const { return bytes_; }

 private:
  struct Entry {
    HRGN region;
    size_t bytes;
  };
  void Release(const Entry& entry) {
    DeleteObject(entry.region);
    bytes_ -= entry.bytes;
  }
  std::map<ClipRegionKey, Entry> entries_;
  size_t bytes_ = 0;
};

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
size_t ClipRegionCacheBytes() { return ClipRegions().Bytes(); }
void DropCachedClipRegions(Pixmap mask) { ClipRegions().DropMask(mask); }
void DropAllCachedClipRegions() { ClipRegions().Clear(); }

}  // namespace xgraphics
