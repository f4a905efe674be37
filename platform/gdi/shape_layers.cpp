#include "platform/gdi/shape_layers.h"

#include <algorithm>

namespace gdi {

RowSpans::RowSpans(int64_t row_begin, int64_t row_end)
    : row_begin_(row_begin), row_end_(std::max(row_begin, row_end)) {
  rows_.resize(size_t(row_end_ - row_begin_));
  sorted_.assign(rows_.size(), true);
}

void RowSpans::Add(int64_t y, int64_t x0, int64_t x1) {
  if (y < row_begin_ || y >= row_end_ || x0 >= x1) return;
  size_t index = size_t(y - row_begin_);
  rows_[index].emplace_back(x0, x1);
  sorted_[index] = false;
}

const std::vector<std::pair<int64_t, int64_t>>& RowSpans::Row(int64_t y) {
  size_t index = size_t(y - row_begin_);
  auto& row = rows_[index];
  if (!sorted_[index]) {
    std::sort(row.begin(), row.end());
    size_t out = 0;
    for (size_t k = 0; k < row.size(); ++k) {
      if (out > 0 && row[k].first <= row[out - 1].second)
        row[out - 1].second = std::max(row[out - 1].second, row[k].second);
      else
        row[out++] = row[k];
    }
    row.resize(out);
    sorted_[index] = true;
  }
  return row;
}

namespace {

using Spans = std::vector<std::pair<int64_t, int64_t>>;

// a minus b, both sorted and merged.
void Subtract(const Spans& a, const Spans& b, Spans& out) {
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

void Merge(const Spans& a, const Spans& b, Spans& out) {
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

}  // namespace

void PaintLayers(Raster& raster, const std::vector<Layer>& layers) {
  if (layers.empty()) return;
  int64_t begin = layers.front().spans->RowBegin(), end = layers.front().spans->RowEnd();
  Spans covered, visible, merged;
  for (int64_t y = begin; y < end; ++y) {
    covered.clear();
    for (const Layer& layer : layers) {
      const Spans& row = layer.spans->Row(y);
      Subtract(row, covered, visible);
      for (auto [x0, x1] : visible) raster.Span(y, x0, x1, layer.pixel);
      Merge(covered, row, merged);
      covered.swap(merged);
    }
  }
}

}  // namespace gdi
