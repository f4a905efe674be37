#include "demo/themes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::array<std::array<uint8_t, 3>, kThemeColorSlots> Palette(
    const std::array<uint32_t, kThemeColorSlots>& rgb) {
  std::array<std::array<uint8_t, 3>, kThemeColorSlots> colors{};
  for (int slot = 0; slot < kThemeColorSlots; ++slot)
    colors[slot] = {uint8_t(rgb[slot] >> 16), uint8_t(rgb[slot] >> 8), uint8_t(rgb[slot])};
  return colors;
}

}  // namespace

const std::array<ThemeRecord, kThemeCount> ThemeTable{{
    {"github-dark", "GitHub Dark",
     "GitHub Primer dark; most-installed VS Code color theme family.", 1,
     Palette({0x0d1117, 0xe6edf3, 0x161b22, 0x2f81f7, 0x1f6feb, 0x30363d, 0x8b949e, 0x3fb950, 0xd29922,
              0xf85149, 0x2f81f7, 0x3fb950, 0xd29922, 0xf85149, 0xbc8cff, 0x39c5cf, 0xdb6d28, 0xf778ba})},
    {"one-dark", "One Dark",
     "Atom One Dark blue-grey dark theme.", 1,
     Palette({0x282c34, 0xabb2bf, 0x21252b, 0x61afef, 0x3e4451, 0x4b5263, 0x828997, 0x98c379, 0xe5c07b,
              0xe06c75, 0x61afef, 0x98c379, 0xe5c07b, 0xe06c75, 0xc678dd, 0x56b6c2, 0xd19a66, 0xabb2bf})},
    {"dracula", "Dracula",
     "Dark purple-grey with candy-bright pink, purple, green and cyan.", 1,
     Palette({0x282a36, 0xf8f8f2, 0x343746, 0xbd93f9, 0x44475a, 0x44475a, 0x6272a4, 0x50fa7b, 0xf1fa8c,
              0xff5555, 0xbd93f9, 0x50fa7b, 0xf1fa8c, 0xff5555, 0xff79c6, 0x8be9fd, 0xffb86c, 0xf8f8f2})},
    {"monokai", "Monokai",
     "Sublime-era olive-black with hot pink, lime and orange.", 1,
     Palette({0x272822, 0xf8f8f2, 0x3e3d31, 0x66d9ef, 0x49483e, 0x75715e, 0xa59f85, 0xa6e22e, 0xe6db74,
              0xf92672, 0x66d9ef, 0xa6e22e, 0xe6db74, 0xf92672, 0xae81ff, 0xa1efe4, 0xfd971f, 0xf8f8f2})},
    {"tokyo-night", "Tokyo Night",
     "Deep blue-black city-night palette with neon blue and violet.", 1,
     Palette({0x1a1b26, 0xc0caf5, 0x24283b, 0x7aa2f7, 0x292e42, 0x3b4261, 0x9aa5ce, 0x9ece6a, 0xe0af68,
              0xf7768e, 0x7aa2f7, 0x9ece6a, 0xe0af68, 0xf7768e, 0xbb9af7, 0x7dcfff, 0xff9e64, 0x73daca})},
    {"catppuccin-mocha", "Catppuccin Mocha",
     "Soothing pastel dark flavour of Catppuccin.", 1,
     Palette({0x1e1e2e, 0xcdd6f4, 0x313244, 0xcba6f7, 0x45475a, 0x585b70, 0xa6adc8, 0xa6e3a1, 0xf9e2af,
              0xf38ba8, 0x89b4fa, 0xa6e3a1, 0xf9e2af, 0xf38ba8, 0xcba6f7, 0x94e2d5, 0xfab387, 0xf5c2e7})},
    {"nord", "Nord",
     "Arctic north-bluish polar-night and frost palette.", 1,
     Palette({0x2e3440, 0xeceff4, 0x3b4252, 0x88c0d0, 0x434c5e, 0x4c566a, 0xd8dee9, 0xa3be8c, 0xebcb8b,
              0xbf616a, 0x88c0d0, 0xa3be8c, 0xebcb8b, 0xbf616a, 0xb48ead, 0x8fbcbb, 0xd08770, 0x81a1c1})},
    {"solarized-dark", "Solarized Dark",
     "CIELAB-designed low-contrast teal-on-navy classic.", 1,
     Palette({0x002b36, 0x93a1a1, 0x073642, 0x268bd2, 0x073642, 0x586e75, 0x839496, 0x859900, 0xb58900,
              0xdc322f, 0x268bd2, 0x859900, 0xb58900, 0xdc322f, 0x6c71c4, 0x2aa198, 0xcb4b16, 0xd33682})},
    {"gruvbox-dark", "Gruvbox Dark",
     "Warm retro-groove browns, cream, mustard and orange.", 1,
     Palette({0x282828, 0xebdbb2, 0x3c3836, 0x83a598, 0x504945, 0x665c54, 0xbdae93, 0xb8bb26, 0xfabd2f,
              0xfb4934, 0x83a598, 0xb8bb26, 0xfabd2f, 0xfb4934, 0xd3869b, 0x8ec07c, 0xfe8019, 0xebdbb2})},
    {"github-light", "GitHub Light",
     "GitHub Primer light; familiar white and blue-grey.", 0,
     Palette({0xffffff, 0x1f2328, 0xf6f8fa, 0x0969da, 0xddf4ff, 0xd0d7de, 0x59636e, 0x1a7f37, 0x9a6700,
              0xcf222e, 0x0969da, 0x1a7f37, 0x9a6700, 0xcf222e, 0x8250df, 0x1b7c83, 0xbc4c00, 0xbf3989})},
    {"catppuccin-latte", "Catppuccin Latte",
     "Pastel light flavour of Catppuccin.", 0,
     Palette({0xeff1f5, 0x4c4f69, 0xe6e9ef, 0x8839ef, 0xccd0da, 0xbcc0cc, 0x5c5f77, 0x2f8a20, 0xdf8e1d,
              0xd20f39, 0x1e66f5, 0x2f8a20, 0xdf8e1d, 0xd20f39, 0x8839ef, 0x179299, 0xfe640b, 0xea76cb})},
    {"solarized-light", "Solarized Light",
     "Ink-on-cream Solarized counterpart sharing the accent set.", 0,
     Palette({0xfdf6e3, 0x586e75, 0xeee8d5, 0x268bd2, 0xeee8d5, 0x93a1a1, 0x657b83, 0x6b7f00, 0xb58900,
              0xdc322f, 0x268bd2, 0x6b7f00, 0xb58900, 0xdc322f, 0x6c71c4, 0x2aa198, 0xcb4b16, 0xd33682})},
}};

const ThemeRecord* CurrentTheme = nullptr;

namespace {

constexpr const char* kListHeader = "Available themes (--theme <name> or TAVRIN_THEME=<name>):\n";

void PrintThemeList(std::FILE* stream) {
  std::fputs(kListHeader, stream);
  for (const ThemeRecord& theme : ThemeTable)
    std::fprintf(stream, "  %-20s %s (%s)\n", theme.key, theme.description, theme.dark ? "dark" : "light");
}

bool StartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// What the scan of the arguments found.
struct ThemeOptions {
  const char* name = nullptr;
  bool listRequested = false;
  bool equalsForm = false;
};

ThemeOptions ScanArguments(int argc, const char* const* argv, int* kept, const char** outArgs) {
  ThemeOptions options;
  int i = 1;
  while (i < argc) {
    const char* argument = argv[i];
    if (std::strcmp(argument, "--theme") == 0) {
      if (i == argc - 1) {
        options.listRequested = true;
        break;
      }
      if (StartsWith(argv[i + 1], "--")) {
        options.listRequested = true;
        i += 1;
        continue;
      }
      options.name = argv[i + 1];
      i += 2;
      continue;
    }
    if (StartsWith(argument, "--theme=")) {
      options.name = argument + 8;
      options.equalsForm = true;
    } else {
      if (outArgs) outArgs[*kept] = argument;
      ++*kept;
    }
    i += 1;
  }
  return options;
}

int ChooseTheme(const char* name, bool equalsForm, const ThemeRecord** outTheme) {
  if (*name == '\0') {
    if (!equalsForm) return kThemeGoOn;
    std::fputs("error: unknown theme ''\n", stderr);
    PrintThemeList(stderr);
    return kThemeUnknown;
  }
  for (const ThemeRecord& theme : ThemeTable) {
    if (std::strcmp(name, theme.key) != 0) continue;
    CurrentTheme = &theme;
    if (outTheme) *outTheme = &theme;
    return kThemeGoOn;
  }
  std::fprintf(stderr, "error: unknown theme '%s'\n", name);
  PrintThemeList(stderr);
  return kThemeUnknown;
}

}  // namespace

int SelectTheme(int argc, const char* const* argv, int* outCount, const char** outArgs,
                const ThemeRecord** outTheme) {
  if (outArgs) outArgs[0] = argv && argc > 0 ? argv[0] : nullptr;
  if (outTheme) *outTheme = nullptr;
  int kept = 1;
  ThemeOptions options;
  if (argv && argc >= 2) options = ScanArguments(argc, argv, &kept, outArgs);
  if (outCount) *outCount = kept;
  if (!options.name) {
    if (options.listRequested) {
      PrintThemeList(stdout);
      return kThemeListPrinted;
    }
    options.name = std::getenv("TAVRIN_THEME");
    if (!options.name) return kThemeGoOn;
  }
  return ChooseTheme(options.name, options.equalsForm, outTheme);
}
