#include "x11/x_server.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "support/xvfb_server.h"

extern char** environ;

namespace x11_tests {
namespace {

testing_support::XvfbServer* server = nullptr;

class XServerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    server = new testing_support::XvfbServer("1280x1024x24");
    ASSERT_TRUE(server->Running()) << "Xvfb did not start";
    setenv("DISPLAY", server->Name().c_str(), 1);
  }
  void TearDown() override {
    delete server;
    server = nullptr;
  }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new XServerEnvironment);

}  // namespace

const std::string& ServerName() { return server->Name(); }

int Xdotool(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::string program = "xdotool";
  argv.push_back(program.data());
  std::vector<std::string> copy = arguments;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace x11_tests
