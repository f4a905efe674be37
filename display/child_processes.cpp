#include "display/child_processes.h"

#include "display/display_lock.h"

namespace xdisplay {

std::map<int, HANDLE>& ChildProcessTable() {
  static std::map<int, HANDLE> table;
  return table;
}

}  // namespace xdisplay

using xdisplay::ChildProcessTable;
using xdisplay::DisplayLockGuard;

extern "C" void RegisterChildProcess(int pid, HANDLE process) {
  DisplayLockGuard lock;
  ChildProcessTable()[pid] = process;
}

extern "C" int WaitChildProcess(int pid, int* status) {
  DisplayLockGuard lock;
  auto& table = ChildProcessTable();
  auto entry = table.find(pid);
  if (entry == table.end()) return -1;
  DWORD code = 0;
  if (!GetExitCodeProcess(entry->second, &code)) return -1;
  if (code == STILL_ACTIVE) return 0;
  if (status) *status = int(code & 0xFF);
  CloseHandle(entry->second);
  table.erase(entry);
  return pid;
}

extern "C" int KillChildProcess(int pid) {
  DisplayLockGuard lock;
  auto& table = ChildProcessTable();
  if (auto entry = table.find(pid); entry != table.end())
    return TerminateProcess(entry->second, 1) ? 0 : -1;
  HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(pid));
  if (!process) return -1;
  BOOL terminated = TerminateProcess(process, 1);
  CloseHandle(process);
  return terminated ? 0 : -1;
}
