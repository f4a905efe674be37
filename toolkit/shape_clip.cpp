// Clip rectangles from mask runs. Runs come row by row from the top, left to
// right; a row whose runs repeat those of the row above only makes that
// row's band one taller, so a shape's straight rows become one band and its
// clip costs a handful of rectangles rather than one per run.
#include "toolkit/shape_clip.h"

#include <cstdint>

namespace {

constexpr int32_t kLargestField = INT16_MAX;

bool SameColumns(const MaskRun* a, const MaskRun* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (a[i].runStart != b[i].runStart || a[i].runEnd != b[i].runEnd) return false;
  }
  return true;
}

}  // namespace

bool ClipRectanglesFit(int32_t width, int32_t height) { return width <= kLargestField && height <= kLargestField; }

void ClipRectanglesOfRuns(const std::vector<MaskRun>& runs, std::vector<XRectangle>& rectangles) {
  rectangles.clear();
  // The previous row's runs and the band its rectangles open.
  const MaskRun* previous = nullptr;
  size_t previousCount = 0;
  size_t bandStart = 0;
  for (size_t first = 0; first < runs.size();) {
    const int32_t row = runs[first].runRow;
    size_t last = first;
    while (last < runs.size() && runs[last].runRow == row) ++last;
    const size_t count = last - first;
    const bool extends = previous != nullptr && previous->runRow + 1 == row && previousCount == count &&
                         SameColumns(previous, &runs[first], count);
    if (extends) {
      for (size_t i = bandStart; i < rectangles.size(); ++i) ++rectangles[i].height;
    } else {
      bandStart = rectangles.size();
      for (size_t i = first; i < last; ++i) {
        rectangles.push_back(XRectangle{short(runs[i].runStart), short(row),
                                        static_cast<unsigned short>(runs[i].runEnd - runs[i].runStart), 1});
      }
    }
    previous = &runs[first];
    previousCount = count;
    first = last;
  }
}
