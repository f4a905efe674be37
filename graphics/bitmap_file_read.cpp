// Reading X bitmap files. An XBM file is C source: `#define NAME_width W`
// and `#define NAME_height H` (and optionally NAME_x_hot, NAME_y_hot), then
// an array `static unsigned char NAME_bits[] = { 0x.., ... };` of rows
// padded to whole bytes, least significant bit leftmost. The older form
// with `short` elements holds 16 bits an element, low byte first, rows
// padded to whole elements. The reader takes the file as it is written:
// any other shape, a size or hot spot outside 0 .. kMostBitmapSide (sizes
// from 1), or a count of values other than the rows need, is
// BitmapFileInvalid; nothing is read beyond the end of the file, and no
// memory is taken that the file's own length does not justify.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "X11/Xlib.h"
#include "X11/Xutil.h"
#include "graphics/bitmap_file.h"
#include "platform/files.h"

namespace {

using xgraphics::kMostBitmapSide;
// Larger files are refused before they are read, as BitmapNoMemory.
constexpr size_t kMostFileBytes = size_t{64} << 20;

class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

  // Skips white space and C comments; false for a comment left open.
  bool SkipSpace() {
    while (!AtEnd()) {
      if (std::isspace(static_cast<unsigned char>(text_[pos_]))) {
        ++pos_;
      } else if (text_.compare(pos_, 2, "/*") == 0) {
        size_t close = text_.find("*/", pos_ + 2);
        if (close == std::string_view::npos) return false;
        pos_ = close + 2;
      } else {
        return true;
      }
    }
    return true;
  }

  // A C identifier, or empty.
  std::string_view Word() {
    size_t start = pos_;
    while (!AtEnd() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) ++pos_;
    return text_.substr(start, pos_ - start);
  }

  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }

  // The rest of the line, and the line break.
  void SkipLine() {
    while (!AtEnd() && text_[pos_] != '\n') ++pos_;
  }

  // Decimal digits with nothing before them, up to `most`.
  bool Decimal(unsigned most, unsigned* value) {
    unsigned long long n = 0;
    size_t digits = 0;
    while (!AtEnd() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      n = n * 10 + unsigned(text_[pos_++] - '0');
      if (n > most) return false;
      ++digits;
    }
    *value = unsigned(n);
    return digits > 0;
  }

  // 0x followed by hex digits, up to `most`.
  bool Hex(unsigned most, unsigned* value) {
    if (!(Take('0') && (Take('x') || Take('X')))) return false;
    unsigned long n = 0;
    size_t digits = 0;
    while (!AtEnd() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
      char c = text_[pos_++];
      n = n * 16 + unsigned(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
      if (n > most) return false;
      ++digits;
    }
    *value = unsigned(n);
    return digits > 0;
  }

  size_t Left() const { return AtEnd() ? 0 : text_.size() - pos_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

bool EndsWith(std::string_view word, std::string_view suffix) {
  return word.size() > suffix.size() && word.substr(word.size() - suffix.size()) == suffix;
}

struct Header {
  unsigned width = 0, height = 0;
  int x_hot = -1, y_hot = -1;
};

// `#define NAME_suffix VALUE`; defines of other names are passed over.
bool ReadDefine(Cursor& cursor, Header& header) {
  std::string_view keyword = cursor.Word();
  if (keyword != "define") return false;
  cursor.SkipSpace();
  std::string_view name = cursor.Word();
  unsigned* field = nullptr;
  unsigned hot = 0;
  if (EndsWith(name, "_width")) field = &header.width;
  if (EndsWith(name, "_height")) field = &header.height;
  bool x_hot = EndsWith(name, "_x_hot"), y_hot = EndsWith(name, "_y_hot");
  if (x_hot || y_hot) field = &hot;
  if (!field) {
    cursor.SkipLine();
    return true;
  }
  cursor.SkipSpace();
  if (!cursor.Decimal(kMostBitmapSide, field)) return false;
  if (x_hot) header.x_hot = int(hot);
  if (y_hot) header.y_hot = int(hot);
  return true;
}

// The element type words before NAME_bits; true and the element size for a
// char or short array.
bool ReadArrayType(Cursor& cursor, unsigned* element_bytes) {
  *element_bytes = 0;
  for (;;) {
    std::string_view word = cursor.Word();
    if (word.empty()) return false;
    if (EndsWith(word, "_bits")) break;
    if (word == "char") {
      *element_bytes = 1;
    } else if (word == "short") {
      *element_bytes = 2;
    } else if (word != "static" && word != "unsigned" && word != "const") {
      return false;
    }
    if (!cursor.SkipSpace()) return false;
  }
  if (*element_bytes == 0 || !cursor.SkipSpace() || !cursor.Take('[') || !cursor.SkipSpace() || !cursor.Take(']'))
    return false;
  return cursor.SkipSpace() && cursor.Take('=') && cursor.SkipSpace() && cursor.Take('{');
}

// Exactly the elements that the rows need, then the closing brace.
bool ReadValues(Cursor& cursor, const Header& header, unsigned element_bytes, std::vector<unsigned char>& data) {
  size_t row_bytes = (size_t(header.width) + 7) / 8;
  size_t row_elements = (row_bytes + element_bytes - 1) / element_bytes;
  size_t elements = row_elements * header.height;
  // Each element takes at least three characters ("0x0"): a file too short
  // for them is refused before anything is allocated.
  if (elements > cursor.Left() / 3) return false;
  data.reserve(row_bytes * header.height);
  unsigned most = element_bytes == 1 ? 0xFFu : 0xFFFFu;
  for (size_t k = 0; k < elements; ++k) {
    unsigned value = 0;
    if (!cursor.SkipSpace() || !cursor.Hex(most, &value) || !cursor.SkipSpace()) return false;
    if (k + 1 < elements && !cursor.Take(',')) return false;
    size_t column = (k % row_elements) * element_bytes;
    for (unsigned b = 0; b < element_bytes; ++b)
      if (column + b < row_bytes) data.push_back((value >> (8 * b)) & 0xFFu);
  }
  cursor.Take(',');
  return cursor.SkipSpace() && cursor.Take('}') && cursor.SkipSpace();
}

int ParseBitmap(std::string_view text, Header& header, std::vector<unsigned char>& data) {
  Cursor cursor(text);
  while (cursor.SkipSpace() && cursor.Take('#'))
    if (!cursor.SkipSpace() || !ReadDefine(cursor, header)) return BitmapFileInvalid;
  unsigned element_bytes = 0;
  if (cursor.AtEnd() || header.width == 0 || header.height == 0 || !ReadArrayType(cursor, &element_bytes))
    return BitmapFileInvalid;
  if (!ReadValues(cursor, header, element_bytes, data)) return BitmapFileInvalid;
  // What follows the array is not the bitmap's business.
  return BitmapSuccess;
}

int ReadWholeFile(const char* filename, std::string& text) {
  std::FILE* file = filename ? OpenUtf8File(filename, "rb") : nullptr;
  if (!file) return BitmapOpenFailed;
  char chunk[1 << 14];
  size_t got = 0;
  int result = BitmapSuccess;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    if (text.size() + got > kMostFileBytes) {
      result = BitmapNoMemory;
      break;
    }
    text.append(chunk, got);
  }
  if (result == BitmapSuccess && std::ferror(file)) result = BitmapOpenFailed;
  std::fclose(file);
  return result;
}

}  // namespace

extern "C" int XReadBitmapFileData(const char* filename, unsigned int* width_return, unsigned int* height_return,
                                   unsigned char** data_return, int* x_hot_return, int* y_hot_return) {
  std::string text;
  int result = ReadWholeFile(filename, text);
  if (result != BitmapSuccess) return result;
  Header header;
  std::vector<unsigned char> data;
  if ((result = ParseBitmap(text, header, data)) != BitmapSuccess) return result;
  auto* bits = static_cast<unsigned char*>(std::malloc(data.size()));
  if (!bits) return BitmapNoMemory;
  std::memcpy(bits, data.data(), data.size());
  if (width_return) *width_return = header.width;
  if (height_return) *height_return = header.height;
  if (x_hot_return) *x_hot_return = header.x_hot;
  if (y_hot_return) *y_hot_return = header.y_hot;
  if (data_return)
    *data_return = bits;
  else
    std::free(bits);
  return BitmapSuccess;
}
