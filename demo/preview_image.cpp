#include "demo/preview_image.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <memory>

#include "demo/placeholder.h"
#include "demo/placeholder_rows.h"
#include "tavrin/rounded_shape.h"
#include "platform/files.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Height at `targetWidth` columns for a picture of width x height, in 64-bit
// arithmetic so that no header and no target width can overflow it; 0 when
// the result would pass the pixel bound.
int32_t ScaledHeight(int64_t targetWidth, int64_t height, int64_t width) {
  int64_t scaled = targetWidth * height / width;
  if (scaled <= 0) scaled = 1;
  if (scaled > kMaxPreviewPixels / targetWidth) return 0;
  return int32_t(scaled);
}

RgbImage Blank(int32_t width, int32_t height) {
  RgbImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(size_t(width) * size_t(height) * 3);
  return image;
}

// Bytes left in the file from the current position, or -1 when the stream
// cannot tell (a pipe); lets a short file be refused before its header's
// size is allocated.
int64_t RemainingBytes(std::FILE* file) {
  const int64_t here = TellFile(file);
  if (here < 0 || SeekFile(file, 0, SEEK_END) != 0) return -1;
  const int64_t end = TellFile(file);
  if (SeekFile(file, here, SEEK_SET) != 0 || end < here) return -1;
  return end - here;
}

struct PpmBody {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> bytes;
};

// One header number as fscanf's %d reads it: white space, an optional sign,
// then digits up to the first other character, which stays in the stream.
// Unlike %d, a number outside the int range is refused rather than taken
// modulo 2^32.
bool ReadHeaderNumber(std::FILE* file, int& number) {
  int c = std::fgetc(file);
  while (c != EOF && std::isspace(c)) c = std::fgetc(file);
  const bool negative = c == '-';
  if (c == '-' || c == '+') c = std::fgetc(file);
  if (c == EOF || !std::isdigit(c)) return false;
  int64_t value = 0;
  bool fits = true;
  for (; c != EOF && std::isdigit(c); c = std::fgetc(file)) {
    value = value * 10 + (c - '0');
    if (value > int64_t(INT_MAX) + 1) {
      fits = false;
      value = 0;
    }
  }
  if (c != EOF) std::ungetc(c, file);
  if (!fits || value > (negative ? int64_t(INT_MAX) + 1 : int64_t(INT_MAX))) return false;
  number = int(negative ? -value : value);
  return true;
}

// The header as fscanf's "%2s %d %d %d" takes it, one separator byte, then
// width x height x 3 sample bytes. maxval is read but never tested: samples
// are single bytes. False for any header or body that does not fit.
bool ReadPpm(std::FILE* file, PpmBody& body) {
  char magic[3] = {0, 0, 0};
  int width = 0, height = 0, maxval = 0;
  if (std::fscanf(file, "%2s", magic) != 1 || !ReadHeaderNumber(file, width) || !ReadHeaderNumber(file, height) ||
      !ReadHeaderNumber(file, maxval))
    return false;
  if (magic[0] != 'P' || magic[1] != '6' || magic[2] != 0 || width <= 0 || height <= 0) return false;
  if (int64_t(width) * height > kMaxPreviewPixels) return false;
  std::fgetc(file);
  const int64_t size = int64_t(width) * height * 3;
  const int64_t remaining = RemainingBytes(file);
  if (remaining >= 0 && remaining < size) return false;
  body.bytes.resize(size_t(size));
  if (std::fread(body.bytes.data(), 1, size_t(size), file) != size_t(size)) return false;
  body.width = width;
  body.height = height;
  return true;
}

// Nearest-neighbour sampling: target column x takes source column
// x * width / tw, target row y takes source row y * height / th, truncated.
void Sample(const PpmBody& body, RgbImage& out) {
  std::vector<size_t> columns(size_t(out.width));
  for (int64_t x = 0; x < out.width; ++x) columns[x] = size_t(x * body.width / out.width) * 3;
  uint8_t* target = out.pixels.data();
  for (int64_t y = 0; y < out.height; ++y) {
    const uint8_t* row = body.bytes.data() + size_t(y * body.height / out.height) * size_t(body.width) * 3;
    for (size_t column : columns) {
      *target++ = row[column];
      *target++ = row[column + 1];
      *target++ = row[column + 2];
    }
  }
}

RgbImage LoadFromFile(std::FILE* file, int targetWidth) {
  PpmBody body;
  if (!ReadPpm(file, body)) return {};
  int32_t height = ScaledHeight(targetWidth, body.height, body.width);
  if (height == 0) return {};
  RgbImage image = Blank(targetWidth, height);
  Sample(body, image);
  return image;
}

RgbImage Placeholder(const ImageSource& source, int targetWidth) {
  int32_t divisor = source.width > 0 ? source.width : 1;
  int32_t height = ScaledHeight(targetWidth, source.height, divisor);
  if (height == 0) return {};
  RgbImage image = Blank(targetWidth, height);
  FillPlaceholder(image.pixels.data(), image.width, image.height, source.seed);
  return image;
}

}  // namespace

RgbImage LoadPreviewImage(const ImageSource& source, int targetWidth) {
  if (targetWidth < 1) return {};
  if (!source.path.empty()) {
    if (File file{OpenUtf8File(source.path.c_str(), "rb")}) return LoadFromFile(file.get(), targetWidth);
  }
  return Placeholder(source, targetWidth);
}

bool PreviewPicture::Load(const ImageSource& source, int targetWidth) {
  *this = PreviewPicture{};
  if (targetWidth < 1) return false;
  if (!source.path.empty()) {
    if (File file{OpenUtf8File(source.path.c_str(), "rb")}) {
      PpmBody body;
      if (!ReadPpm(file.get(), body)) return false;
      const int32_t height = ScaledHeight(targetWidth, body.height, body.width);
      if (height == 0) return false;
      width_ = targetWidth;
      height_ = height;
      fromFile_ = true;
      fileWidth_ = body.width;
      fileHeight_ = body.height;
      samples_ = std::move(body.bytes);
      columns_.resize(size_t(targetWidth));
      for (int64_t x = 0; x < targetWidth; ++x) columns_[size_t(x)] = size_t(x * body.width / targetWidth) * 3;
      return true;
    }
  }
  const int32_t height = ScaledHeight(targetWidth, source.height, source.width > 0 ? source.width : 1);
  if (height == 0) return false;
  width_ = targetWidth;
  height_ = height;
  seed_ = source.seed;
  return true;
}

void PreviewPicture::MakeChannels() const {
  const PlaceholderChannels channels = PlaceholderTables(width_, height_, seed_);
  red_.assign(channels.red.begin(), channels.red.end());
  green_.assign(channels.green.begin(), channels.green.end());
  blue_.assign(channels.blue.begin(), channels.blue.end());
  for (uint32_t& r : red_) r = 0xFF000000u | r << 16;
  for (uint32_t& g : green_) g <<= 8;
}

void PreviewPicture::ReadRow(int32_t y, int32_t x0, int32_t count, uint32_t* out) const {
  if (!fromFile_) {
    if (red_.empty()) MakeChannels();
    const uint32_t* red = red_.data() + x0;
    const uint32_t* blue = blue_.data() + size_t(x0) + size_t(y);
    if (SimdEnabled()) {
      OrPlaceholderWordsAvx2(red, green_[size_t(y)], blue, count, out);
    } else {
      OrPlaceholderWords(red, green_[size_t(y)], blue, count, out);
    }
    return;
  }
  const uint8_t* row = samples_.data() + size_t(int64_t(y) * fileHeight_ / height_) * size_t(fileWidth_) * 3;
  const size_t* columns = columns_.data() + x0;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* p = row + columns[i];
    out[i] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
  }
}
