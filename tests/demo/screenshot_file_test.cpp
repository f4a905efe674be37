// The screenshot file as the demo process leaves it: a new picture takes the
// old file's place whole, and a picture that cannot be written whole leaves
// the old file as it was, with nothing of its own beside it.
#include <gtest/gtest.h>

#ifdef _WIN32

TEST(ScreenshotFile, DrivenByPosixShellScripts) {
  GTEST_SKIP() << "the cases are /bin/sh scripts over symbolic links and a full file system";
}

#else

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t kShotBytes = 15 + 760 * 560 * 3;

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `script` under sh with the demo's path in $DEMO and the folder in $DIR,
// without DISPLAY or TAVRIN_THEME. The exit status of sh.
int RunScript(const std::string& script, const fs::path& folder) {
  pid_t child = fork();
  if (child == 0) {
    unsetenv("DISPLAY");
    unsetenv("TAVRIN_THEME");
    setenv("DEMO", MARLISK_DEMO_BINARY, 1);
    setenv("DIR", folder.c_str(), 1);
    execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ScreenshotFile : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("marlisk-shot-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

TEST_F(ScreenshotFile, ANewPictureReplacesTheOldFileWhole) {
  const fs::path shot = folder_ / "shot.ppm", linked = folder_ / "linked.ppm", link = folder_ / "link.ppm";
  WriteText(shot, "an older picture");
  WriteText(linked, "another older picture");
  fs::create_symlink(linked, link);
  ASSERT_EQ(RunScript("\"$DEMO\" --shot \"$DIR/shot.ppm\" && \"$DEMO\" --shot \"$DIR/link.ppm\"", folder_), 0);
  EXPECT_EQ(fs::file_size(shot), kShotBytes);
  EXPECT_EQ(ReadText(shot).substr(0, 15), "P6\n760 560\n255\n");
  EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced instead of the file it names";
  EXPECT_EQ(ReadText(linked), ReadText(shot));
  EXPECT_EQ(Listing(folder_), (std::vector<std::string>{"link.ppm", "linked.ppm", "shot.ppm"}));
}

// A file system of its own, mounted in a private mount namespace, filled
// until 64 KB are left: the picture needs twenty times that.
TEST_F(ScreenshotFile, APictureThatDoesNotFitLeavesTheOldFileAndNoTemporary) {
  const fs::path mounted = folder_ / "small", saved = folder_ / "old.copy";
  fs::create_directories(mounted);
  const std::string script =
      "mount -t tmpfs -o size=2m none \"$DIR/small\" || exit 90\n"
      "head -c 300000 /dev/urandom > \"$DIR/small/shot.ppm\" && cp \"$DIR/small/shot.ppm\" \"$DIR/old.copy\"\n"
      "dd if=/dev/zero of=\"$DIR/small/filler\" bs=4096 2>/dev/null\n"
      "truncate -s -65536 \"$DIR/small/filler\" || exit 91\n"
      "\"$DEMO\" --shot \"$DIR/small/shot.ppm\"; echo $? > \"$DIR/status\"\n"
      "cmp -s \"$DIR/small/shot.ppm\" \"$DIR/old.copy\" && echo same > \"$DIR/compared\"\n"
      "ls -A \"$DIR/small\" > \"$DIR/listing\"\n";
  const int status = RunScript("unshare --mount --map-root-user sh -c '" + script + "'", folder_);
  if (status == 90 || status == 1)
    GTEST_SKIP() << "no small file system can be mounted here (unshare or tmpfs mount refused)";
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ReadText(folder_ / "status"), "1\n");
  EXPECT_EQ(ReadText(folder_ / "compared"), "same\n") << "the old file was changed";
  EXPECT_EQ(ReadText(folder_ / "listing"), "filler\nshot.ppm\n") << "a temporary file was left behind";
  EXPECT_EQ(fs::file_size(saved), 300000u);
}

}  // namespace

#endif
