// The preview picture: a raw PPM file scaled to the width it is drawn at, or a
// seeded placeholder gradient when no file can be opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <string>
#include <vector>

struct ImageSource {
  std::string name;
  std::string path;
  int32_t width = 0;
  int32_t height = 0;
  int32_t seed = 0;
};

// Leaves the bytes a resize adds unset: every producer of a picture writes
// each of its bytes, so zeroing them first would be a wasted pass. It is not
// derived from std::allocator, whose overloads in the library would zero
// trivial types all the same.
template <class T>
struct UnsetBytesAllocator {
  using value_type = T;
  UnsetBytesAllocator() = default;
  template <class U>
  UnsetBytesAllocator(const UnsetBytesAllocator<U>&) noexcept {}
  T* allocate(size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T* p, size_t n) noexcept { std::allocator<T>().deallocate(p, n); }
  template <class U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const UnsetBytesAllocator<U>&) const noexcept {
    return true;
  }
};
using PixelBytes = std::vector<uint8_t, UnsetBytesAllocator<uint8_t>>;

// Three bytes per pixel (red, green, blue), rows top to bottom without
// padding. Width 0 is the empty image: nothing to draw.
struct RgbImage {
  int32_t width = 0;
  int32_t height = 0;
  PixelBytes pixels;
};

// The largest picture, in pixels, that is read from a file or produced at a
// target width; anything larger gives the empty image rather than a buffer of
// gigabytes chosen by a file header.
inline constexpr int64_t kMaxPreviewPixels = int64_t(1) << 26;

// The picture of `source` at `targetWidth` columns (at least 1), its height
// following the picture's aspect ratio. The empty image when the file opens
// but cannot be read, or when the result would pass kMaxPreviewPixels.
RgbImage LoadPreviewImage(const ImageSource& source, int targetWidth);

// The picture that LoadPreviewImage(source, targetWidth) gives, kept so that
// any part of it can be read without making the whole: the placeholder's
// channel tables, or the file's samples with the source column of every
// target column. Its memory grows with the target width and the file, not
// with the picture's area. Every pixel follows LoadPreviewImage's rule.
class PreviewPicture {
 public:
  // False when LoadPreviewImage gives the empty image.
  bool Load(const ImageSource& source, int targetWidth);
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // True for the placeholder, whose every pixel follows from the seed and
  // the size alone.
  bool IsPlaceholder() const { return !fromFile_; }
  // Columns [x0, x0 + count) of row y, all inside the picture, as
  // 0xFF000000 | red << 16 | green << 8 | blue words.
  void ReadRow(int32_t y, int32_t x0, int32_t count, uint32_t* out) const;

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool fromFile_ = false;
  // Placeholder: its seed, and 0xFF000000 | red << 16 by column, green << 8
  // by row, blue by column + row, made at the first read, so that a paint
  // that reads no row makes none.
  int32_t seed_ = 0;
  mutable std::vector<uint32_t> red_, green_, blue_;
  void MakeChannels() const;
  // File: its width, its samples, and the first byte of the source pixel of
  // every target column within a row.
  int32_t fileWidth_ = 0;
  int32_t fileHeight_ = 0;
  std::vector<uint8_t> samples_;
  std::vector<size_t> columns_;
};
