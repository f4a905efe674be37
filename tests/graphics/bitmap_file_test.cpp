// XBM files: what the writer puts down and the reader takes back, both
// element forms, and a table of files that must be refused, not read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "X11/Xlib.h"
#include "X11/Xutil.h"

namespace {

class BitmapFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    XCloseDisplay(display_);
    std::filesystem::remove_all(folder_);
  }
  const std::string& Write(const std::string& text) {
    std::ofstream(path_, std::ios::binary) << text;
    return path_;
  }
  std::string Contents() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  Drawable Root() const { return RootWindow(display_, 0); }

  Display* display_ = nullptr;
  // A folder per run, since several builds of the suite may run side by side
  // and the file's name is also the name of its arrays.
  std::string folder_ = testing::TempDir() + "xbm_" + std::to_string(std::random_device{}());
  std::string path_ = folder_ + "/marlisk_arrow.xbm";
};

// 10 x 2: row 0 = x 0 and x 9, row 1 = x 0 .. 9.
const char kBits[] = {0x01, 0x02, char(0xFF), 0x03};

TEST_F(BitmapFileTest, WrittenFilesReadBackBitForBit) {
  Pixmap bitmap = XCreateBitmapFromData(display_, Root(), kBits, 10, 2);
  ASSERT_EQ(XWriteBitmapFile(display_, path_.c_str(), bitmap, 10, 2, 3, 1), BitmapSuccess);
  EXPECT_EQ(Contents(),
            "#define marlisk_arrow_width 10\n#define marlisk_arrow_height 2\n"
            "#define marlisk_arrow_x_hot 3\n#define marlisk_arrow_y_hot 1\n"
            "static unsigned char marlisk_arrow_bits[] = {\n   0x01, 0x02, 0xff, 0x03};\n");

  unsigned width = 0, height = 0;
  unsigned char* data = nullptr;
  int x_hot = 0, y_hot = 0;
  ASSERT_EQ(XReadBitmapFileData(path_.c_str(), &width, &height, &data, &x_hot, &y_hot), BitmapSuccess);
  EXPECT_EQ(width, 10u);
  EXPECT_EQ(height, 2u);
  EXPECT_EQ(x_hot, 3);
  EXPECT_EQ(y_hot, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 4), std::string(kBits, 4));
  XFree(data);

  Pixmap back = None;
  ASSERT_EQ(XReadBitmapFile(display_, Root(), path_.c_str(), &width, &height, &back, &x_hot, &y_hot),
            BitmapSuccess);
  XImage* image = XGetImage(display_, back, 0, 0, 10, 2, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  std::string rows;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 10; ++x) rows += XGetPixel(image, x, y) ? '#' : '.';
  EXPECT_EQ(rows, "#........###########");
  XDestroyImage(image);
}

TEST_F(BitmapFileTest, TheReaderTakesBothElementFormsCommentsAndNoHotSpot) {
  // 16-bit elements, low byte first, rows padded to whole elements: a
  // width of 9 keeps two bytes of each.
  Write("/* made by hand */\n#define arrow_width 9\n#  define arrow_height 2\n#define other 7 x\n"
        "static short arrow_bits[] = {\n  0x0201, /* row 1 */ 0xAA03 };\n");
  unsigned width = 0, height = 0;
  unsigned char* data = nullptr;
  int x_hot = 0, y_hot = 0;
  ASSERT_EQ(XReadBitmapFileData(path_.c_str(), &width, &height, &data, &x_hot, &y_hot), BitmapSuccess);
  EXPECT_EQ(width, 9u);
  EXPECT_EQ(x_hot, -1);
  EXPECT_EQ(y_hot, -1);
  EXPECT_EQ(data[0], 0x01);
  EXPECT_EQ(data[1], 0x02);
  EXPECT_EQ(data[2], 0x03);
  EXPECT_EQ(data[3], 0xAA);
  XFree(data);

  Write("#define b_width 3\n#define b_height 1\nstatic const char b_bits[] = {0x05,};");
  ASSERT_EQ(XReadBitmapFileData(path_.c_str(), &width, &height, &data, nullptr, nullptr), BitmapSuccess);
  EXPECT_EQ(data[0], 0x05);
  XFree(data);
}

struct BadFile {
  const char* what;
  const char* text;
};

const BadFile kBadFiles[] = {
    {"empty", ""},
    {"no array", "#define a_width 8\n#define a_height 1\n"},
    {"no width", "#define a_height 1\nstatic char a_bits[] = {0x00};"},
    {"no height", "#define a_width 8\nstatic char a_bits[] = {0x00};"},
    {"truncated values", "#define a_width 8\n#define a_height 2\nstatic char a_bits[] = {0x00, 0x"},
    {"no closing brace", "#define a_width 8\n#define a_height 1\nstatic char a_bits[] = {0x00"},
    {"too few bytes", "#define a_width 16\n#define a_height 2\nstatic char a_bits[] = {0x00, 0x01, 0x02};"},
    {"too many bytes", "#define a_width 8\n#define a_height 1\nstatic char a_bits[] = {0x00, 0x01};"},
    {"bad hex digit", "#define a_width 8\n#define a_height 1\nstatic char a_bits[] = {0xZ1};"},
    {"hex without digits", "#define a_width 8\n#define a_height 1\nstatic char a_bits[] = {0x};"},
    {"decimal value", "#define a_width 8\n#define a_height 1\nstatic char a_bits[] = {12};"},
    {"byte too large", "#define a_width 8\n#define a_height 1\nstatic char a_bits[] = {0x100};"},
    {"missing comma", "#define a_width 8\n#define a_height 2\nstatic char a_bits[] = {0x00 0x01};"},
    {"zero width", "#define a_width 0\n#define a_height 1\nstatic char a_bits[] = {};"},
    {"negative height", "#define a_width 8\n#define a_height -1\nstatic char a_bits[] = {0x00};"},
    {"huge width", "#define a_width 40000\n#define a_height 1\nstatic char a_bits[] = {0x00};"},
    {"overflowing size", "#define a_width 99999999999999999999999\n#define a_height 1\nstatic char a_bits[] = {0};"},
    {"huge claim, little data", "#define a_width 32767\n#define a_height 32767\nstatic char a_bits[] = {0x00};"},
    {"define without value", "#define a_width\n#define a_height 1\nstatic char a_bits[] = {0x00};"},
    {"value with junk", "#define a_width 8z\n#define a_height 1\nstatic char a_bits[] = {0x00};"},
    {"other directive", "#include <x>\n#define a_width 8\n#define a_height 1\nstatic char a_bits[] = {0x00};"},
    {"int elements", "#define a_width 8\n#define a_height 1\nstatic int a_bits[] = {0x00};"},
    {"no brackets", "#define a_width 8\n#define a_height 1\nstatic char a_bits = {0x00};"},
    {"unclosed comment", "#define a_width 8\n#define a_height 1\n/* static char a_bits[] = {0x00};"},
    {"binary noise", "\x7f\x45\x4c\x46\x02\x01\x01"},
};

TEST_F(BitmapFileTest, MalformedFilesAreInvalidAndLeaveTheResultsAlone) {
  for (const BadFile& bad : kBadFiles) {
    Write(bad.text);
    unsigned width = 77, height = 77;
    unsigned char* data = nullptr;
    int x_hot = 77, y_hot = 77;
    EXPECT_EQ(XReadBitmapFileData(path_.c_str(), &width, &height, &data, &x_hot, &y_hot), BitmapFileInvalid)
        << bad.what;
    EXPECT_EQ(data, nullptr) << bad.what;
    EXPECT_EQ(width, 77u) << bad.what;
    Pixmap bitmap = 5;
    EXPECT_EQ(XReadBitmapFile(display_, Root(), path_.c_str(), &width, &height, &bitmap, &x_hot, &y_hot),
              BitmapFileInvalid)
        << bad.what;
    EXPECT_EQ(bitmap, 5u) << bad.what;
  }
}

TEST_F(BitmapFileTest, FilesThatCannotBeOpenedOrPixmapsThatCannotBeReadSaySo) {
  unsigned width = 0, height = 0;
  unsigned char* data = nullptr;
  EXPECT_EQ(XReadBitmapFileData("/nonexistent/marlisk.xbm", &width, &height, &data, nullptr, nullptr),
            BitmapOpenFailed);
  EXPECT_EQ(XReadBitmapFileData(nullptr, &width, &height, &data, nullptr, nullptr), BitmapOpenFailed);
  Pixmap bitmap = XCreateBitmapFromData(display_, Root(), kBits, 10, 2);
  EXPECT_EQ(XWriteBitmapFile(display_, "/nonexistent/dir/a.xbm", bitmap, 10, 2, -1, -1), BitmapOpenFailed);
  EXPECT_EQ(XWriteBitmapFile(display_, path_.c_str(), 9999, 10, 2, -1, -1), BitmapNoMemory);
  EXPECT_EQ(XWriteBitmapFile(display_, path_.c_str(), bitmap, 0, 2, -1, -1), BitmapFileInvalid);
}

TEST_F(BitmapFileTest, PixmapsFromBitmapDataTakeTheTwoColours) {
  Pixmap pixmap = XCreatePixmapFromBitmapData(display_, Root(), const_cast<char*>(kBits), 10, 2, 0x00AA0000,
                                              0x000000BB, 24);
  ASSERT_NE(pixmap, None);
  XImage* image = XGetImage(display_, pixmap, 0, 0, 10, 2, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(XGetPixel(image, 0, 0), 0x00AA0000u);
  EXPECT_EQ(XGetPixel(image, 1, 0), 0x000000BBu);
  EXPECT_EQ(XGetPixel(image, 9, 0), 0x00AA0000u);
  EXPECT_EQ(XGetPixel(image, 5, 1), 0x00AA0000u);
  XDestroyImage(image);
  EXPECT_EQ(XCreatePixmapFromBitmapData(display_, Root(), nullptr, 10, 2, 1, 0, 24), None);
  EXPECT_EQ(XCreatePixmapFromBitmapData(display_, Root(), const_cast<char*>(kBits), 0, 2, 1, 0, 24), None);
}

}  // namespace
