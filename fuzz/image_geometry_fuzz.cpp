// Feeds image geometry to XCreateImage, XPutImage and XGetImage: sizes and
// strides from tiny to absurd, offsets anywhere in the int range, and no
// clip, a clip rectangle list or a clip mask. Every transfer that runs is
// checked pixel by pixel against the rule, read back through XGetPixel.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "X11/Xlib.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/small_headless_screen.h"

namespace {

// 7, 8, 9, 31 and 33 lie around the byte and word edges of one-bit rows. At four bytes a pixel, 1
// << 30 needs 2^32 bytes a row, which wraps to 0 in 32 bits.
constexpr unsigned kSizes[] = {0, 1, 2, 7, 8, 9, 31, 33, 1u << 16, 1u << 30, INT_MAX, 0x80000000u, 0xFFFFFFFFu};
constexpr int kOffsets[] = {0, 1, -1, 16, -16, INT_MAX, INT_MIN, INT_MAX - 8, INT_MIN + 8, 1 << 30, -(1 << 30)};
// The checks here treat depths 0 and 1 as one bit a pixel and the other depths, 8 among them, as
// four bytes a pixel.
constexpr unsigned kDepths[] = {1, 0, 24, 32, 8};
constexpr size_t kMostImageBytes = 1 << 20;
// Caps what CheckPut reads back: about four million pixels, or 16 MiB at four bytes each.
constexpr uint64_t kMostGotPixels = 1 << 22;

unsigned TakeSize(FuzzInput& in) {
  const uint8_t mode = in.Take<uint8_t>();
  return mode < 192 ? mode % 40 : in.Pick(kSizes);
}

// Of the 256 modes, 160 give -24 to 23, 64 pick from the table and 32 take a raw 32-bit value.
int TakeOffset(FuzzInput& in) {
  const uint8_t mode = in.Take<uint8_t>();
  return mode < 160 ? int(mode % 48) - 24 : mode < 224 ? in.Pick(kOffsets) : in.Take<int32_t>();
}

// Works from the shortest row that holds the width: 9 one-bit pixels need (9 + 7) / 8 = 2 bytes.
// The stride is then 0 to let XCreateImage choose, that row with up to 8 bytes of padding, that
// row less up to 4 bytes, or any int.
int TakeStride(FuzzInput& in, unsigned depth, unsigned width) {
  const int64_t row = depth <= 1 ? (int64_t(width) + 7) / 8 : int64_t(width) * 4;
  switch (in.Take<uint8_t>() % 4) {
    case 0: return 0;
    case 1: return int(std::min<int64_t>(row + in.Take<uint8_t>() % 9, INT_MAX));
    case 2: return int(row) - int(in.Take<uint8_t>() % 5);
    default: return in.Take<int32_t>();
  }
}

void Fail() { __builtin_trap(); }

// The test's own record of the clip given to the GC, kept so that Inside can tell which pixels may
// change without asking the library.
struct Clip {
  enum { kNone, kRectangles, kMask } kind = kNone;
  std::vector<XRectangle> rectangles;
  std::vector<uint32_t> mask;  // kMaskSide x kMaskSide words
  int origin_x = 0, origin_y = 0;
};
// Under 8, so each mask row fits in the single byte that TakeClip packs it into.
constexpr int kMaskSide = 6;

// Moves the point into the clip's own coordinates, in 64 bits so the subtraction cannot overflow.
// A point off the mask is outside, and an empty rectangle list lets nothing through.
bool Inside(const Clip& clip, int64_t x, int64_t y) {
  if (clip.kind == Clip::kNone) return true;
  const int64_t cx = x - clip.origin_x, cy = y - clip.origin_y;
  if (clip.kind == Clip::kMask)
    return cx >= 0 && cy >= 0 && cx < kMaskSide && cy < kMaskSide && clip.mask[cy * kMaskSide + cx] != 0;
  for (const XRectangle& r : clip.rectangles)
    if (cx >= r.x && cy >= r.y && cx < r.x + r.width && cy < r.y + r.height) return true;
  return false;
}

// Coordinates past the int range count as 0 and must not be cast. With srcX = INT_MAX, destX =
// INT_MIN and x = 23 the source column is 2^32 + 22, which a cast would turn into column 22.
uint32_t SourcePixel(XImage* image, int64_t x, int64_t y) {
  if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX) return 0;
  return XGetPixel(image, int(x), int(y));
}

// Sets the clip on the GC and returns the matching model. For kNone the origin is still read but
// the GC is not told of it, and Inside ignores it as well.
Clip TakeClip(FuzzInput& in, Display* display, GC gc) {
  Clip clip;
  clip.origin_x = int(in.Take<int8_t>() % 20);
  clip.origin_y = int(in.Take<int8_t>() % 20);
  switch (in.Take<uint8_t>() % 3) {
    case 1: {
      clip.kind = Clip::kRectangles;
      const int count = in.Take<uint8_t>() % 4;
      for (int i = 0; i < count; ++i)
        clip.rectangles.push_back(XRectangle{short(in.Take<int8_t>() % 16), short(in.Take<int8_t>() % 16),
                                             uint16_t(in.Take<uint8_t>() % 20), uint16_t(in.Take<uint8_t>() % 20)});
      XSetClipRectangles(display, gc, clip.origin_x, clip.origin_y, clip.rectangles.data(), count, Unsorted);
      break;
    }
    case 2: {
      clip.kind = Clip::kMask;
      const uint64_t bits = in.Take<uint64_t>();
      // The low 36 of the 64 bits fill the mask row by row.
      for (int i = 0; i < kMaskSide * kMaskSide; ++i) clip.mask.push_back(uint32_t(bits >> i) & 1u);
      std::vector<char> rows(kMaskSide);
      // Bitmap data holds the leftmost pixel in the lowest bit, so column x goes to bit x.
      for (int y = 0; y < kMaskSide; ++y)
        for (int x = 0; x < kMaskSide; ++x) rows[y] |= char(clip.mask[y * kMaskSide + x] << x);
      Pixmap mask = XCreateBitmapFromData(display, RootWindow(display, 0), rows.data(), kMaskSide, kMaskSide);
      XSetClipMask(display, gc, mask);
      // XSetClipRectangles takes the origin along with the list; a mask needs this second call.
      XSetClipOrigin(display, gc, clip.origin_x, clip.origin_y);
      break;
    }
    default: break;
  }
  return clip;
}

// Stores the rows one after another, so pixel (x, y) is at index y * width + x.
std::vector<uint32_t> Pixels(Display* display, Pixmap pixmap, unsigned width, unsigned height) {
  XImage* image = XGetImage(display, pixmap, 0, 0, width, height, AllPlanes, ZPixmap);
  if (!image) Fail();
  std::vector<uint32_t> pixels;
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x) pixels.push_back(XGetPixel(image, int(x), int(y)));
  XDestroyImage(image);
  return pixels;
}

// Puts the image on a target of one known colour and works out every pixel anew: the source pixel
// where the request and the clip both allow it, the old colour elsewhere. Then it reads an
// arbitrary area back and compares that with the same pixels.
void CheckPut(FuzzInput& in, Display* display, XImage* image) {
  const unsigned targetWidth = 1 + in.Take<uint8_t>() % 24, targetHeight = 1 + in.Take<uint8_t>() % 24;
  Pixmap target = XCreatePixmap(display, RootWindow(display, 0), targetWidth, targetHeight, 24);
  GC gc = XCreateGC(display, target, 0, nullptr);
  XSetForeground(display, gc, 0x00ABCDEF);
  XFillRectangle(display, target, gc, 0, 0, targetWidth, targetHeight);
  // The clip is set only after the fill, or the background would miss the pixels outside it.
  const Clip clip = TakeClip(in, display, gc);
  const int srcX = TakeOffset(in), srcY = TakeOffset(in), destX = TakeOffset(in), destY = TakeOffset(in);
  const unsigned width = TakeSize(in), height = TakeSize(in);
  // The call must answer 1 even when the area or the clip leaves nothing to draw.
  if (XPutImage(display, target, gc, image, srcX, srcY, destX, destY, width, height) != 1) Fail();
  const std::vector<uint32_t> after = Pixels(display, target, targetWidth, targetHeight);
  for (int64_t y = 0; y < targetHeight; ++y)
    for (int64_t x = 0; x < targetWidth; ++x) {
      // The sums are 64-bit, since destX + width can pass INT_MAX.
      const bool requested = x >= destX && y >= destY && x < int64_t(destX) + width && y < int64_t(destY) + height;
      const uint32_t want = requested && Inside(clip, x, y)
                                ? SourcePixel(image, srcX + (x - destX), srcY + (y - destY))
                                : 0x00ABCDEFu;
      if (after[y * targetWidth + x] != want) Fail();
    }

  const int getX = TakeOffset(in), getY = TakeOffset(in);
  const unsigned getWidth = TakeSize(in), getHeight = TakeSize(in);
  if (uint64_t(getWidth) * getHeight > kMostGotPixels) return;
  XImage* got = XGetImage(display, target, getX, getY, getWidth, getHeight, AllPlanes, ZPixmap);
  // A row of four-byte pixels must fit an int, so the widest allowed is INT_MAX / 4 = 536870911.
  // Past the pixel limit above, such huge sides occur only when the other side is 0.
  const bool refused = getWidth > INT_MAX / 4 || getHeight > INT_MAX;
  if (!got != refused) Fail();
  if (!got) return;
  if (got->width != int(getWidth) || got->height != int(getHeight) || got->bytes_per_line != int(getWidth * 4))
    Fail();
  for (int64_t y = 0; y < getHeight; ++y)
    for (int64_t x = 0; x < getWidth; ++x) {
      const int64_t tx = getX + x, ty = getY + y;
      // The area read may reach beyond the target, and pixels out there must come back as 0.
      const bool inside = tx >= 0 && ty >= 0 && tx < targetWidth && ty < targetHeight;
      if (XGetPixel(got, int(x), int(y)) != (inside ? after[ty * targetWidth + tx] : 0u)) Fail();
    }
  XDestroyImage(got);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const unsigned depth = in.Pick(kDepths);
  const unsigned width = TakeSize(in), height = TakeSize(in);
  const int stride = TakeStride(in, depth, width);
  XImage* image = XCreateImage(nullptr, nullptr, depth, ZPixmap, 0, nullptr, width, height, 32, stride);
  if (!image) return 0;
  const int64_t row = depth <= 1 ? (int64_t(width) + 7) / 8 : int64_t(width) * 4;
  // An accepted image must have a stride that holds a full row and a total size that fits an int.
  if (image->bytes_per_line < row || int64_t(image->bytes_per_line) * height > INT_MAX) Fail();
  const size_t bytes = size_t(image->bytes_per_line) * height;
  if (bytes > kMostImageBytes) {
    XDestroyImage(image);
    return 0;
  }
  // XDestroyImage releases the data with free, so it has to come from malloc. An empty image still
  // gets one byte, as malloc(0) may return null.
  image->data = static_cast<char*>(std::malloc(bytes ? bytes : 1));
  // Repeats the unread input over the image without consuming it, so the same bytes also drive the
  // reads below. With none left, a counting pattern fills it.
  for (size_t i = 0; i < bytes; ++i) image->data[i] = char(in.rest_size() ? in.rest()[i % in.rest_size()] : i);

  const int probeX = TakeOffset(in), probeY = TakeOffset(in);
  const uint32_t probe = in.Take<uint32_t>();
  const bool inside = probeX >= 0 && probeY >= 0 && probeX < int(width) && probeY < int(height);
  if (XPutPixel(image, probeX, probeY, probe) != (inside ? 1 : 0)) Fail();
  // One-bit images store any nonzero value as 1; the others give back the low 24 bits, so
  // 0xFF123456 reads as 0x00123456.
  if (inside && XGetPixel(image, probeX, probeY) != (depth <= 1 ? uint32_t(probe != 0) : probe & 0x00FFFFFFu))
    Fail();

  Display* display = XOpenDisplay(nullptr);
  CheckPut(in, display, image);
  XDestroyImage(image);
  XCloseDisplay(display);
  return 0;
}
