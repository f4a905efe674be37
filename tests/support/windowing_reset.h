// A clean windowing state for each test. Our USER32 starts afresh; Windows
// keeps its own, where a test's windows go with XCloseDisplay and only the
// messages left in the thread's queue need throwing away.
#pragma once

#include "platform/win32.h"

namespace testsupport {

inline void ResetWindowing() {
#ifdef _WIN32
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
#else
  PlatformTest_ResetUser();
#endif
}

}  // namespace testsupport
