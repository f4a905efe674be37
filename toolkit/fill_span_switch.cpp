// The vector switch: the processor and system check and the TAVRIN_SIMD
// rule, kept in a process-wide memo.
#include <cpuid.h>

#include <cstdlib>
#include <cstring>

#include "tavrin/rounded_shape.h"
#include "toolkit/fill_span.h"

namespace {

// -1 undecided, 0 off, 1 on.
int simd_switch = -1;

constexpr unsigned kLeaf1OsXsave = 1u << 27;
constexpr unsigned kLeaf1Avx = 1u << 28;
constexpr unsigned kLeaf1Fma = 1u << 12;
constexpr unsigned kLeaf7Bmi1 = 1u << 3;
constexpr unsigned kLeaf7Avx2 = 1u << 5;
constexpr unsigned kLeaf7Bmi2 = 1u << 8;
constexpr unsigned kExtLzcnt = 1u << 5;
// XCR0 bits 1 and 2: the system saves the XMM and YMM registers.
constexpr unsigned kXcr0XmmYmm = 0x6;

unsigned ReadXcr0() {
  unsigned eax = 0;
  unsigned edx = 0;
  __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
  return eax;
}

}  // namespace

bool CpuSupportsAvx2() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  const unsigned needed1 = kLeaf1OsXsave | kLeaf1Avx | kLeaf1Fma;
  if ((ecx & needed1) != needed1) return false;
  if ((ReadXcr0() & kXcr0XmmYmm) != kXcr0XmmYmm) return false;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  const unsigned needed7 = kLeaf7Avx2 | kLeaf7Bmi1 | kLeaf7Bmi2;
  if ((ebx & needed7) != needed7) return false;
  if (!__get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx)) return false;
  return (ecx & kExtLzcnt) != 0;
}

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
