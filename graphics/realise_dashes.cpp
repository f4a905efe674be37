// Dash lists as GDI user styles. X lengths are pixels along the line, on
// first, and an odd list runs twice to make one cycle; GDI's user style
// takes at most 16 lengths and always starts with a dash, so the dash
// offset rotates the cycle and, where it starts inside a dash or a gap,
// the piece before the cut moves to the end with a zero-length gap or dash
// beside it, keeping dashes and gaps in turn. A list that does not fit
// draws with the standard dash.
#include <vector>

#include "graphics/draw_state.h"
#include "graphics/realise.h"

namespace xgraphics {
namespace {

constexpr size_t kMostUserStyleEntries = 16;

struct Piece {
  uint32_t length;
  bool on;
};

std::vector<uint32_t> RotatedCycle(const _XGC& gc) {
  std::vector<uint32_t> cycle(gc.dashes.begin(), gc.dashes.end());
  if (cycle.size() % 2) cycle.insert(cycle.end(), gc.dashes.begin(), gc.dashes.end());
  int64_t total = 0;
  for (uint32_t length : cycle) total += length;
  // The protocol carries the offset as 16 bits without a sign.
  int64_t offset = int64_t(uint16_t(gc.dash_offset)) % total;
  if (offset == 0) return cycle;
  size_t k = 0;
  for (; offset >= int64_t(cycle[k]); ++k) offset -= cycle[k];
  // Entry k is cut `offset` into its length: its rest leads, the part
  // before the cut closes the cycle.
  std::vector<Piece> pieces{{cycle[k] - uint32_t(offset), k % 2 == 0}};
  for (size_t j = 1; j < cycle.size(); ++j) {
    size_t index = (k + j) % cycle.size();
    pieces.push_back({cycle[index], index % 2 == 0});
  }
  if (offset > 0) pieces.push_back({uint32_t(offset), k % 2 == 0});
  std::vector<uint32_t> rotated;
  for (const Piece& piece : pieces) {
    if (piece.on != (rotated.size() % 2 == 0)) rotated.push_back(0);
    rotated.push_back(piece.length);
  }
  if (rotated.size() % 2) rotated.push_back(0);
  return rotated;
}

}  // namespace

PenKey PenKeyFor(const _XGC& gc) {
  PenKey key{gc.foreground, PenWidth(gc), PenStyleBits(gc)};
  bool dashed = gc.line_style == LineOnOffDash || gc.line_style == LineDoubleDash;
  if (!dashed || !gc.has_dash_list || gc.dashes.empty()) return key;
  std::vector<uint32_t> cycle = RotatedCycle(gc);
  if (cycle.size() > kMostUserStyleEntries) return key;
  key.style_bits = (key.style_bits & ~uint32_t(PS_STYLE_MASK)) | PS_USERSTYLE;
  for (size_t k = 0; k < cycle.size(); ++k) key.dashes[k] = uint8_t(cycle[k]);
  key.dash_count = uint8_t(cycle.size());
  return key;
}

HPEN MakeKeyedPen(const PenKey& key) {
  if (key.dash_count == 0) return MakePen(key.foreground, key.width, key.style_bits);
  COLORREF colour = PixelToColorref(key.foreground);
  LOGBRUSH brush{BS_SOLID, colour, 0};
  DWORD lengths[kMostUserStyleEntries];
  for (size_t k = 0; k < key.dash_count; ++k) lengths[k] = key.dashes[k];
  if (HPEN pen = ExtCreatePen(PS_GEOMETRIC | key.style_bits, DWORD(key.width), &brush, key.dash_count, lengths))
    return pen;
  return CreatePen(PS_SOLID, key.width, colour);
}

}  // namespace xgraphics
