// The demo's start-up steps that come before the display is opened.
#pragma once

#include <optional>

// Step 1: the theme. Returns the exit status when the program ends here (0
// after the requested theme list, 2 after an unknown theme); nothing when it
// goes on.
std::optional<int> SelectStartupTheme(int argc, char** argv);
