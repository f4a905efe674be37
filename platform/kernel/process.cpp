// Process handles on pidfds: a handle keeps naming the process it was opened
// for even after that process id is reused. Children are queried with
// waitid(WNOWAIT), which leaves the ended child in place so the exit code can
// be read any number of times; closing the last handle to an ended child
// reaps it. When SIGCHLD is ignored the system reaps children itself and
// their exit codes read as 0.
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <optional>

#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel32.h"

namespace {

// Through syscall(): the C library's own wrappers are not declared for C++.
int PidfdOpen(pid_t pid) { return int(syscall(SYS_pidfd_open, pid, 0)); }

int PidfdSignal(int pidfd, int signal) {
  return int(syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
}

// waitid's id type for a pidfd; the C library's headers do not name it yet.
constexpr idtype_t kIdPidfd = idtype_t(3);

// How long TerminateProcess waits for the end it caused. Windows returns at
// once, but callers that terminate and then ask for the exit code expect the
// code they named, so the ending is awaited (bounded, in case it is stopped
// or traced).
constexpr int kTerminateWaitMs = 5000;

constexpr DWORD kQueryRights = PROCESS_QUERY_INFORMATION | PROCESS_QUERY_LIMITED_INFORMATION;

// Open handles per child process id, so that only the last close reaps.
std::mutex& ChildCountMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<pid_t, int>& OpenChildHandles() {
  static std::map<pid_t, int> counts;
  return counts;
}

void HoldChild(pid_t pid) {
  std::lock_guard lock(ChildCountMutex());
  ++OpenChildHandles()[pid];
}

// True when the handle dropped was the last one open to that child.
bool DropChild(pid_t pid) {
  std::lock_guard lock(ChildCountMutex());
  auto& counts = OpenChildHandles();
  auto it = counts.find(pid);
  if (it == counts.end() || --it->second > 0) return false;
  counts.erase(it);
  return true;
}

struct ProcessObject : kernel::KernelObject {
  static constexpr kernel::KernelKind kKind = kernel::KernelKind::Process;

  ProcessObject(pid_t id, int fd, DWORD rights, bool child) : pid(id), pidfd(fd), access(rights), is_child(child) {
    if (is_child) HoldChild(pid);
  }

  ~ProcessObject() override {
    if (is_child && DropChild(pid)) {
      siginfo_t info{};
      // WNOHANG: a child that still runs is left alone.
      waitid(kIdPidfd, id_t(pidfd), &info, WEXITED | WNOHANG);
    }
    close(pidfd);
  }

  const pid_t pid;
  const int pidfd;
  const DWORD access;
  const bool is_child;

  std::mutex mutex;  // guards what follows
  bool terminated = false;
  DWORD terminate_code = 0;
  std::optional<DWORD> exit_code;
};

DWORD CodeFromChildStatus(const siginfo_t& info, const ProcessObject& process) {
  if (info.si_code == CLD_EXITED) return DWORD(info.si_status);
  if (process.terminated && info.si_status == SIGKILL) return process.terminate_code;
  // A signal that did not come from TerminateProcess: the shell's convention.
  return DWORD(128 + info.si_status);
}

bool PidfdReadable(int pidfd, int timeout_ms) {
  pollfd entry{pidfd, POLLIN, 0};
  int ready;
  do {
    ready = poll(&entry, 1, timeout_ms);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

// The exit code once the process has ended; nothing while it runs. Called
// with the object's mutex held.
std::optional<DWORD> EndedCode(ProcessObject& process) {
  if (process.exit_code) return process.exit_code;
  if (process.is_child) {
    siginfo_t info{};
    if (waitid(kIdPidfd, id_t(process.pidfd), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
      if (info.si_pid == 0) return std::nullopt;
      process.exit_code = CodeFromChildStatus(info, process);
      return process.exit_code;
    }
    // Reaped by someone else: only the pidfd can tell that it ended.
  }
  if (!PidfdReadable(process.pidfd, 0)) return std::nullopt;
  process.exit_code = process.terminated ? process.terminate_code : 0;
  return process.exit_code;
}

bool IsOurChild(int pidfd) {
  siginfo_t info{};
  return waitid(kIdPidfd, id_t(pidfd), &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

}  // namespace

extern "C" HANDLE OpenProcess(DWORD desiredAccess, BOOL, DWORD processId) {
  // Ids 0 and above INT_MAX (negative as a pid) name no process; the second
  // would mean "every process" to kill().
  pid_t pid = pid_t(processId);
  if (pid <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  int pidfd = PidfdOpen(pid);
  if (pidfd < 0) {
    SetLastError(errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if ((desiredAccess & PROCESS_TERMINATE) && PidfdSignal(pidfd, 0) != 0 && errno == EPERM) {
    close(pidfd);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  auto process = std::make_shared<ProcessObject>(pid, pidfd, desiredAccess, IsOurChild(pidfd));
  HANDLE handle = kernel::AddHandle(kernel::KernelKind::Process, std::move(process));
  if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return handle;
}

extern "C" BOOL GetExitCodeProcess(HANDLE handle, LPDWORD exitCode) {
  if (!exitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (handle == GetCurrentProcess()) {
    *exitCode = STILL_ACTIVE;
    return TRUE;
  }
  auto process = kernel::Find<ProcessObject>(handle);
  if (!process) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!(process->access & kQueryRights)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  std::lock_guard lock(process->mutex);
  std::optional<DWORD> code = EndedCode(*process);
  *exitCode = code ? *code : DWORD(STILL_ACTIVE);
  return TRUE;
}

extern "C" BOOL TerminateProcess(HANDLE handle, UINT exitCode) {
  auto process = kernel::Find<ProcessObject>(handle);
  if (!process) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!(process->access & PROCESS_TERMINATE)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  std::lock_guard lock(process->mutex);
  if (EndedCode(*process) || PidfdSignal(process->pidfd, SIGKILL) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  process->terminated = true;
  process->terminate_code = exitCode;
  PidfdReadable(process->pidfd, kTerminateWaitMs);
  return TRUE;
}
