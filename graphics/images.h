// Pixel rules shared by the image calls: how a transfer reads an image, and
// the unclipped transfer into a drawable's pixels in its fast and plain forms.
#pragma once

#include <cstddef>
#include <cstdint>

#include "X11/Xlib.h"
#include "display/display.h"

namespace xgraphics {

// The pixel a transfer takes from the image at (x, y): 0 outside the image or
// without data, else the bit (1 bit per pixel) or the word without its top
// byte.
uint32_t ImageSourcePixel(const XImage& image, int64_t x, int64_t y);

// The image calls as this system carries them out, which XCreateImage,
// XGetImage and XInitImage put into an image's f table. The public calls go
// through the table, so functions a program put there are the ones that run;
// an empty member falls back to these.
int BuiltInDestroyImage(XImage* image);
uint32_t BuiltInGetPixel(XImage* image, int x, int y);
int BuiltInPutPixel(XImage* image, int x, int y, uint32_t pixel);
void SetImageFunctions(XImage& image);

// Sets each target pixel (dest_x + c, dest_y + r) inside the drawable to the
// source pixel (src_x + c, src_y + r), for c < width and r < height. Whole
// rows at a time: the columns that fall inside the image are copied, the
// ones outside it are cleared.
void PutImageDirect(xdisplay::DrawableRecord& target, const XImage& image, int64_t src_x, int64_t src_y,
                    int64_t dest_x, int64_t dest_y, uint32_t width, uint32_t height);

// The same transfer one pixel at a time through ImageSourcePixel: the rule
// PutImageDirect is held to.
void PutImageDirectPlain(xdisplay::DrawableRecord& target, const XImage& image, int64_t src_x, int64_t src_y,
                         int64_t dest_x, int64_t dest_y, uint32_t width, uint32_t height);

// count words from `source` (any alignment) to `out` with their top byte
// cleared: the copy of one row of a 32-bit image. The chosen form runs the
// 256-bit one when the processor and the system support AVX2.
void CopyWordsWithoutTopByte(uint32_t* out, const uint8_t* source, size_t count);
void CopyWordsWithoutTopByteAvx2(uint32_t* out, const uint8_t* source, size_t count);
void CopyWordsWithoutTopByteScalar(uint32_t* out, const uint8_t* source, size_t count);

}  // namespace xgraphics
