// The demo's one panel style: theme colours, the font, the name "default".
#pragma once

#include "demo/preview_widget.h"

// Allocates the style's colours, chooses its font and appends the style to
// the set, then selects it by name. Without any loadable font the failure
// text goes to standard output and no style is registered.
void RegisterDemoStyle(StyleSet& set);
