// Real child processes for tests: started with /bin/sh, ended and reaped by
// the guard whatever the test did, through a pidfd so that no signal can
// reach a process that reused the id.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

extern char** environ;

namespace testsupport {

inline constexpr idtype_t kIdPidfd = idtype_t(3);

inline int PidfdOpen(pid_t pid) { return int(syscall(SYS_pidfd_open, pid, 0)); }

class ChildProcess {
 public:
  explicit ChildProcess(const char* script) {
    const char* argv[] = {"sh", "-c", script, nullptr};
    if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    if (pid_ > 0) pidfd_ = PidfdOpen(pid_);
  }
  ~ChildProcess() {
    if (pidfd_ < 0) return;
    syscall(SYS_pidfd_send_signal, pidfd_, SIGKILL, nullptr, 0);
    siginfo_t info{};
    waitid(kIdPidfd, id_t(pidfd_), &info, WEXITED);
    close(pidfd_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  int pid() const { return pid_; }

  // Blocks until the child has ended, leaving it unreaped.
  void AwaitEnd() const {
    siginfo_t info{};
    waitid(kIdPidfd, id_t(pidfd_), &info, WEXITED | WNOWAIT);
  }
  // True while the child has not ended.
  bool Running() const {
    siginfo_t info{};
    return waitid(kIdPidfd, id_t(pidfd_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
  }
  // True once the child has been reaped: no zombie is left of it.
  bool Reaped() const {
    siginfo_t info{};
    return waitid(kIdPidfd, id_t(pidfd_), &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
  }

 private:
  pid_t pid_ = -1;
  int pidfd_ = -1;
};

// A process id that no process can have: ids stay below pid_max.
inline int UnusedPid() {
  std::ifstream file("/proc/sys/kernel/pid_max");
  int pidMax = 4194304;
  file >> pidMax;
  return pidMax;
}

}  // namespace testsupport
