// Every client program of tests/clients run on the X server: the test reads
// the requests the program prints (tests/clients/requests.h), carries them out
// with real input, checks the pixels the program expects by reading its
// window back from the server, and passes when the program exits 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client_programs.inc"
#include "x11/x_server.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using x11_tests::Probe;
using x11_tests::Xdotool;

std::vector<std::string> ClientNames() {
  std::vector<std::string> names;
  std::stringstream list(MARLISK_CLIENT_NAMES);
  for (std::string name; std::getline(list, name, ',');) {
    name.erase(0, name.find_first_not_of(" \""));
    name.erase(name.find_last_not_of(" \"") + 1);
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

// A client program started with DISPLAY naming the test server, its standard
// output on a pipe of ours.
class RunningClient {
 public:
  explicit RunningClient(const std::string& name) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    std::vector<std::string> env_storage;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("DISPLAY=", 0) != 0) env_storage.push_back(*e);
    env_storage.push_back("DISPLAY=" + x11_tests::ServerName());
    std::vector<char*> env;
    for (std::string& s : env_storage) env.push_back(s.data());
    env.push_back(nullptr);
    std::string path = std::string(MARLISK_CLIENTS_DIR) + "/" + name;
    char* argv[] = {path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    output_ = fds[0];
  }

  ~RunningClient() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
  }

  bool Started() const { return pid_ > 0; }

  // The next line the program printed, or false at its end or at `deadline`.
  bool NextLine(std::string& line, Clock::time_point deadline) {
    for (;;) {
      if (size_t end = pending_.find('\n'); end != std::string::npos) {
        line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return true;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd ready{output_, POLLIN, 0};
      if (left <= 0 || poll(&ready, 1, int(left)) <= 0) return false;
      char buffer[512];
      ssize_t got = read(output_, buffer, sizeof(buffer));
      if (got <= 0) return false;
      pending_.append(buffer, size_t(got));
    }
  }

  // The exit status, or -1 when the program is still running at `deadline`.
  int Exit(Clock::time_point deadline) {
    int status = 0;
    while (Clock::now() < deadline) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string pending_;
};

// Carries out the requests of one program.
class RequestPlayer {
 public:
  // An empty result means the request was carried out.
  std::string Play(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "window") return Window(line.substr(line.find(' ') + 1));
    if (verb == "expect") {
      int x = 0, y = 0;
      std::string rgb;
      words >> x >> y >> rgb;
      return Expect(x, y, uint32_t(std::stoul(rgb, nullptr, 16)));
    }
    if (!window_) return "no window named before \"" + line + "\"";
    const std::string id = std::to_string(window_);
    if (verb == "key") {
      std::string name;
      words >> name;
      if (Xdotool({"windowfocus", "--sync", id}) != 0 || Xdotool({"key", "--clearmodifiers", name}) != 0)
        return "xdotool could not press " + name;
      return {};
    }
    if (verb == "click") {
      std::string x, y, button;
      words >> x >> y >> button;
      if (Xdotool({"mousemove", "--window", id, "--sync", x, y}) != 0 || Xdotool({"click", button}) != 0)
        return "xdotool could not click";
      return {};
    }
    if (verb == "close") {
      probe_.SendDeleteWindow(window_);
      return {};
    }
    return {};
  }

 private:
  std::string Window(const std::string& title) {
    window_ = probe_.AwaitWindow(title);
    return window_ ? std::string() : "no window titled \"" + title + "\"";
  }

  std::string Expect(int x, int y, uint32_t rgb) {
    if (!window_) return "no window named before an expect";
    uint32_t shown = 0;
    for (auto deadline = Clock::now() + std::chrono::seconds(5); Clock::now() < deadline;) {
      std::vector<uint32_t> pixel = probe_.Pixels(window_, x, y, 1, 1);
      shown = pixel.empty() ? 0xFFFFFFFFu : pixel[0];
      if (shown == rgb) return {};
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    char text[96];
    std::snprintf(text, sizeof(text), "the server shows %06x at (%d, %d), expected %06x", shown, x, y, rgb);
    return text;
  }

  Probe probe_;
  uint32_t window_ = 0;
};

class ClientOnX11 : public ::testing::TestWithParam<std::string> {};

TEST_P(ClientOnX11, DoesWhatItAsksAndExitsZero) {
  RunningClient client(GetParam());
  ASSERT_TRUE(client.Started());
  RequestPlayer player;
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  std::string transcript;
  for (std::string line; client.NextLine(line, deadline);) {
    transcript += "  " + line + "\n";
    std::string failure = player.Play(line);
    ASSERT_TRUE(failure.empty()) << failure << "\nrequests so far:\n" << transcript;
  }
  EXPECT_EQ(client.Exit(deadline), 0) << "requests:\n" << transcript;
}

INSTANTIATE_TEST_SUITE_P(Clients, ClientOnX11, ::testing::ValuesIn(ClientNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
