// The font calls find a record's font by the fid they read from it, so a
// record freed by XFreeFont or XCloseDisplay must be recognised by its
// address before it is read.
#pragma once

#include "X11/Xlib.h"

namespace xgraphics {

// Called with DisplayLock held. Whether the address is a record the library
// freed and has not handed out again: such a pointer is stale and is
// answered without reading it.
bool FreedFontRecord(const XFontStruct* font);
// Frees a record of the font table. Its memory rests a while before it goes
// back to the allocator, so that the next fonts loaded do not take the
// address a stale pointer still holds.
void RetireFontRecord(XFontStruct* font);
void NoteFontRecordHandedOut(const XFontStruct* font);

}  // namespace xgraphics
