/* Fill styles, XCopyPlane and a bitmap file: a transparent and an opaque
   stipple, a tiled circle, and a plane copied from a bitmap that went
   through XWriteBitmapFile and XReadBitmapFile, each checked in the
   window's pixels. */
#include <stdio.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "requests.h"

/* Draws four shapes, each with a different way of filling or copying, and compares chosen pixels
   with one table of expected colours. Each completed Expose runs the whole drawing, including the
   trip of a small bitmap through a file. After the first one the table is used twice: for pixels
   read from the window and for the screen expectations. Mismatches and failed bitmap calls add to
   one counter, which decides the exit status together with whether an Expose arrived. */
#define RED 0xFF0000ul
#define BLUE 0x0000FFul
#define GREEN 0x00FF00ul
#define ORANGE 0xFF8000ul
#define PURPLE 0x800080ul
#define YELLOW 0xFFFF00ul
#define WHITE 0xFFFFFFul
#define BLACK 0x000000ul

struct probe {
  int x, y;
  unsigned long rgb;
};

/* Stipples and tiles lie from (10, 10) and (110, 10); the plane copy is at
   (10, 60). */
static const struct probe probes[] = {
    {10, 10, RED},    {11, 10, WHITE},  {11, 11, RED},    {10, 11, WHITE},  {49, 49, RED},   {50, 50, WHITE},
    {60, 10, BLUE},   {61, 10, GREEN},  {61, 11, BLUE},   {130, 30, ORANGE}, {131, 30, PURPLE},
    {110, 10, WHITE}, {10, 60, BLACK},  {14, 60, YELLOW}, {14, 61, BLACK},  {10, 61, YELLOW}, {18, 60, WHITE},
};

static int failures;
static char path[64];

static void check_pixel(Display* display, Window window, const struct probe* probe) {
  XImage* image = XGetImage(display, window, probe->x, probe->y, 1, 1, AllPlanes, ZPixmap);
  /* A failed read gives a value above 24 bits, which no table entry can equal. */
  unsigned long got = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0xFFFFFFFFul;
  if (got != probe->rgb) {
    fprintf(stderr, "pixel (%d, %d) is %06lx, expected %06lx\n", probe->x, probe->y, got, probe->rgb);
    ++failures;
  }
  if (image) XDestroyImage(image);
}

static void fail(const char* what) {
  fprintf(stderr, "%s\n", what);
  ++failures;
}

/* An 8 x 2 bitmap written to a file and read back: row 0 has x 0-3 set,
   row 1 x 4-7. */
static Pixmap bitmap_through_file(Display* display, Window window) {
  /* One byte per row, with the lowest bit leftmost, so 0x0F sets the left half. */
  static const char bits[] = {0x0F, (char)0xF0};
  Pixmap written = XCreateBitmapFromData(display, window, bits, 8, 2), read = None;
  unsigned int width = 0, height = 0;
  int x_hot = 0, y_hot = 0;
  FILE* bad;

  /* The process id keeps runs in the same directory from overwriting each other's file. */
  sprintf(path, "fill_styles_%ld.xbm", (long)getpid());
  /* The pair of -1 means no hot spot. The variables start at 0, so the check below shows that the
     reader reported its absence. */
  if (XWriteBitmapFile(display, path, written, 8, 2, -1, -1) != BitmapSuccess) fail("XWriteBitmapFile failed");
  if (XReadBitmapFile(display, window, path, &width, &height, &read, &x_hot, &y_hot) != BitmapSuccess)
    fail("XReadBitmapFile failed");
  if (width != 8 || height != 2 || x_hot != -1 || y_hot != -1) fail("the bitmap file's header came back wrong");
  XFreePixmap(display, written);

  /* The same file is overwritten with one data byte, while 8 x 2 needs two. */
  bad = fopen(path, "w");
  if (bad) {
    fputs("#define a_width 8\n#define a_height 2\nstatic char a_bits[] = {0x0F};\n", bad);
    fclose(bad);
  }
  /* The output goes to the variable of the pixmap already freed, so the good bitmap in read is
     kept for the return. */
  if (XReadBitmapFile(display, window, path, &width, &height, &written, &x_hot, &y_hot) != BitmapFileInvalid)
    fail("a short bitmap file was not refused");
  remove(path);
  return read;
}

static void draw(Display* display, Window window) {
  /* Row 0 sets x 0 and row 1 sets x 1, which repeats as a checkerboard. */
  static const char checker[] = {0x01, 0x02};
  static const char halves[] = {0x01};
  Pixmap stipple = XCreateBitmapFromData(display, window, checker, 2, 2);
  /* The set bit gives orange at x 0, the clear one purple at x 1. A tile must have the depth of
     the window it fills. */
  Pixmap tile = XCreatePixmapFromBitmapData(display, window, (char*)halves, 2, 1, ORANGE, PURPLE,
                                            (unsigned)DefaultDepth(display, DefaultScreen(display)));
  Pixmap plane = bitmap_through_file(display, window);
  GC gc = XCreateGC(display, window, 0, NULL);

  XSetForeground(display, gc, WHITE);
  /* Transparent stippling leaves gaps untouched, so each redraw starts from white. */
  XFillRectangle(display, window, gc, 0, 0, 200, 120);

  XSetForeground(display, gc, RED);
  XSetFillStyle(display, gc, FillStippled);
  XSetStipple(display, gc, stipple);
  /* With the origin at (10, 10), that pixel meets the stipple's set bit and turns red, while (11,
     10) meets a clear one and stays white. */
  XSetTSOrigin(display, gc, 10, 10);
  XFillRectangle(display, window, gc, 10, 10, 40, 40);

  /* Sets foreground, background, function and plane mask together. The stipple origin is still
     (10, 10): x 60 is 50 further on, an even offset, so (60, 10) is blue and (61, 10) green. */
  XSetState(display, gc, BLUE, GREEN, GXcopy, AllPlanes);
  XSetFillStyle(display, gc, FillOpaqueStippled);
  XFillRectangle(display, window, gc, 60, 10, 40, 40);

  XSetFillStyle(display, gc, FillTiled);
  XSetTile(display, gc, tile);
  XSetTSOrigin(display, gc, 110, 10);
  /* Angles count in 64ths of a degree, so this is a full circle. At y 30, x 130 is 20 from the
     tile origin and gets orange, x 131 purple; the corner (110, 10) lies outside the circle and
     stays white. */
  XFillArc(display, window, gc, 110, 10, 40, 40, 0, 360 * 64);

  XSetFillStyle(display, gc, FillSolid);
  XSetForeground(display, gc, BLACK);
  XSetBackground(display, gc, YELLOW);
  /* Set bits take the foreground and clear bits the background: row 60 is black for x 10 to 13 and
     yellow for 14 to 17, row 61 the reverse. (18, 60) is just past the copy. */
  if (plane != None) XCopyPlane(display, plane, window, gc, 0, 0, 8, 2, 10, 60, 1);

  XFreeGC(display, gc);
  XFreePixmap(display, stipple);
  XFreePixmap(display, tile);
  if (plane != None) XFreePixmap(display, plane);
}

int main(void) {
  Display* display = XOpenDisplay(NULL);
  int screen, asked = 0;
  size_t k;
  Window window;
  Atom wm_delete;
  XEvent event;

  if (!display) {
    fprintf(stderr, "cannot open display\n");
    return 1;
  }
  screen = DefaultScreen(display);
  window = XCreateSimpleWindow(display, RootWindow(display, screen), 10, 10, 200, 120, 1,
                               BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, "Fill styles");
  XSelectInput(display, window, ExposureMask);
  wm_delete = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &wm_delete, 1);
  XMapWindow(display, window);

  for (;;) {
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      draw(display, window);
      if (!asked) {
        asked = 1;
        for (k = 0; k < sizeof probes / sizeof probes[0]; ++k) check_pixel(display, window, &probes[k]);
        request_window("Fill styles");
        for (k = 0; k < sizeof probes / sizeof probes[0]; ++k)
          request_expect(probes[k].x, probes[k].y, probes[k].rgb);
        request_close(display, window);
      }
    } else if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == wm_delete) {
      break;
    }
  }
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  if (!asked) fprintf(stderr, "no Expose arrived\n");
  return failures || !asked;
}
