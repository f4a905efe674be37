#include "platform/handles/handle_slots.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Slots = handles::HandleSlots<std::unique_ptr<int>>;

TEST(HandleSlots, AHandleNamesOnlyItsOwnObject) {
  Slots slots('G'), other('K');
  const uint64_t seven = slots.Add(3, std::make_unique<int>(7));
  const uint64_t eight = slots.Add(5, std::make_unique<int>(8));
  ASSERT_NE(seven, 0u);
  ASSERT_NE(slots.Find(seven), nullptr);
  EXPECT_EQ(**slots.Find(seven), 7);
  EXPECT_EQ(**slots.Find(eight), 8);
  EXPECT_EQ(Slots::KindOf(seven), 3);
  EXPECT_EQ(Slots::KindOf(eight), 5);
  EXPECT_EQ(slots.Find(0), nullptr);
  EXPECT_EQ(other.Find(seven), nullptr) << "another table's handle";
  EXPECT_EQ(slots.Find((seven & ~uint64_t{0xF}) | 4), nullptr) << "another kind";
  EXPECT_EQ(slots.Find(seven ^ (uint64_t{0x47} << 56) ^ (uint64_t{0x4B} << 56)), nullptr) << "another tag";
  EXPECT_EQ(slots.Find(seven + (uint64_t{1} << 32)), nullptr) << "another generation";
  EXPECT_EQ(slots.Find(seven + (uint64_t{100} << 4)), nullptr) << "a slot never made";
}

TEST(HandleSlots, AFreedSlotsNextObjectHasANewHandle) {
  Slots slots('G');
  const uint64_t first = slots.Add(2, std::make_unique<int>(1));
  std::unique_ptr<int> removed = slots.Remove(first);
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(*removed, 1);
  EXPECT_EQ(slots.Find(first), nullptr);
  EXPECT_EQ(slots.Remove(first), nullptr);
  const uint64_t second = slots.Add(2, std::make_unique<int>(2));
  EXPECT_EQ(second >> 4 & 0xFFFFFFF, first >> 4 & 0xFFFFFFF) << "the slot is reused";
  EXPECT_NE(second, first);
  EXPECT_EQ(slots.Find(first), nullptr);
  EXPECT_EQ(**slots.Find(second), 2);
}

}  // namespace
