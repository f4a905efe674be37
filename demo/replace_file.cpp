#include "demo/replace_file.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

bool WriteAndClose(std::FILE* file, const std::function<bool(std::FILE*)>& write) {
  const bool written = write(file) && std::fflush(file) == 0 && !std::ferror(file);
  return std::fclose(file) == 0 && written;
}

bool WriteInPlace(const fs::path& path, const std::function<bool(std::FILE*)>& write) {
  std::FILE* file = OpenFile(path, "wb");
  return file && WriteAndClose(file, write);
}

// A name in the target's folder that no file has yet, so the rename stays
// on one file system.
fs::path UnusedNameBeside(const fs::path& target) {
  std::mt19937_64 random(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                         uint64_t(std::random_device{}()));
  for (;;) {
    fs::path candidate = target;
    candidate += ".partial-" + std::to_string(random() % 1000000000);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(candidate, error))) return candidate;
  }
}

}  // namespace

bool ReplaceFile(const char* path, const std::function<bool(std::FILE*)>& write) {
  const fs::path named = Utf8Path(path);
  if (named.empty()) return false;
  std::error_code error;
  const fs::file_status status = fs::status(named, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) return WriteInPlace(named, write);
  // Through a symbolic link the file it names is replaced, not the link.
  fs::path target = fs::exists(status) ? fs::canonical(named, error) : named;
  if (error) target = named;

  const fs::path temporary = UnusedNameBeside(target);
  std::FILE* file = OpenFile(temporary, "wb");
  if (!file) return false;
  bool replaced = WriteAndClose(file, write);
  if (replaced && fs::exists(status)) fs::permissions(temporary, status.permissions(), error);
  if (replaced) {
    fs::rename(temporary, target, error);
    replaced = !error;
  }
  if (!replaced) fs::remove(temporary, error);
  return replaced;
}
