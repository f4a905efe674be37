#include "demo/entry.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <string>
#include <vector>

#include "platform/win32.h"

namespace {

std::string Narrow(const wchar_t* wide) {
  const int count = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (count <= 1) return {};
  std::string text(size_t(count), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), count, nullptr, nullptr);
  text.pop_back();
  return text;
}

}  // namespace

// Windows hands the arguments over in UTF-16; the program takes them in
// UTF-8, which its file calls widen again, so a path with any characters
// works. The standard streams are binary so that the texts are the same
// bytes as on every other system.
int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> utf8;
  for (int i = 0; i < argc; ++i) utf8.push_back(Narrow(argv[i]));
  std::vector<char*> pointers;
  for (std::string& argument : utf8) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return RunDemo(argc, pointers.data());
}
#else
int main(int argc, char** argv) { return RunDemo(argc, argv); }
#endif
