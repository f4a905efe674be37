// The vector switch: the processor and system check and the TAVRIN_SIMD
// rule, kept in a process-wide memo.
#include <cstdlib>
#include <cstring>

#include "tavrin/rounded_shape.h"
#include "toolkit/fill_span.h"

namespace {

// -1 undecided, 0 off, 1 on.
int simd_switch = -1;

}  // namespace

bool DecideSimd(const char* tavrinSimd, bool cpuSupportsAvx2) {
  if (tavrinSimd != nullptr && (std::strcmp(tavrinSimd, "0") == 0 || std::strcmp(tavrinSimd, "off") == 0)) {
    return false;
  }
  return cpuSupportsAvx2;
}

bool SimdEnabled() {
  if (simd_switch < 0) simd_switch = DecideSimd(std::getenv("TAVRIN_SIMD"), CpuSupportsAvx2()) ? 1 : 0;
  return simd_switch == 1;
}
