/*
 * Builds the fixed table of stock pens, brushes, fonts and the default palette, and hands out
 * their handles by index. The first GetStockObject call fills the table once through the small
 * builder functions, and later calls just read it, so an index gives the same handle for the life
 * of the process. GetGuiResources reports the live GDI object count.
 */
#include <array>

#include "platform/gdi/font.h"
#include "platform/gdi/gdi32.h"
#include "platform/gdi/pen_brush.h"
#include "platform/kernel/kernel32.h"

namespace gdi {
namespace {

struct PaletteObject : GdiObjectBody {
  static constexpr GdiKind kKind = GdiKind::Palette;
};

HGDIOBJ StockPen(DWORD style, COLORREF color) {
  auto pen = std::make_unique<PenObject>();
  pen->style = style;
  pen->width = 1;
  pen->color = color;
  return AddObject(GdiKind::Pen, std::move(pen), true);
}

HGDIOBJ StockBrush(UINT style, COLORREF color) {
  auto brush = std::make_unique<BrushObject>();
  brush->style = style;
  brush->color = color;
  return AddObject(GdiKind::Brush, std::move(brush), true);
}

HGDIOBJ StockFont(DWORD pitch_and_family, int weight) {
  auto font = std::make_unique<FontObject>();
  // By GDI's convention a negative height asks for the character height without internal leading;
  // 13 pixels is about 10 points at 96 dots per inch.
  font->height = -13;
  font->weight = weight;
  font->pitch_and_family = pitch_and_family;
  return AddObject(GdiKind::Font, std::move(font), true);
}

constexpr int kStockCount = DC_PEN + 1;

std::array<HGDIOBJ, kStockCount> MakeStockObjects() {
  // Zeroed first because the stock indices have a gap: nothing is stored at 9, between NULL_PEN
  // (8) and OEM_FIXED_FONT (10), so that slot answers null.
  std::array<HGDIOBJ, kStockCount> stock{};
  stock[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
  stock[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
  stock[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
  stock[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
  stock[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
  // A real object of style BS_NULL, so that FillRect can find it and succeed without painting,
  // where an unknown handle fails.
  stock[NULL_BRUSH] = StockBrush(BS_NULL, 0);
  stock[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
  stock[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
  stock[NULL_PEN] = StockPen(PS_NULL, 0);
  stock[OEM_FIXED_FONT] = StockFont(FIXED_PITCH | FF_MODERN, FW_NORMAL);
  stock[ANSI_FIXED_FONT] = StockFont(FIXED_PITCH | FF_MODERN, FW_NORMAL);
  stock[ANSI_VAR_FONT] = StockFont(VARIABLE_PITCH | FF_SWISS, FW_NORMAL);
  stock[SYSTEM_FONT] = StockFont(VARIABLE_PITCH | FF_SWISS, FW_BOLD);
  stock[DEVICE_DEFAULT_FONT] = StockFont(VARIABLE_PITCH | FF_SWISS, FW_NORMAL);
  stock[DEFAULT_PALETTE] = AddObject(PaletteObject::kKind, std::make_unique<PaletteObject>(), true);
  stock[SYSTEM_FIXED_FONT] = StockFont(FIXED_PITCH | FF_MODERN, FW_NORMAL);
  stock[DEFAULT_GUI_FONT] = StockFont(VARIABLE_PITCH | FF_SWISS, FW_NORMAL);
  stock[DC_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
  stock[DC_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
  return stock;
}

}  // namespace
}  // namespace gdi

extern "C" HGDIOBJ GetStockObject(int index) {
  static const auto stock = gdi::MakeStockObjects();
  if (index < 0 || index >= gdi::kStockCount) return nullptr;
  return stock[index];
}

extern "C" DWORD GetGuiResources(HANDLE process, DWORD flags) {
  // A query for another process, or for a count other than GDI objects, gets 0.
  if (process != GetCurrentProcess() || flags != GR_GDIOBJECTS) return 0;
  return gdi::LiveObjectCount();
}
