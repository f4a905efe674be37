// The demo used as a person uses it: in a window on an X server, with keys
// pressed and the close box clicked, against what its screenshot says.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/xvfb_server.h"
#include "x11/x_server.h"

extern char** environ;

namespace {

using x11_tests::Probe;
using x11_tests::Xdotool;

constexpr int kWidth = 760, kHeight = 560;

std::vector<char*> Environment(const std::string& display) {
  static std::vector<std::string> storage;
  storage.clear();
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("DISPLAY=", 0) != 0) storage.push_back(*e);
  storage.push_back("DISPLAY=" + display);
  std::vector<char*> out;
  for (std::string& s : storage) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

pid_t StartDemo(const std::string& display, std::vector<std::string> arguments) {
  std::vector<std::string> argv_storage = {MARLISK_DEMO_BINARY};
  argv_storage.insert(argv_storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : argv_storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> env = Environment(display);
  pid_t pid = -1;
  if (posix_spawn(&pid, MARLISK_DEMO_BINARY, nullptr, nullptr, argv.data(), env.data()) != 0) return -1;
  return pid;
}

// The exit status, or -1 when the demo is still running after the wait.
int WaitForExit(pid_t pid, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

// The screenshot's pixels as 0x00RRGGBB, written headless.
std::vector<uint32_t> Shot(const std::vector<std::string>& extra = {}) {
  // Of this process alone: another test run may be writing its own.
  std::string path = testing::TempDir() + "x11_demo_shot." + std::to_string(getpid()) + ".ppm";
  std::vector<std::string> arguments = extra;
  arguments.push_back("--shot");
  arguments.push_back(path);
  pid_t pid = StartDemo("", arguments);
  if (WaitForExit(pid) != 0) return {};
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  const std::string header = "P6\n760 560\n255\n";
  if (bytes.size() != header.size() + size_t(kWidth) * kHeight * 3) return {};
  std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const unsigned char* p = &bytes[header.size() + i * 3];
    pixels[i] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
  return pixels;
}

class DemoOnX11Test : public ::testing::Test {
 protected:
  void TearDown() override {
    if (pid_ > 0 && WaitForExit(pid_, std::chrono::milliseconds(0)) < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Starts the demo in a window and waits until the window shows what the
  // demo's screenshot with the same arguments shows.
  void Start(const std::vector<std::string>& arguments = {}) {
    std::vector<uint32_t> shot = Shot(arguments);
    ASSERT_EQ(shot.size(), size_t(kWidth) * kHeight) << "no screenshot";
    pid_ = StartDemo(x11_tests::ServerName(), arguments);
    ASSERT_GT(pid_, 0);
    for (int i = 0; i < 1000 && !window_; ++i) {
      window_ = probe_.FindWindow("Marlisk demo");
      if (!window_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(window_, 0u) << "no window titled \"Marlisk demo\"";
    std::vector<uint32_t> now;
    for (int i = 0; i < 1000 && now != shot; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      now = Picture();
    }
    size_t differ = 0;
    for (size_t i = 0; i < shot.size() && i < now.size(); ++i) differ += now[i] != shot[i];
    ASSERT_TRUE(now == shot) << "the window's picture differs from the screenshot in " << differ << " pixels";
    picture_ = now;
  }

  std::vector<uint32_t> Picture() { return probe_.Pixels(window_, 0, 0, kWidth, kHeight); }

  // Waits until two pictures in a row agree, and keeps that one.
  bool Settles() {
    std::vector<uint32_t> last;
    for (int i = 0; i < 200; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::vector<uint32_t> now = Picture();
      if (now.size() == size_t(kWidth) * kHeight && now == last) {
        picture_ = now;
        return true;
      }
      last = now;
    }
    return false;
  }

  // Waits until the window shows `expected`.
  bool Shows(const std::vector<uint32_t>& expected) {
    for (int i = 0; i < 500; ++i) {
      if (Picture() == expected) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Waits until the picture differs from `before` and settles.
  bool ChangesFrom(const std::vector<uint32_t>& before) {
    for (int i = 0; i < 200; ++i) {
      if (Picture() != before) return Settles();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  void Keys(const std::vector<std::string>& keys) {
    ASSERT_EQ(Xdotool({"windowfocus", "--sync", std::to_string(window_)}), 0);
    std::vector<std::string> arguments = {"key", "--clearmodifiers"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    ASSERT_EQ(Xdotool(arguments), 0);
  }

  Probe probe_;
  pid_t pid_ = -1;
  uint32_t window_ = 0;
  std::vector<uint32_t> picture_;
};

TEST_F(DemoOnX11Test, TheWindowShowsWhatTheScreenshotWrites) {
  for (const char* theme : {"", "--theme=github-dark"}) {
    SCOPED_TRACE(theme);
    std::vector<std::string> arguments;
    if (*theme) arguments.push_back(theme);
    Start(arguments);
    Keys({"q"});
    EXPECT_EQ(WaitForExit(pid_), 0);
    window_ = 0;
  }
}

TEST_F(DemoOnX11Test, ZoomKeysRepaintAndQuitKeysEndIt) {
  Start();
  const std::vector<uint32_t> start = picture_;
  Keys({"plus"});
  ASSERT_TRUE(ChangesFrom(start)) << "+ did not change the picture";
  const std::vector<uint32_t> zoomed = picture_;
  Keys({"minus"});
  EXPECT_TRUE(Shows(start)) << "+ then - should come back to zoom 1.00";
  // The keypad's plus zooms in as + does; Shift+q is no quit.
  Keys({"KP_Add"});
  EXPECT_TRUE(Shows(zoomed));
  Keys({"shift+q"});
  EXPECT_EQ(WaitForExit(pid_, std::chrono::milliseconds(300)), -1);
  Keys({"Escape"});
  EXPECT_EQ(WaitForExit(pid_), 0);
}

TEST_F(DemoOnX11Test, TheCloseBoxEndsItWithStatusZero) {
  Start();
  probe_.SendDeleteWindow(window_);
  EXPECT_EQ(WaitForExit(pid_), 0);
}

// A lost server ends the message loop through WM_QUIT, which the demo reads
// as a close request.
TEST(DemoLosingItsServerTest, EndsCleanly) {
  auto server = std::make_unique<testing_support::XvfbServer>("800x600x24");
  ASSERT_TRUE(server->Running());
  pid_t pid = StartDemo(server->Name(), {});
  ASSERT_GT(pid, 0);
  {
    Probe probe(server->Name());
    bool shown = false;
    for (int i = 0; i < 500 && !shown; ++i) {
      uint32_t window = probe.FindWindow("Marlisk demo");
      shown = window && probe.Mapped(window);
      if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(shown);
  }
  server.reset();
  int status = WaitForExit(pid);
  if (status < 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  EXPECT_EQ(status, 0);
}

}  // namespace
