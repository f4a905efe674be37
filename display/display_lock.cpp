#include "display/display_lock.h"

namespace xdisplay {

std::recursive_mutex& DisplayLock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace xdisplay
