#include "platform/gdi/shape_layers.h"

#include <algorithm>

namespace gdi {

RowSpans::RowSpans(int64_t row_begin, int64_t row_end)
    : row_begin_(row_begin), row_end_(std::max(row_begin, row_end)) {}

void RowSpans::Add(int64_t y, int64_t x0, int64_t x1) {
  if (y < row_begin_ || y >= row_end_ || x0 >= x1) return;
  // Room for a few spans a row at once, rather than growing a step at a time.
  if (added_.empty()) added_.reserve(size_t(row_end_ - row_begin_) * 2);
  added_.push_back(Entry{y, x0, x1});
  settled_ = false;
}

void RowSpans::Settle() {
  std::sort(added_.begin(), added_.end());
  merged_.clear();
  merged_.reserve(added_.size());
  row_starts_.assign(size_t(row_end_ - row_begin_) + 1, 0);
  size_t next = 0;
  for (int64_t y = row_begin_; y < row_end_; ++y) {
    const size_t first = merged_.size();
    row_starts_[size_t(y - row_begin_)] = first;
    for (; next < added_.size() && added_[next].y == y; ++next) {
      const Entry& e = added_[next];
      if (merged_.size() > first && e.x0 <= merged_.back().second)
        merged_.back().second = std::max(merged_.back().second, e.x1);
      else
        merged_.emplace_back(e.x0, e.x1);
    }
  }
  row_starts_.back() = merged_.size();
  settled_ = true;
}

std::span<const RowSpans::Span> RowSpans::Row(int64_t y) {
  if (!settled_) Settle();
  const size_t index = size_t(y - row_begin_);
  return std::span<const Span>(merged_.data() + row_starts_[index], row_starts_[index + 1] - row_starts_[index]);
}

namespace {

using Spans = std::vector<RowSpans::Span>;
using SpanList = std::span<const RowSpans::Span>;

// a minus b, both sorted and merged.
void Subtract(SpanList a, const Spans& b, Spans& out) {
  out.clear();
  size_t j = 0;
  for (auto [x0, x1] : a) {
    while (j < b.size() && b[j].second <= x0) ++j;
    int64_t start = x0;
    for (size_t k = j; k < b.size() && b[k].first < x1; ++k) {
      if (b[k].first > start) out.emplace_back(start, b[k].first);
      start = std::max(start, b[k].second);
    }
    if (start < x1) out.emplace_back(start, x1);
  }
}

void Merge(const Spans& a, SpanList b, Spans& out) {
  out.clear();
  std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  size_t n = 0;
  for (size_t k = 0; k < out.size(); ++k) {
    if (n > 0 && out[k].first <= out[n - 1].second)
      out[n - 1].second = std::max(out[n - 1].second, out[k].second);
    else
      out[n++] = out[k];
  }
  out.resize(n);
}

void PaintSpan(Raster& raster, const Layer& layer, int64_t y, int64_t x0, int64_t x1) {
  if (layer.pattern)
    raster.BrushSpan(y, x0, x1, *layer.pattern);
  else
    raster.Span(y, x0, x1, layer.pixel);
}

}  // namespace

void PaintLayers(Raster& raster, const std::vector<Layer>& layers) {
  if (layers.empty()) return;
  int64_t begin = layers.front().spans->RowBegin(), end = layers.front().spans->RowEnd();
  Spans covered, visible, merged;
  for (int64_t y = begin; y < end; ++y) {
    covered.clear();
    for (const Layer& layer : layers) {
      SpanList row = layer.spans->Row(y);
      if (row.empty()) continue;
      if (covered.empty()) {
        // Nothing above hides any of it.
        for (auto [x0, x1] : row) PaintSpan(raster, layer, y, x0, x1);
        covered.assign(row.begin(), row.end());
        continue;
      }
      Subtract(row, covered, visible);
      for (auto [x0, x1] : visible) PaintSpan(raster, layer, y, x0, x1);
      Merge(covered, row, merged);
      covered.swap(merged);
    }
  }
}

}  // namespace gdi
