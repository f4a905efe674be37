// The `--shot` path: the painted window written as a binary PPM file.
#pragma once

#include <optional>
#include <vector>

struct DemoSession;

// The window's 760 x 560 pixels as a binary PPM: the header
// "P6\n760 560\n255\n" and three bytes per pixel, rows top to bottom.
// Nothing when the window's pixels cannot be read.
std::optional<std::vector<unsigned char>> ScreenshotBytes(DemoSession& session);

// Writes the screenshot to `path` and ends the program: status 0 when the
// whole file was written and closed, 1 otherwise, when the file that was at
// `path` is left as it was. Either way the display is closed and the session
// released.
int WriteScreenshot(DemoSession& session, const char* path);
