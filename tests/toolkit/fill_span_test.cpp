// FillSpan32's three forms leave the same memory, and the vector switch's
// rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "support/environment.h"
#include "tavrin/rounded_shape.h"
#include "toolkit/fill_span.h"
#include "toolkit/mask_runs.h"

namespace {

constexpr uint32_t kGuard = 0xDEADBEEF;
constexpr uint32_t kValue = 0x00A1B2C3;
constexpr size_t kMargin = 12;

using FillForm = void (*)(uint32_t*, size_t, uint32_t);

// The buffer after filling n values from word offset start; the words around
// the span must keep their guard value.
std::vector<uint32_t> FilledBy(FillForm form, size_t start, size_t n) {
  std::vector<uint32_t> words(kMargin + start + n + kMargin, kGuard);
  form(words.data() + kMargin + start, n, kValue);
  return words;
}

std::vector<uint32_t> Expected(size_t start, size_t n) {
  std::vector<uint32_t> words(kMargin + start + n + kMargin, kGuard);
  for (size_t i = 0; i < n; ++i) words[kMargin + start + i] = kValue;
  return words;
}

TEST(FillSpan32, EveryFormLeavesTheSameMemoryForEveryLengthAndAlignment) {
  std::vector<FillForm> forms{FillSpan32Plain, FillSpan32Sse2, FillSpan32, [](uint32_t* d, size_t n, uint32_t v) {
                                FillSpan32Using(FillChoice::Scalar, d, n, v);
                              }};
  if (CpuSupportsAvx2()) {
    forms.push_back(FillSpan32Avx2);
    forms.push_back([](uint32_t* d, size_t n, uint32_t v) { FillSpan32Using(FillChoice::Vector, d, n, v); });
  }
  // Starts 0..7 words cover every 4-byte alignment within 32 bytes.
  for (size_t start = 0; start < 8; ++start) {
    for (size_t n = 0; n <= 300; ++n) {
      const std::vector<uint32_t> expected = Expected(start, n);
      for (size_t f = 0; f < forms.size(); ++f) {
        ASSERT_EQ(FilledBy(forms[f], start, n), expected) << "form " << f << " start " << start << " n " << n;
      }
    }
  }
}

TEST(SimdSwitch, OnlyExactZeroOrOffTurnsVectorsOff) {
  struct Case {
    const char* value;
    bool cpu;
    bool enabled;
  };
  const Case cases[] = {
      {nullptr, true, true}, {"", true, true},     {"0", true, false},  {"off", true, false},
      {"OFF", true, true},   {"Off", true, true},  {"00", true, true},  {"off ", true, true},
      {"1", true, true},     {nullptr, false, false}, {"1", false, false}, {"off", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecideSimd(c.value, c.cpu), c.enabled) << (c.value ? c.value : "(unset)") << " cpu " << c.cpu;
  }
}

TEST(SimdSwitch, IsDecidedOnceAndNeverExceedsTheProcessor) {
  const bool first = SimdEnabled();
  EXPECT_EQ(SimdEnabled(), first);
  if (!CpuSupportsAvx2()) {
    EXPECT_FALSE(first);
  }
}

}  // namespace

namespace {

// In a fresh process: decides both switches with `value` in the
// environment, then changes the environment and asks again. Exits with a
// bit per answer: 1 fills first, 2 fills second, 4 runs first, 8 runs second.
[[noreturn]] void ReadSwitchesTwice(const char* value) {
  setenv("TAVRIN_SIMD", value, 1);
  const bool fills = SimdEnabled();
  const bool runs = MaskRunsUseVectors();
  setenv("TAVRIN_SIMD", fills ? "off" : "1", 1);
  std::exit(int(fills) | int(SimdEnabled()) << 1 | int(runs) << 2 | int(MaskRunsUseVectors()) << 3);
}

TEST(SimdSwitchDeathTest, EachMemoIsDecidedOnceFromTheEnvironment) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int on = CpuSupportsAvx2() ? 15 : 0;
  struct Case {
    const char* value;
    int exitCode;
  };
  const Case cases[] = {{"off", 0}, {"0", 0}, {"OFF", on}, {"0x", on}, {"1", on}};
  for (const Case& c : cases) {
    EXPECT_EXIT(ReadSwitchesTwice(c.value), ::testing::ExitedWithCode(c.exitCode), "") << c.value;
  }
}

}  // namespace
