/* A program that learns about its screen the ways Xlib programs do, through
   the display macros, their X-prefixed functions and the Screen record, and
   handles images through their function table. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

/* Compares the answers Xlib gives about one display through macros, functions and the Screen
   record, then checks an unmapped window's attributes and the image functions. The three groups
   share the open display and the failures counter; a failed CHECK prints its condition and lets
   the rest run. Each group releases the windows, pixmaps, images and lists it obtains, and main
   closes the display last. */
static int failures = 0;

#define CHECK(condition)                                                      \
  do {                                                                        \
    if (!(condition)) {                                                       \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                             \
    }                                                                         \
  } while (0)

/* Programs look for a 24-bit TrueColor visual, or list them all. */
static void check_visual_info(Display* display, Visual* visual) {
  XVisualInfo wanted, found;
  XVisualInfo* all;
  int count = 0, i, saw32 = 0, saw24 = 0;

  /* The same Visual is expected at depth 24 and at depth 32, while depth 8 and PseudoColor must
     find nothing. */
  CHECK(XMatchVisualInfo(display, DefaultScreen(display), 24, TrueColor, &found) == 1);
  CHECK(found.visual == visual && found.depth == 24 && found.class == TrueColor);
  CHECK(found.visualid == XVisualIDFromVisual(visual) && found.red_mask == 0xFF0000u && found.bits_per_rgb == 8);
  CHECK(XMatchVisualInfo(display, 0, 32, TrueColor, &found) == 1 && found.depth == 32);
  CHECK(XMatchVisualInfo(display, 0, 8, PseudoColor, &found) == 0);
  CHECK(XMatchVisualInfo(display, 0, 24, PseudoColor, &found) == 0);

  /* VisualNoMask selects every visual, so no template is needed and NULL will do. */
  all = XGetVisualInfo(display, VisualNoMask, NULL, &count);
  CHECK(all != NULL && count == 2);
  /* Testing all first keeps a failed call from being read as a list; that failure is already
     counted. */
  for (i = 0; all && i < count; ++i) {
    CHECK(all[i].visual == visual && all[i].colormap_size == 256);
    /* The flags are gathered over the whole list, so either depth may come first. */
    saw32 |= all[i].depth == 32;
    saw24 |= all[i].depth == 24;
  }
  CHECK(saw32 && saw24);
  XFree(all);

  /* Only fields named in the mask are read from the template, so the rest of wanted can stay
     unset. */
  wanted.visualid = XVisualIDFromVisual(visual);
  wanted.depth = DefaultDepth(display, 0);
  /* Both entries carry this visual's id; the depth, 32 by default, narrows the match to one. */
  all = XGetVisualInfo(display, VisualIDMask | VisualDepthMask, &wanted, &count);
  CHECK(all != NULL && count == 1 && all[0].depth == 32);
  XFree(all);
  wanted.depth = 16;
  /* An empty result is NULL with count set to 0, so there is no list to free. */
  CHECK(XGetVisualInfo(display, VisualDepthMask, &wanted, &count) == NULL && count == 0);
}

/* Takes the Screen record as the reference and compares it with the macros and functions for the
   same value. Sizes in pixels and millimetres need only be positive, while depth, masks and black
   and white are held to fixed numbers. */
static void check_screen(Display* display) {
  int screen_number = DefaultScreen(display);
  Screen* screen = DefaultScreenOfDisplay(display);
  Visual* visual = DefaultVisual(display, screen_number);
  int count = 0;
  int* depths;
  XPixmapFormatValues* formats;

  CHECK(screen != NULL && screen == ScreenOfDisplay(display, screen_number));
  CHECK(XScreenOfDisplay(display, screen_number) == screen && XDefaultScreenOfDisplay(display) == screen);
  /* With a single screen, the literal 0 used in later calls means the same as screen_number. */
  CHECK(ScreenCount(display) == 1 && XScreenCount(display) == 1);
  CHECK(XScreenNumberOfScreen(screen) == screen_number && XDefaultScreen(display) == screen_number);

  CHECK(screen->display == display && DisplayOfScreen(screen) == display);
  CHECK(screen->root == DefaultRootWindow(display) && screen->root == RootWindow(display, screen_number));
  CHECK(XRootWindow(display, screen_number) == screen->root && XDefaultRootWindow(display) == screen->root);
  CHECK(RootWindowOfScreen(screen) == screen->root && XRootWindowOfScreen(screen) == screen->root);

  CHECK(screen->width == DisplayWidth(display, screen_number) && screen->width > 0);
  CHECK(screen->height == DisplayHeight(display, screen_number) && screen->height > 0);
  CHECK(XDisplayWidth(display, screen_number) == screen->width && WidthOfScreen(screen) == screen->width);
  CHECK(XDisplayHeight(display, screen_number) == screen->height && HeightOfScreen(screen) == screen->height);
  CHECK(screen->mwidth == DisplayWidthMM(display, screen_number) && screen->mwidth > 0);
  CHECK(XDisplayHeightMM(display, screen_number) == screen->mheight && HeightMMOfScreen(screen) == screen->mheight);
  CHECK(XWidthMMOfScreen(screen) == XDisplayWidthMM(display, screen_number));

  CHECK(screen->root_visual == visual && DefaultVisualOfScreen(screen) == visual);
  CHECK(XDefaultVisual(display, screen_number) == visual && XDefaultVisualOfScreen(screen) == visual);
  CHECK(visual->class == TrueColor);
  CHECK(visual->red_mask == 0xFF0000u && visual->green_mask == 0xFF00u && visual->blue_mask == 0xFFu);
  CHECK(screen->root_depth == DefaultDepth(display, screen_number) && XDefaultDepth(display, 0) == 32);
  CHECK(DefaultDepthOfScreen(screen) == 32 && PlanesOfScreen(screen) == 32 && XDisplayPlanes(display, 0) == 32);
  /* The number of cells is compared with the visual's own map_entries, not with a constant, so the
     two must agree. */
  CHECK(DisplayCells(display, 0) == visual->map_entries && CellsOfScreen(screen) == visual->map_entries);

  CHECK(screen->default_gc != NULL && screen->default_gc == DefaultGC(display, screen_number));
  CHECK(XDefaultGC(display, 0) == screen->default_gc && DefaultGCOfScreen(screen) == screen->default_gc);
  CHECK(screen->cmap == DefaultColormap(display, 0) && DefaultColormapOfScreen(screen) == screen->cmap);
  CHECK(XDefaultColormap(display, 0) == screen->cmap && XDefaultColormapOfScreen(screen) == screen->cmap);
  CHECK(screen->white_pixel == WhitePixel(display, 0) && WhitePixelOfScreen(screen) == 0xFFFFFFu);
  CHECK(screen->black_pixel == BlackPixel(display, 0) && XBlackPixelOfScreen(screen) == 0);
  CHECK(XWhitePixel(display, 0) == 0xFFFFFFu && XBlackPixel(display, 0) == 0);
  CHECK(XAllPlanes() == AllPlanes && AllPlanes == 0xFFFFFFFFu);
  CHECK(DoesBackingStore(screen) == Always && !DoesSaveUnders(screen));
  CHECK(MinCmapsOfScreen(screen) == 1 && MaxCmapsOfScreen(screen) == 1 && EventMaskOfScreen(screen) == 0);

  CHECK(ServerVendor(display) != NULL && strlen(XServerVendor(display)) > 0);
  CHECK(VendorRelease(display) == XVendorRelease(display));
  CHECK(ProtocolVersion(display) == 11 && XProtocolRevision(display) == 0);
  /* XDisplayName hands back a name it is given; for NULL it falls back to the default display
     name, which still must not be a null pointer. */
  CHECK(DisplayString(display) != NULL && strcmp(XDisplayName(":7"), ":7") == 0 && XDisplayName(NULL) != NULL);
  CHECK(XBitmapUnit(display) == 32 && BitmapPad(display) == 32 && XBitmapBitOrder(display) == LSBFirst);
  CHECK(ImageByteOrder(display) == LSBFirst && XMaxRequestSize(display) > 0);
  /* No window has selected any events at this point, so the queue must be empty by both ways of
     asking. */
  CHECK(QLength(display) == 0 && XQLength(display) == 0);
  CHECK(XNoOp(display) == 1);

  /* The list is the caller's copy and goes back through XFree; the Screen record's own depths
     array is only read. */
  depths = XListDepths(display, screen_number, &count);
  CHECK(depths != NULL && count == screen->ndepths && depths[0] == screen->depths[0].depth);
  CHECK(screen->depths[0].nvisuals == 1 && screen->depths[0].visuals == visual);
  XFree(depths);
  check_visual_info(display, visual);
  formats = XListPixmapFormats(display, &count);
  CHECK(formats != NULL && count == screen->ndepths && formats[0].depth == 32 && formats[0].bits_per_pixel == 32);
  XFree(formats);
}

/* The window is never mapped: its attributes must be available without that, including links to
   the same screen, visual and root that the display reports. */
static void check_window_attributes(Display* display) {
  Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 20, 10, 0,
                                      BlackPixel(display, 0), WhitePixel(display, 0));
  XWindowAttributes attributes;
  CHECK(XGetWindowAttributes(display, window, &attributes));
  CHECK(attributes.screen == DefaultScreenOfDisplay(display));
  CHECK(attributes.visual == DefaultVisual(display, 0) && attributes.root == DefaultRootWindow(display));
  CHECK(attributes.width == 20 && attributes.height == 10);
  XDestroyWindow(display, window);
}

/* A pixel reader of the program's own: the library's calls must reach it. */
static unsigned int own_reads = 0;
/* The result encodes the coordinates, so a caller can tell they arrived intact: (2, 1) gives 2 *
   16 + 1 = 0x21. own_reads shows that this function ran and how often. */
static uint32_t own_get_pixel(XImage* image, int x, int y) {
  (void)image;
  ++own_reads;
  return (uint32_t)(x * 16 + y);
}

/* Fills a 4 x 3 image with a known pattern and uses it through the function table, through
   XSubImage and through a pixmap. The steps build on that pattern, so each change to it is undone
   before the next comparison. */
static void check_image_table(Display* display) {
  const unsigned width = 4, height = 3;
  /* The image takes over this buffer, and XDestroyImage frees it, so there is no separate free. */
  char* data = malloc(width * height * 4);
  XImage* image = XCreateImage(display, DefaultVisual(display, 0), 24, ZPixmap, 0, data, width, height, 32, 0);
  XImage* sub;
  XImage* back;
  XImage own;
  /* The depth is 24 to match the image, since XPutImage needs equal depths for a ZPixmap. */
  Pixmap pixmap = XCreatePixmap(display, DefaultRootWindow(display), width, height, 24);
  unsigned x, y;

  CHECK(image != NULL && image->f.get_pixel != NULL && image->f.put_pixel != NULL);
  CHECK(image->f.create_image != NULL && image->f.sub_image != NULL && image->f.add_pixel != NULL);
  /* Each pixel holds x in its red byte and y in its green byte, so (3, 2) becomes 0x030200 and a
     swapped or shifted coordinate shows up. */
  for (y = 0; y < height; ++y)
    for (x = 0; x < width; ++x) CHECK(image->f.put_pixel(image, (int)x, (int)y, 0x010000u * x + 0x100u * y) == 1);
  CHECK(image->f.get_pixel(image, 3, 2) == 0x030200u && XGetPixel(image, 1, 2) == 0x010200u);
  /* Column 4 is just past the right edge and -1 just before the left; reading gives 0 and writing
     reports 0. */
  CHECK(image->f.get_pixel(image, 4, 0) == 0 && image->f.put_pixel(image, -1, 0, 7) == 0);

  /* The value is added to every pixel, then taken away again, because the copies below are
     compared with the first pattern. */
  CHECK(image->f.add_pixel(image, 0x10) == 1 && XGetPixel(image, 2, 1) == 0x020110u);
  CHECK(XAddPixel(image, -0x10) == 1 && XGetPixel(image, 2, 1) == 0x020100u);

  /* Three columns from column 2 reach column 4, one beyond the image. So (0, 0) is the source's
     (2, 1), (1, 1) is its (3, 2), and (2, 0) has no source and reads 0. */
  sub = image->f.sub_image(image, 2, 1, 3, 2);
  CHECK(sub != NULL && sub->width == 3 && sub->height == 2 && sub->depth == 24);
  if (sub) {
    CHECK(XGetPixel(sub, 0, 0) == 0x020100u && XGetPixel(sub, 1, 1) == 0x030200u);
    CHECK(XGetPixel(sub, 2, 0) == 0);
    CHECK(sub->f.destroy_image(sub) == 1);
  }
  sub = XSubImage(image, 0, 0, 1, 1);
  CHECK(sub != NULL && XGetPixel(sub, 0, 0) == 0);
  XDestroyImage(sub);

  /* Sends the pattern to the server's pixmap and fetches it as a new image, whose own table is
     then used to read and destroy it. */
  CHECK(XPutImage(display, pixmap, DefaultGC(display, 0), image, 0, 0, 0, 0, width, height) == 1);
  back = XGetImage(display, pixmap, 0, 0, width, height, AllPlanes, ZPixmap);
  CHECK(back != NULL && back->f.get_pixel != NULL);
  if (back) {
    for (y = 0; y < height; ++y)
      for (x = 0; x < width; ++x) CHECK(back->f.get_pixel(back, (int)x, (int)y) == 0x010000u * x + 0x100u * y);
    back->f.destroy_image(back);
  }

  /* This comes after the pattern checks, because from here on reads of the image give the made-up
     value and not its data. */
  image->f.get_pixel = own_get_pixel;
  CHECK(XGetPixel(image, 2, 1) == 0x21 && own_reads == 1);
  CHECK(image->f.create_image == XCreateImage);
  XDestroyImage(image);

  /* This image is built by hand: the program sets the layout and XInitImage supplies the function
     table and the line length. Zeroed fields also leave both the byte and bit order at LSBFirst. */
  memset(&own, 0, sizeof(own));
  own.width = 8;
  own.height = 2;
  own.format = XYBitmap;
  own.depth = 1;
  own.bits_per_pixel = 1;
  /* Eight one-bit pixels fit in one byte, so two rows need two bytes. */
  own.data = calloc(2, 1);
  CHECK(XInitImage(&own) == 1 && own.bytes_per_line == 1 && own.f.put_pixel != NULL);
  /* Row 1 is the second byte, and with the lowest bit first column 6 is 1 << 6 = 0x40. */
  CHECK(XPutPixel(&own, 6, 1, 1) == 1 && (unsigned char)own.data[1] == 0x40 && XGetPixel(&own, 6, 1) == 1);
  /* One byte per line and a one-bit format cannot hold 24 bits a pixel, so XInitImage must refuse
     with 0. */
  own.bits_per_pixel = 24;
  CHECK(XInitImage(&own) == 0);
  /* The record lives on the stack, so only its data is freed; XDestroyImage would try to free the
     record too. */
  free(own.data);

  XFreePixmap(display, pixmap);
}

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "no display\n");
    return 1;
  }
  check_screen(display);
  check_window_attributes(display);
  check_image_table(display);
  XCloseDisplay(display);
  if (failures) fprintf(stderr, "%d checks failed\n", failures);
  return failures ? 1 : 0;
}
