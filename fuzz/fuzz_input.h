// Reads a fuzzer's bytes as a stream of small integers; past the end every
// read gives 0, so any input is a complete run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool empty() const { return offset_ >= size_; }

  template <typename T>
  T Take() {
    T value{};
    const size_t count = offset_ < size_ ? std::min(sizeof(T), size_ - offset_) : 0;
    if (count) std::memcpy(&value, data_ + offset_, count);
    offset_ += count;
    return value;
  }

  // One of the `count` entries of a table.
  template <typename T, size_t N>
  const T& Pick(const T (&table)[N]) {
    return table[Take<uint8_t>() % N];
  }

  // The bytes not read yet.
  const uint8_t* rest() const { return data_ + (offset_ < size_ ? offset_ : size_); }
  size_t rest_size() const { return offset_ < size_ ? size_ - offset_ : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};
