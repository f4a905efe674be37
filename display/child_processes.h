// The child-process table: processes started elsewhere, registered under
// their process id with their process handle, polled without blocking and
// killed, in the manner of waitpid and kill.
#pragma once

#include <map>

#include "X11/child_processes.h"
#include "platform/win32.h"

namespace xdisplay {

// Process id -> process handle, guarded by DisplayLock. It owns the handles
// it holds; one leaves only through WaitChildProcess, which closes it.
std::map<int, HANDLE>& ChildProcessTable();

}  // namespace xdisplay
