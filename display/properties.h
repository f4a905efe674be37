// Window properties as the display core keeps them, and what some of them
// mean to the Win32 window (its title, its size limits, its first state).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "display/display.h"

namespace xdisplay {

// The name of a predefined or interned atom; empty for one that names nothing.
std::string AtomName(Atom atom);
// The predefined atom of a name, or None.
Atom PredefinedAtom(std::string_view name);

// The window's property of that name, or null. DisplayLock held.
const WindowProperty* FindProperty(const DrawableRecord& record, std::string_view name);
// Replaces a property as XChangeProperty would, with its effects on the
// window. DisplayLock held.
void StoreProperty(Window window, std::string_view name, Atom type, int format, const void* data, size_t items);

// Frees what the window's properties gave its Win32 window; at WM_DESTROY.
void ReleaseMirroredProperties(HWND hwnd);

// The size hints of WM_NORMAL_HINTS as 18 words (flags first), if set.
std::optional<std::array<uint32_t, 18>> NormalHints(const DrawableRecord& record);
// The initial state of WM_HINTS when its StateHint is set.
std::optional<int> InitialState(const DrawableRecord& record);

}  // namespace xdisplay
