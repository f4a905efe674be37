// Time, modules and the current process.
#include <time.h>
#include <unistd.h>

#include "platform/kernel/kernel32.h"

extern "C" DWORD GetTickCount(void) {
  // Boot time counts suspended time, as the Windows tick count does.
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return DWORD(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}

extern "C" HMODULE GetModuleHandleW(LPCWSTR moduleName) {
  // Only the program itself is a module here.
  if (moduleName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  static int program_image;
  return reinterpret_cast<HMODULE>(&program_image);
}

extern "C" HANDLE GetCurrentProcess(void) { return reinterpret_cast<HANDLE>(intptr_t(-1)); }

extern "C" DWORD GetCurrentProcessId(void) { return DWORD(getpid()); }

// The kernel's thread id: unique among the live threads of the system.
extern "C" DWORD GetCurrentThreadId(void) {
  thread_local DWORD id = DWORD(gettid());
  return id;
}
