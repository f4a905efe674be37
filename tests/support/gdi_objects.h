// The process's live GDI objects, as Windows counts them. Wine's
// GetGuiResources counts none; tests that weigh objects skip there.
#pragma once

#include "platform/win32.h"

namespace testsupport {

inline DWORD LiveGdiObjects() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

// Whether the count sees a device context made for the question.
inline bool GdiObjectsAreCounted() {
  const DWORD before = LiveGdiObjects();
  HDC probe = CreateCompatibleDC(nullptr);
  const bool counted = LiveGdiObjects() > before;
  DeleteDC(probe);
  return counted;
}

#define SKIP_UNLESS_GDI_OBJECTS_COUNTED()                                                     \
  if (!testsupport::GdiObjectsAreCounted())                                                  \
  GTEST_SKIP() << "GetGuiResources does not count GDI objects on this system (Wine gives 0)"

}  // namespace testsupport
