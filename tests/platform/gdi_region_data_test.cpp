// GetRegionData: the size query, and the header and banded rectangles it
// copies out.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32.h"

namespace {

TEST(RegionData, GivesItsSizeThenItsRectanglesInBandOrder) {
  HRGN region = CreateRectRgn(10, 0, 20, 5);
  HRGN more = CreateRectRgn(0, 0, 5, 5);
  ASSERT_EQ(CombineRgn(region, region, more, RGN_OR), COMPLEXREGION);
  const DWORD size = GetRegionData(region, 0, nullptr);
  ASSERT_EQ(size, sizeof(RGNDATAHEADER) + 2 * sizeof(RECT));

  std::vector<char> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  EXPECT_EQ(GetRegionData(region, size - 1, data), 0u);
  ASSERT_EQ(GetRegionData(region, size, data), size);
  EXPECT_EQ(data->rdh.dwSize, sizeof(RGNDATAHEADER));
  EXPECT_EQ(data->rdh.iType, DWORD(RDH_RECTANGLES));
  EXPECT_EQ(data->rdh.nCount, 2u);
  EXPECT_EQ(data->rdh.nRgnSize, 2 * sizeof(RECT));
  EXPECT_EQ(data->rdh.rcBound.left, 0);
  EXPECT_EQ(data->rdh.rcBound.right, 20);
  const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
  EXPECT_EQ(rects[0].left, 0);
  EXPECT_EQ(rects[0].right, 5);
  EXPECT_EQ(rects[1].left, 10);
  EXPECT_EQ(rects[1].bottom, 5);

  // Rectangles united one at a time, out of row order, are counted as the
  // bands they make.
  HRGN built = CreateRectRgn(0, 0, 0, 0);
  for (int y : {6, 0, 4, 2}) {
    HRGN row = CreateRectRgn(0, y, 4, y + 1);
    CombineRgn(built, built, row, RGN_OR);
    DeleteObject(row);
  }
  EXPECT_EQ(GetRegionData(built, 0, nullptr), sizeof(RGNDATAHEADER) + 4 * sizeof(RECT));
  DeleteObject(built);

  HRGN empty = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetRegionData(empty, 0, nullptr), sizeof(RGNDATAHEADER));
  DeleteObject(more);
  DeleteObject(empty);
  DeleteObject(region);
  EXPECT_EQ(GetRegionData(region, 0, nullptr), 0u);
}

}  // namespace
