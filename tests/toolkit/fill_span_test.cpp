// FillSpan32's three forms leave the same memory, and the vector switch's
// rule.
#include <gtest/gtest.h>

#include <vector>

#include "tavrin/rounded_shape.h"
#include "toolkit/fill_span.h"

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
