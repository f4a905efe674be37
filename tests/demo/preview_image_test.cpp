/*
 * Tests how a preview picture is made from a PPM file or, when there is no file, from a generated
 * placeholder. Most file tests write a small PPM whose sample bytes count upwards, load it at some
 * target width and tell from the bytes which source pixel landed where. The later tests compare
 * fast paths with plain ones on random input: the placeholder fill, the row reader of
 * PreviewPicture and the AVX2 routine that combines words.
 */
#include "demo/preview_image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "demo/placeholder.h"
#include "tavrin/rounded_shape.h"

namespace {

// Sample bytes 0, 1, 2, ... so every pixel of a picture is told apart by its
// first byte.
std::string Samples(size_t count) {
  // Pixel n therefore starts with byte 3n. The values would repeat after 256 bytes, but the
  // longest body used here has 40.
  std::string bytes;
  for (size_t i = 0; i < count; ++i) bytes.push_back(char(i));
  return bytes;
}

std::string WriteFile(const std::string& name, const std::string& contents) {
  std::string path = testing::TempDir() + std::to_string(getpid()) + "_preview_image_" + name;
  // Binary mode matters: text mode on some platforms would turn each line feed into two bytes and
  // shift the samples.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr);
  std::fwrite(contents.data(), 1, contents.size(), file);
  std::fclose(file);
  return path;
}

// The source also carries a nominal size and a seed, enough to make a placeholder. An empty result
// therefore shows that a file which exists but cannot be used is refused, not replaced.
RgbImage LoadFile(const std::string& name, const std::string& contents, int targetWidth) {
  ImageSource source;
  source.path = WriteFile(name, contents);
  source.width = 960;
  source.height = 600;
  source.seed = 4;
  RgbImage image = LoadPreviewImage(source, targetWidth);
  std::remove(source.path.c_str());
  return image;
}

// The image as one character per pixel: the pixel's first byte indexes `key`.
std::string Picture(const RgbImage& image, const std::string& key) {
  std::string text;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      uint8_t first = image.pixels[(size_t(y) * image.width + x) * 3];
      // Dividing by 3 turns the first sample back into a pixel number: a pixel that starts with
      // byte 15 is number 5 and prints as 'f' with the key "abcdefgh". A number past the end of
      // the key prints as '?'.
      text.push_back(first / 3 < key.size() ? key[first / 3] : '?');
    }
    text.push_back('\n');
  }
  return text;
}

struct HeaderCase {
  const char* name;
  std::string contents;
  bool readable;
};

class PpmHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(PpmHeader, AcceptsOnlyTheRawFormWithItsFourItems) {
  const HeaderCase& c = GetParam();
  // The target equals the source width, so nothing is scaled and a good file gives 4 * 2 * 3 = 24
  // bytes.
  RgbImage image = LoadFile(c.name, c.contents, 4);
  if (c.readable) {
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels.size(), 24u);
  } else {
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_TRUE(image.pixels.empty());
  }
}

// The body needs 24 bytes: one fewer is refused, more are ignored. The value after the height must
// be a number that fits an int but does not change how samples are read. In "P60 4 2 255" the 0
// after the magic is taken as the width, so the file is refused. The sizes past int are chosen to
// wrap to good values: 4294967300 is 2^32 + 4 and would pass as 4 if it were cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, PpmHeader,
    testing::Values(HeaderCase{"three_lines", "P6\n4\n2\n255\n" + Samples(24), true},
                    HeaderCase{"one_line", "P6 4 2 255\n" + Samples(24), true},
                    HeaderCase{"tabs", "P6\t4\t2\t255\t" + Samples(24), true},
                    HeaderCase{"maxval_65535", "P6 4 2 65535\n" + Samples(24), true},
                    HeaderCase{"maxval_zero", "P6 4 2 0\n" + Samples(24), true},
                    HeaderCase{"width_joined_to_magic", "P64 2 255\n" + Samples(24), true},
                    HeaderCase{"long_file", "P6 4 2 255\n" + Samples(40), true},
                    HeaderCase{"short_file", "P6\n4\n2\n255\n" + Samples(23), false},
                    HeaderCase{"no_body", "P6 4 2 255\n", false},
                    HeaderCase{"ascii_ppm", "P3 4 2 255\n" + Samples(24), false},
                    HeaderCase{"lower_case", "p6 4 2 255\n" + Samples(24), false},
                    HeaderCase{"digit_after_magic", "P60 4 2 255\n" + Samples(24), false},
                    HeaderCase{"comment", "P6\n# made by hand\n4 2 255\n" + Samples(24), false},
                    HeaderCase{"zero_width", "P6 0 2 255\n" + Samples(24), false},
                    HeaderCase{"negative_height", "P6 4 -2 255\n" + Samples(24), false},
                    HeaderCase{"three_items", "P6 4 2\n", false},
                    HeaderCase{"empty_file", "", false},
                    HeaderCase{"one_letter_magic", "P 4 2 255\n" + Samples(24), false},
                    HeaderCase{"huge_size", "P6 100000 100000 255\n" + Samples(24), false},
                    HeaderCase{"overflowing_size", "P6 2147483647 2147483647 255\n" + Samples(24), false},
                    HeaderCase{"width_past_int", "P6 4294967300 2 255\n" + Samples(24), false},
                    HeaderCase{"height_past_int", "P6 4 4294967298 255\n" + Samples(24), false},
                    HeaderCase{"maxval_past_int", "P6 4 2 4294967551\n" + Samples(24), false},
                    HeaderCase{"width_of_many_digits", "P6 99999999999999999999999 2 255\n" + Samples(24), false},
                    HeaderCase{"leading_zeros", "P6 000000000000000000004 2 255\n" + Samples(24), true},
                    HeaderCase{"plus_sign", "P6 +4 2 255\n" + Samples(24), true}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

TEST(LoadPreviewImage, DownscalesByNearestNeighbour) {
  RgbImage image = LoadFile("down", "P6\n4\n2\n255\n" + Samples(24), 2);
  ASSERT_EQ(image.width, 2);
  ASSERT_EQ(image.height, 1);
  // Source pixels (0, 0) and (2, 0).
  EXPECT_EQ(image.pixels, (PixelBytes{0, 1, 2, 6, 7, 8}));
}

TEST(LoadPreviewImage, UpscalesByRepeatingPixels) {
  RgbImage image = LoadFile("up", "P6 4 2 255\n" + Samples(24), 8);
  // The result is 8 by 4, so each source pixel fills a block of two by two.
  EXPECT_EQ(Picture(image, "abcdefgh"),
            "aabbccdd\n"
            "aabbccdd\n"
            "eeffgghh\n"
            "eeffgghh\n");
}

TEST(LoadPreviewImage, SkipsOnlyOneByteAfterTheHeader) {
  // After CR LF the line feed is the first sample.
  RgbImage image = LoadFile("crlf", "P6 4 2 255\r\n" + Samples(24), 4);
  ASSERT_EQ(image.width, 4);
  // The carriage return is the one separator byte, so the samples 0 and 1 move to the second and
  // third places.
  EXPECT_EQ(image.pixels[0], '\n');
  EXPECT_EQ(image.pixels[1], 0);
  EXPECT_EQ(image.pixels[2], 1);
}

TEST(LoadPreviewImage, KeepsAtLeastOneRow) {
  // The scaled height is 1 * 1 / 4, which rounds down to 0 and must be raised to 1.
  RgbImage image = LoadFile("wide", "P6 4 1 255\n" + Samples(12), 1);
  EXPECT_EQ(image.width, 1);
  EXPECT_EQ(image.height, 1);
}

TEST(LoadPreviewImage, RefusesAResultBeyondTheBound) {
  // At a width of 16384 the height would be 65536, about a billion pixels, so the load is refused
  // and gives an empty image.
  RgbImage image = LoadFile("tall", "P6 1 4 255\n" + Samples(12), 1 << 14);
  EXPECT_EQ(image.width, 0);
  EXPECT_TRUE(image.pixels.empty());
}

// The path stays empty, so the picture is generated from the size and seed alone.
ImageSource Placeholder(int32_t width, int32_t height, int32_t seed) {
  ImageSource source;
  source.name = "photo-003.jpg";
  source.width = width;
  source.height = height;
  source.seed = seed;
  return source;
}

TEST(Placeholder, FollowsTheNominalAspectRatio) {
  RgbImage image = LoadPreviewImage(Placeholder(960, 600, 4), 704);
  ASSERT_EQ(image.width, 704);
  // 704 * 600 / 960 = 440.
  ASSERT_EQ(image.height, 440);
  EXPECT_EQ(image.pixels[0], 148);
  EXPECT_EQ(image.pixels[1], 108);
  EXPECT_EQ(image.pixels[2], 212);
}

TEST(Placeholder, TakesThePlaceOfAMissingFile) {
  ImageSource source = Placeholder(960, 600, 4);
  // A path with no file behind it gives the placeholder, unlike a file that exists but is
  // malformed.
  source.path = testing::TempDir() + std::to_string(getpid()) + "_preview_image_no_such_file.ppm";
  RgbImage image = LoadPreviewImage(source, 704);
  EXPECT_EQ(image.width, 704);
  EXPECT_EQ(image.height, 440);
  EXPECT_EQ(image.pixels[0], 148);
}

struct SizeCase {
  int32_t width, height, targetWidth;
  int32_t expectedHeight;
};

TEST(Placeholder, Sizes) {
  const SizeCase cases[] = {
      {960, 600, 1, 1},    // landscape at one column: a single pixel
      {0, 0, 9, 1},        // no nominal size: one row
      {-5, 3, 4, 12},      // no usable width: the height is scaled by 1
      {600, 960, 10, 16},  // portrait
      {960, -600, 7, 1},   // negative height
  };
  // The height is the target width times height over width, rounded down and at least 1: 10 * 960
  // / 600 = 16. With a width of -5 the division is left out, so 4 * 3 = 12.
  for (const SizeCase& c : cases) {
    RgbImage image = LoadPreviewImage(Placeholder(c.width, c.height, 1), c.targetWidth);
    EXPECT_EQ(image.width, c.targetWidth) << c.width << "x" << c.height;
    EXPECT_EQ(image.height, c.expectedHeight) << c.width << "x" << c.height;
  }
}

TEST(Placeholder, ZeroSeedCountsAsOne) {
  EXPECT_EQ(LoadPreviewImage(Placeholder(30, 20, 0), 30).pixels,
            LoadPreviewImage(Placeholder(30, 20, 1), 30).pixels);
}

TEST(Placeholder, RefusesATargetBeyondTheBound) {
  // A width of 4096 would need 2^32 rows here; the next line shows that a target width of 0 is
  // refused in the same way.
  EXPECT_EQ(LoadPreviewImage(Placeholder(1, 1 << 20, 1), 1 << 12).width, 0);
  EXPECT_EQ(LoadPreviewImage(Placeholder(1, 1, 1), 0).width, 0);
}

TEST(Placeholder, FastFormMatchesThePlainRule) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int32_t> size(1, 300);
  std::uniform_int_distribution<int32_t> seed(INT32_MIN, INT32_MAX);
  for (int round = 0; round < 200; ++round) {
    // The first three rounds use the seeds -1, 0 and 1, which random draws would hardly ever hit.
    int32_t width = size(random), height = size(random), s = round < 3 ? round - 1 : seed(random);
    std::vector<uint8_t> fast(size_t(width) * height * 3), plain(fast.size());
    FillPlaceholder(fast.data(), width, height, s);
    FillPlaceholderPlain(plain.data(), width, height, s);
    ASSERT_EQ(fast, plain) << width << "x" << height << " seed " << s;
  }
}

// Any part of a PreviewPicture holds the pixels of LoadPreviewImage at the
// same width, for placeholders and files, readable or not.
TEST(PreviewPicture, EveryRowPartMatchesTheLoadedPicture) {
  std::mt19937 random(20261224);
  // Nominal sizes from -2 to 90 bring in the zero and negative cases as well as ordinary ones.
  std::uniform_int_distribution<int32_t> size(-2, 90), target(1, 200), seed(INT32_MIN, INT32_MAX);
  for (int round = 0; round < 300; ++round) {
    ImageSource source = Placeholder(size(random), size(random), round < 2 ? 0 : seed(random));
    if (round % 3 == 0) {
      const int w = 1 + int(random() % 40), h = 1 + int(random() % 30);
      // Counts only in rounds that write a file, so rounds 0, 39, 78 and so on leave the body one
      // byte short and both loaders must refuse it.
      const bool shortBody = round % 13 == 0;
      std::string body = "P6 " + std::to_string(w) + " " + std::to_string(h) + " 255\n";
      for (int i = 0; i < w * h * 3 - (shortBody ? 1 : 0); ++i) body.push_back(char(random()));
      source.path = WriteFile("picture_part.ppm", body);
    }
    const int width = target(random);
    const RgbImage loaded = LoadPreviewImage(source, width);
    PreviewPicture picture;
    const bool made = picture.Load(source, width);
    // Removed before a row is read, so ReadRow has to work with the file already gone.
    if (!source.path.empty()) std::remove(source.path.c_str());
    ASSERT_EQ(made, loaded.width != 0) << "round " << round;
    if (!made) continue;
    ASSERT_EQ(picture.Width(), loaded.width);
    ASSERT_EQ(picture.Height(), loaded.height);
    for (int y = 0; y < loaded.height; ++y) {
      // x0 lies inside the row and count is at least 1 and at most what is left of it, so a part
      // never runs past the right edge.
      const int x0 = int(random() % unsigned(loaded.width)), count = 1 + int(random() % unsigned(loaded.width - x0));
      std::vector<uint32_t> row(static_cast<size_t>(count));
      picture.ReadRow(y, x0, count, row.data());
      for (int i = 0; i < count; ++i) {
        const uint8_t* p = &loaded.pixels[(size_t(y) * loaded.width + size_t(x0 + i)) * 3];
        // ReadRow gives packed words with the top byte set to 255, while the loaded picture holds
        // three separate bytes for each pixel.
        ASSERT_EQ(row[size_t(i)], 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2])
            << "round " << round << " at " << x0 + i << "," << y;
      }
    }
  }
}

TEST(PreviewPicture, VectorRowsMatchTheWordRule) {
  if (!SimdEnabled()) GTEST_SKIP() << "no AVX2 here";
  std::mt19937 random(3);
  // An AVX2 register holds eight of these words, so the counts fall just below, on and just above
  // multiples of eight, with 0 for an empty row.
  for (int32_t count : {0, 1, 7, 8, 9, 31, 32, 33, 704, 1001}) {
    // Each buffer has one word more than count; in out it holds 7 as a guard.
    std::vector<uint32_t> red(size_t(count) + 1), blue(size_t(count) + 1), out(size_t(count) + 1, 7);
    for (uint32_t& r : red) r = random();
    for (uint32_t& b : blue) b = random();
    const uint32_t green = random();
    OrPlaceholderWordsAvx2(red.data(), green, blue.data(), count, out.data());
    for (int32_t i = 0; i < count; ++i) ASSERT_EQ(out[size_t(i)], red[size_t(i)] | green | blue[size_t(i)]) << i;
    // The guard must survive, which shows that the routine did not write a full vector over a
    // shorter tail.
    EXPECT_EQ(out[size_t(count)], 7u);
  }
}

}  // namespace
