/* A client that measures and draws text and paints with colours given in
   every form XParseColor reads, checking the numbers and the pixels. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>

/* Paints and writes into one pixmap and reads it back, so colour values and text measurements are
   judged by actual pixels. The colour checks run on a cleared pixmap and leave squares behind; the
   text checks clear it before each string, because they treat any pixel that is not PAPER as ink.
   Failures are printed by name, counted, and turned into the exit status at the end. */
#define WIDTH 200
#define HEIGHT 60
#define PAPER 0xFFFFFFu

static int failures = 0;

static void check(int ok, const char* what) {
  if (!ok) {
    ++failures;
    fprintf(stderr, "FAILED: %s\n", what);
  }
}

/* Drops the top byte, since a 32-bit pixmap may carry something there. A failed read returns a
   value that equals no colour expected in this program, so the caller's comparison fails. */
static unsigned long pixel_at(Display* display, Pixmap pixmap, int x, int y) {
  XImage* image = XGetImage(display, pixmap, x, y, 1, 1, AllPlanes, ZPixmap);
  unsigned long pixel;
  if (!image) return 0xDEADu;
  pixel = XGetPixel(image, 0, 0) & 0xFFFFFFu;
  XDestroyImage(image);
  return pixel;
}

struct box {
  int left, top, right, bottom;
};

/* Finds the smallest box around everything that is not PAPER, with right and bottom one past the
   last pixel: ink in columns 30 to 34 gives left 30 and right 35. With no ink or no image the box
   stays inside out, left 200 and right 0, which ink_fits rejects. */
static struct box ink_box(Display* display, Pixmap pixmap) {
  struct box box;
  XImage* image = XGetImage(display, pixmap, 0, 0, WIDTH, HEIGHT, AllPlanes, ZPixmap);
  int x, y;
  box.left = WIDTH;
  box.top = HEIGHT;
  box.right = 0;
  box.bottom = 0;
  for (y = 0; image && y < HEIGHT; ++y)
    for (x = 0; x < WIDTH; ++x)
      if ((XGetPixel(image, x, y) & 0xFFFFFFu) != PAPER) {
        if (x < box.left) box.left = x;
        if (y < box.top) box.top = y;
        if (x + 1 > box.right) box.right = x + 1;
        if (y + 1 > box.bottom) box.bottom = y + 1;
      }
  if (image) XDestroyImage(image);
  return box;
}

/* The drawn ink lies in the measured box and misses it by a pixel at most
   on each side: a glyph's box may hold coverage too faint to show. */
static int ink_fits(struct box ink, struct box measured) {
  /* With a measured left of 30, ink may begin at 30 or 31; 29 sticks out and 32 is too far in. */
  return ink.left >= measured.left && ink.left - measured.left <= 1 && ink.top >= measured.top &&
         ink.top - measured.top <= 1 && ink.right <= measured.right && measured.right - ink.right <= 1 &&
         ink.bottom <= measured.bottom && measured.bottom - ink.bottom <= 1;
}

/* Turns the metrics, which are relative to the drawing origin, into pixmap coordinates. Ascent
   counts upwards from the baseline while y grows downwards, so it is subtracted. */
static struct box measured_box(int x, int y, const XCharStruct* overall) {
  struct box box;
  box.left = x + overall->lbearing;
  box.top = y - overall->ascent;
  box.right = x + overall->rbearing;
  box.bottom = y + overall->descent;
  return box;
}

/* Leaves the GC's foreground at PAPER, so a caller must set a colour before drawing or nothing
   will show. */
static void clear(Display* display, Pixmap pixmap, GC gc) {
  XSetForeground(display, gc, PAPER);
  XFillRectangle(display, pixmap, gc, 0, 0, WIDTH, HEIGHT);
}

struct colour_case {
  const char* text;
  unsigned long pixel;
};

/* The two short forms differ: # digits are padded with zeros, so #f80 gives F0 80 00, while rgb:
   digits are scaled to the full range, so f/8/0 gives FF 88 00. Longer # forms keep the high byte
   of each part. */
static const struct colour_case colours[] = {
    {"red", 0xFF0000u},           {"Dark Slate Gray", 0x2F4F4Fu}, {"grey50", 0x7F7F7Fu},
    {"LightGoldenrod3", 0xCDBE70u}, {"#f80", 0xF08000u},          {"#ff8000", 0xFF8000u},
    {"#fff800000", 0xFF8000u},    {"#ffff80000000", 0xFF8000u},   {"rgb:f/8/0", 0xFF8800u},
    {"rgb:ff/80/00", 0xFF8000u},  {"RGB:FFFF/8080/0", 0xFF8000u}, {"rgbi:1/0.5/0", 0xFF8000u},
};

static const char* const bad_colours[] = {"", "#", "#12", "#ggg", "rgb:1/2", "rgb:12345/0/0", "rgbi:2/0/0",
                                          "no such colour", "gray101", "CIEXYZ:0.1/0.2/0.3"};

static void colour_checks(Display* display, Pixmap pixmap, GC gc) {
  Colormap colormap = DefaultColormap(display, DefaultScreen(display));
  size_t i;
  XColor exact, screen;
  for (i = 0; i < sizeof colours / sizeof colours[0]; ++i) {
    XColor colour;
    /* Squares 8 wide start every 16 pixels, so twelve fit in the 200 pixel width. x + 4 is inside
       a square and x + 12 is in the gap after it, which must still be PAPER. */
    int x = (int)(i % 12) * 16, y = 4;
    char what[96];
    /* The precision limits the name to 40 characters, which keeps the label well inside what. */
    sprintf(what, "colour %.40s", colours[i].text);
    check(XParseColor(display, colormap, colours[i].text, &colour) == 1, what);
    check(colour.flags == (DoRed | DoGreen | DoBlue), what);
    check(XAllocColor(display, colormap, &colour) == 1, what);
    check(colour.pixel == colours[i].pixel, what);
    XSetForeground(display, gc, colour.pixel);
    XFillRectangle(display, pixmap, gc, x, y, 8, 8);
    check(pixel_at(display, pixmap, x + 4, y + 4) == colours[i].pixel, what);
    check(pixel_at(display, pixmap, x + 12, y + 4) == PAPER, what);
  }
  for (i = 0; i < sizeof bad_colours / sizeof bad_colours[0]; ++i) {
    XColor colour;
    /* A marker value: a failed parse must return 0 and leave the caller's colour as it was. */
    colour.red = 7;
    check(XParseColor(display, colormap, bad_colours[i], &colour) == 0 && colour.red == 7, bad_colours[i]);
    check(XLookupColor(display, colormap, bad_colours[i], &exact, &screen) == 0, bad_colours[i]);
  }
  /* The exact colour keeps all 16 bits, while the screen colour keeps the high byte and repeats
     it: 0x1234 becomes 0x12 * 257 = 0x1212. */
  check(XLookupColor(display, colormap, "#123456789abc", &exact, &screen) == 1, "lookup");
  check(exact.red == 0x1234 && exact.blue == 0x9abc, "lookup exact");
  check(screen.red == 0x12 * 257 && screen.blue == 0x9a * 257, "lookup screen");
  /* This call takes the screen colour before the exact one, the reverse of XLookupColor. */
  check(XAllocNamedColor(display, colormap, "orange", &screen, &exact) == 1 && screen.pixel == 0xFFA500u,
        "named orange");
  /* A TrueColor colormap is fixed, so asking for writable cells must fail. */
  check(XAllocColorCells(display, colormap, False, NULL, 0, &screen.pixel, 1) == 0, "no writable cells");
}

static void text_checks(Display* display, Pixmap pixmap, GC gc) {
  XFontStruct* font = XLoadQueryFont(display, "fixed");
  XFontStruct* info;
  XCharStruct overall;
  struct box ink;
  XChar2b wide[5];
  int direction, ascent, descent, i, count, sum = 0;
  const char* text = "Hello";
  char** names;
  check(font != NULL, "font");
  if (!font) return;
  /* Drawing uses the GC's font while measuring uses the XFontStruct; both must be the same font
     for the boxes to agree. */
  XSetFont(display, gc, font->fid);

  check(XTextExtents(font, text, 5, &direction, &ascent, &descent, &overall) == 1, "extents");
  check(direction == FontLeftToRight, "direction");
  /* These two describe the font as a whole; the string's own extent is in overall, which the ink
     is compared with. */
  check(ascent == font->ascent && descent == font->descent, "font ascent and descent");
  check(overall.width == XTextWidth(font, text, 5), "extents width");

  clear(display, pixmap, gc);
  XSetForeground(display, gc, 0x000000u);
  check(XDrawString(display, pixmap, gc, 30, 40, text, 5) == 1, "draw");
  ink = ink_box(display, pixmap);
  check(ink_fits(ink, measured_box(30, 40, &overall)), "ink in the measured box");

  /* A zero first byte and the character in the second make the same text in 16-bit form, so it
     must measure the same as the 8-bit string. */
  for (i = 0; i < 5; ++i) {
    wide[i].byte1 = 0;
    wide[i].byte2 = (unsigned char)text[i];
  }
  check(XTextWidth16(font, wide, 5) == overall.width, "width16");
  clear(display, pixmap, gc);
  XSetForeground(display, gc, 0x000000u);
  XDrawImageString16(display, pixmap, gc, 30, 40, wide, 5);
  ink = ink_box(display, pixmap);
  check(ink_fits(ink, measured_box(30, 40, &overall)), "image string16 ink");
  check(pixel_at(display, pixmap, 30, 40 - font->ascent) == PAPER, "no background box");

  info = XQueryFont(display, font->fid);
  check(info != NULL && info->per_char != NULL, "per_char");
  if (info && info->per_char) {
    /* The table starts at the font's first character, so that code is subtracted: if it were 32, H
       (72) would be entry 40. */
    for (i = 0; i < 5; ++i) sum += info->per_char[text[i] - (int)info->min_char_or_byte2].width;
    check(sum == overall.width, "per_char widths");
    /* Frees only the queried description. The font itself stays loaded until XFreeFont below. */
    XFreeFontInfo(NULL, info, 1);
  }

  names = XListFonts(display, "-misc-fixed-bold-r-*--13-*", 10, &count);
  check(names != NULL && count == 1, "list fonts");
  if (names) XFreeFontNames(names);
  /* No match must give NULL and set count to 0, replacing the 1 left by the call before. */
  check(XListFonts(display, "-nobody-nothing-*", 10, &count) == NULL && count == 0, "list nothing");
  XFreeFont(display, font);
}

int main(void) {
  Display* display = XOpenDisplay(NULL);
  Pixmap pixmap;
  GC gc;
  if (!display) {
    fprintf(stderr, "FAILED: no display\n");
    return 1;
  }
  pixmap = XCreatePixmap(display, RootWindow(display, DefaultScreen(display)), WIDTH, HEIGHT, DefaultDepth(display, 0));
  gc = XCreateGC(display, pixmap, 0, NULL);
  clear(display, pixmap, gc);
  colour_checks(display, pixmap, gc);
  text_checks(display, pixmap, gc);
  XFreeGC(display, gc);
  XFreePixmap(display, pixmap);
  XCloseDisplay(display);
  if (failures) fprintf(stderr, "%d checks failed\n", failures);
  return failures ? 1 : 0;
}
