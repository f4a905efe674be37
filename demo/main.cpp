#include "demo/startup.h"

int main(int argc, char** argv) {
  if (std::optional<int> status = SelectStartupTheme(argc, argv)) return *status;
  return 0;
}
