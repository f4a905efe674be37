// What the XBM reader and writer share.
#pragma once

namespace xgraphics {

// The largest width or height a bitmap file may give, and the largest hot
// spot coordinate: the X protocol's signed 16-bit extent.
inline constexpr unsigned kMostBitmapSide = 32767;

}  // namespace xgraphics
