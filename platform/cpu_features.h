// The one processor-feature check: whether the processor and the operating
// system can run the code of the *_avx2.cpp files. Those are compiled for
// AVX2 with FMA, BMI1, BMI2 and LZCNT, so all of them must be there, and the
// system must save the YMM registers (XCR0, read with XGETBV). Asked once,
// from CPUID, with GCC, Clang and MSVC alike; on other processors the answer
// is no.
#pragma once

#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
#include <immintrin.h>
#include <intrin.h>
#define MARLISK_CPUID_X86 1
#elif defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define MARLISK_CPUID_X86 1
#endif

namespace cpufeatures {

struct CpuidRegisters {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
};

#ifdef MARLISK_CPUID_X86

inline CpuidRegisters Cpuid(unsigned leaf, unsigned subleaf) {
  CpuidRegisters r;
#ifdef _MSC_VER
  int words[4];
  __cpuidex(words, int(leaf), int(subleaf));
  r.eax = unsigned(words[0]);
  r.ebx = unsigned(words[1]);
  r.ecx = unsigned(words[2]);
  r.edx = unsigned(words[3]);
#else
  __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
#endif
  return r;
}

// Only to be called once CPUID has reported OSXSAVE.
inline unsigned long long ReadXcr0() {
#ifdef _MSC_VER
  return _xgetbv(0);
#else
  unsigned eax = 0, edx = 0;
  __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
  return (static_cast<unsigned long long>(edx) << 32) | eax;
#endif
}

inline bool DetectAvx2() {
  constexpr unsigned kLeaf1Fma = 1u << 12, kLeaf1OsXsave = 1u << 27, kLeaf1Avx = 1u << 28;
  constexpr unsigned kLeaf7Bmi1 = 1u << 3, kLeaf7Avx2 = 1u << 5, kLeaf7Bmi2 = 1u << 8;
  constexpr unsigned kExtLzcnt = 1u << 5;
  constexpr unsigned long long kXcr0XmmYmm = 0x6;
  if (Cpuid(0, 0).eax < 7) return false;
  const unsigned needed1 = kLeaf1Fma | kLeaf1OsXsave | kLeaf1Avx;
  if ((Cpuid(1, 0).ecx & needed1) != needed1) return false;
  if ((ReadXcr0() & kXcr0XmmYmm) != kXcr0XmmYmm) return false;
  const unsigned needed7 = kLeaf7Bmi1 | kLeaf7Avx2 | kLeaf7Bmi2;
  if ((Cpuid(7, 0).ebx & needed7) != needed7) return false;
  if (Cpuid(0x80000000u, 0).eax < 0x80000001u) return false;
  return (Cpuid(0x80000001u, 0).ecx & kExtLzcnt) != 0;
}

#else

inline bool DetectAvx2() { return false; }

#endif

}  // namespace cpufeatures

inline bool CpuSupportsAvx2() {
  static const bool supported = cpufeatures::DetectAvx2();
  return supported;
}
