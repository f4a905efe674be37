#include "demo/startup.h"

#include <vector>

#include "demo/themes.h"

std::optional<int> SelectStartupTheme(int argc, char** argv) {
  std::vector<const char*> kept(argc > 0 ? size_t(argc) : 1u);
  int keptCount = 0;
  const ThemeRecord* theme = nullptr;
  switch (SelectTheme(argc, argv, &keptCount, kept.data(), &theme)) {
    case kThemeListPrinted:
      return 0;
    case kThemeUnknown:
      return 2;
    default:
      return std::nullopt;
  }
}
