// The demo's twelve colour themes and the start-up routine that picks one
// from the command line or TAVRIN_THEME.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kThemeCount = 12;
inline constexpr int kThemeColorSlots = 18;

// The slots that something reads; the others are kept for completeness.
enum ThemeSlot : int {
  kThemeBackground = 0,
  kThemeText = 1,
  kThemeSurface = 2,
  kThemeBorder = 5,
  kThemeMuted = 6,
};

struct ThemeRecord {
  const char* key;
  const char* title;
  const char* description;
  uint8_t dark;
  // Red, green, blue per slot.
  std::array<std::array<uint8_t, 3>, kThemeColorSlots> colors;
};

// In the order of matching and of the list.
extern const std::array<ThemeRecord, kThemeCount> ThemeTable;

// The chosen theme; null until SelectTheme chooses one, and then the readers
// use their own built-in colours.
extern const ThemeRecord* CurrentTheme;

// What SelectTheme tells start-up to do.
enum SelectThemeResult : int {
  kThemeGoOn = 0,
  kThemeListPrinted = 1,
  kThemeUnknown = 2,
};

// Reads the theme options from the arguments (or TAVRIN_THEME when none
// names a theme). outArgs receives the program name and every argument that
// is not a theme option, outCount how many; outArgs must hold argc entries
// (at least one). Any of the three outputs may be null when not wanted.
// The list goes to standard output on request; errors and the list go to
// standard error.
int SelectTheme(int argc, const char* const* argv, int* outCount, const char** outArgs,
                const ThemeRecord** outTheme);
