// XDrawString16, XDrawImageString16, XDrawText and XDrawText16: text drawn
// as XDrawString draws it (glyphs only, baseline at y, in the GC's font and
// foreground), from two-byte characters or from a list of text items.
#include "display/display.h"
#include "display/display_lock.h"
#include "graphics/draw_state.h"
#include "graphics/text_measure.h"

namespace xgraphics {
namespace {

// Caller holds DisplayLock.
int DrawWide(Drawable drawable, GC gc, int x, int y, const std::wstring& text) {
  DrawTarget target = ResolveDrawTarget(drawable, gc);
  if (!target) return 0;
  DrawBracket bracket(*target.drawable, target.gc, false);
  bracket.AlignText(TA_BASELINE);
  TextOutW(bracket.dc(), x, y, text.c_str(), int(text.size()));
  return 1;
}

int DrawChar2b(Drawable drawable, GC gc, int x, int y, const XChar2b* string, int length) {
  if (!string || length < 0) return 0;
  xdisplay::DisplayLockGuard lock;
  return DrawWide(drawable, gc, x, y, WideFromChar2b(string, length));
}

// Each item moves the pen by its delta, sets the GC's font when it names
// one (the GC keeps it, as X says), draws its text and moves the pen past
// it. `Wide` turns an item's characters into UTF-16.
template <typename Item, typename Wide>
int DrawItems(Display* display, Drawable drawable, GC gc, int x, int y, const Item* items, int count, Wide wide) {
  if (!items || count < 0) return 0;
  xdisplay::DisplayLockGuard lock;
  DrawTarget target = ResolveDrawTarget(drawable, gc);
  if (!target) return 0;
  gc = target.gc;
  long long pen = x;
  for (int i = 0; i < count; ++i) {
    const Item& item = items[i];
    pen += item.delta;
    if (item.font != None) XSetFont(display, gc, item.font);
    std::wstring text = wide(item.chars, item.nchars);
    if (text.empty()) continue;
    DrawWide(drawable, gc, int(pen), y, text);
    pen += WidthWide(LoadedFont(gc->font), text);
  }
  return 1;
}

}  // namespace
}  // namespace xgraphics

using namespace xgraphics;

extern "C" int XDrawString16(Display*, Drawable drawable, GC gc, int x, int y, const XChar2b* string, int length) {
  return DrawChar2b(drawable, gc, x, y, string, length);
}

// Glyphs only, as XDrawImageString draws them.
extern "C" int XDrawImageString16(Display*, Drawable drawable, GC gc, int x, int y, const XChar2b* string,
                                  int length) {
  return DrawChar2b(drawable, gc, x, y, string, length);
}

extern "C" int XDrawText(Display* display, Drawable drawable, GC gc, int x, int y, XTextItem* items, int nitems) {
  return DrawItems(display, drawable, gc, x, y, items, nitems, WideFromBytes);
}

extern "C" int XDrawText16(Display* display, Drawable drawable, GC gc, int x, int y, XTextItem16* items,
                           int nitems) {
  return DrawItems(display, drawable, gc, x, y, items, nitems, WideFromChar2b);
}
