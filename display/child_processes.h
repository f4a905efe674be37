// The child-process table: processes started elsewhere, registered under
// their process id with their process handle, polled without blocking and
// killed, in the manner of waitpid and kill.
#pragma once

#include <map>

#include "platform/win32.h"

namespace xdisplay {

// Process id -> process handle, guarded by DisplayLock. It owns the handles
// it holds; one leaves only through WaitChildProcess, which closes it.
std::map<int, HANDLE>& ChildProcessTable();

}  // namespace xdisplay

extern "C" {
// Enters the handle for pid, replacing (not closing) one registered before.
void RegisterChildProcess(int pid, HANDLE process);
// pid when the process has ended (status, when not null, receives the low
// byte of its exit code, and the entry is removed), 0 while it runs, -1 for
// an unknown pid or a failed query.
int WaitChildProcess(int pid, int* status);
// Ends the process with exit code 1: 0 on success, -1 on failure. An
// unregistered pid is opened by id and not entered.
int KillChildProcess(int pid);
}
