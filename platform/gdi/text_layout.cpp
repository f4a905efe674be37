/*
 * Turns a text into placed glyph blocks and keeps the results keyed by face, style, stride and
 * characters. LayoutFor first drops results from an older glyph cache generation, then looks the
 * text up, and calls LayOut only on a miss or for a long text. Both the cache and the single slot
 * for long texts are shared static state, so a returned layout has to be used before the next
 * call.
 */
#include "platform/gdi/text_layout.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace gdi {
namespace {

// Status lines, titles and labels are short; a text longer than this is
// laid out at every call rather than kept.
constexpr int kLongestKeptText = 256;
constexpr size_t kMostKeptTexts = 512;

// What a layout depends on besides the glyph cache: the face at its size and
// style, the stride its offsets are counted in, and the characters.
struct LayoutKeyView {
  uint32_t face_id;
  uint8_t style;
  ptrdiff_t stride;
  std::wstring_view text;
  bool operator==(const LayoutKeyView&) const = default;
};

struct LayoutKey {
  uint32_t face_id;
  uint8_t style;
  ptrdiff_t stride;
  std::wstring text;
  LayoutKeyView View() const { return {face_id, style, stride, text}; }
};

// Both overloads hash through the view, so a stored key and a borrowed one with equal fields land
// in the same bucket. Being transparent, together with LayoutKeyEqual, lets find take a view
// without allocating a string.
struct LayoutKeyHash {
  using is_transparent = void;
  size_t operator()(const LayoutKeyView& key) const {
    size_t mixed = std::hash<std::wstring_view>()(key.text);
    // Shifts bind tighter than ^, so face 3, style 1 and stride 0 mix as 0x301 before the
    // multiply. Overlapping bits cost only a collision, since equality compares each field.
    mixed ^= (uint64_t(key.face_id) << 8 ^ key.style ^ uint64_t(key.stride) << 32) * 0x9E3779B97F4A7C15ull;
    return mixed;
  }
  size_t operator()(const LayoutKey& key) const { return (*this)(key.View()); }
};

struct LayoutKeyEqual {
  using is_transparent = void;
  static LayoutKeyView View(const LayoutKeyView& key) { return key; }
  static LayoutKeyView View(const LayoutKey& key) { return key.View(); }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return View(a) == View(b);
  }
};

struct LayoutCache {
  std::unordered_map<LayoutKey, Layout, LayoutKeyHash, LayoutKeyEqual> layouts;
  uint64_t glyph_generation = 0;
  Layout uncached;
};

LayoutCache& Cache() {
  static LayoutCache cache;
  return cache;
}

}  // namespace

void LayOut(ResolvedFace& face, const WCHAR* text, int count, ptrdiff_t stride, Layout& layout) {
  layout.glyphs.clear();
  // One slot per UTF-16 unit is the upper bound, as a glyph uses up at least one unit; the
  // unchecked writes through block rely on it. The resize after the loop cuts off unused slots.
  layout.blocks.resize(size_t(count));
  WeightedRows* block = layout.blocks.data();
  // Inverted limits, so the first glyph with pixels sets all four edges. If there is none they
  // stay, and callers must test blocks for empty before adding to them.
  Box ink{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  const bool quick = QuickGlyphsCurrent(face);
  int64_t pen = 0;
  for (int at = 0; at < count;) {
    const GlyphImage& glyph = *NextGlyph(face, quick, text, count, at);
    layout.glyphs.push_back(&glyph);
    const int64_t x = pen + glyph.left, y = -int64_t(glyph.top), groups = WeightGroups(glyph.width);
    // The pen moves before the skip below, so a space still widens the text though it adds no
    // block.
    pen += glyph.advance;
    if (glyph.rows <= 0 || groups <= 0) continue;
    *block++ = WeightedRows{y * stride + x, glyph.weights.data(), groups, glyph.rows};
    // The right edge counts whole groups because the vector blend writes them whole: a glyph 10
    // wide at x = 3 has 2 groups and reaches 19, not 13.
    ink = Box{std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + groups * kWeightGroupPixels),
              std::max(ink.bottom, y + glyph.rows)};
  }
  layout.blocks.resize(size_t(block - layout.blocks.data()));
  layout.ink = ink;
  layout.width = pen;
}

const Layout& LayoutFor(ResolvedFace& face, const WCHAR* text, int count, ptrdiff_t stride) {
  LayoutCache& cache = Cache();
  if (cache.glyph_generation != GlyphCacheGeneration()) {
    cache.layouts.clear();
    cache.glyph_generation = GlyphCacheGeneration();
  }
  if (count > kLongestKeptText) {
    LayOut(face, text, count, stride, cache.uncached);
    return cache.uncached;
  }
  const LayoutKeyView key{face.face_id, face.style, stride, std::wstring_view(text, size_t(count))};
  if (auto found = cache.layouts.find(key); found != cache.layouts.end()) return found->second;
  // At 512 kept texts the map is emptied before the insertion, so the reference taken next stays
  // good while LayOut fills it.
  if (cache.layouts.size() >= kMostKeptTexts) cache.layouts.clear();
  Layout& layout = cache.layouts[LayoutKey{key.face_id, key.style, key.stride, std::wstring(key.text)}];
  LayOut(face, text, count, stride, layout);
  return layout;
}

}  // namespace gdi
