/* A program configured the classic way: command-line options through the
   resource manager, a -geometry string, a background colour by name, and
   defaults merged from a resource string; its window shows the result. */
#include <stdio.h>
#include <string.h>

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

/* Follows settings from a command line into a resource database, merges them over defaults, and
   uses the result to size, colour and title a window. The database must be complete before the
   lookups, and it is attached to the display before XGetDefault can see it. The last step reads
   the window's pixels back, which ties the named colour and the geometry string to what is on
   screen. */
static int failures = 0;

#define CHECK(condition)                                                      \
  do {                                                                        \
    if (!(condition)) {                                                       \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                             \
    }                                                                         \
  } while (0)

/* XrmoptionSepArg takes its value from the next argument, XrmoptionNoArg uses the fixed value in
   the last field, and XrmoptionResArg reads the next argument as a whole resource line. */
static XrmOptionDescRec options[] = {
    {"-geometry", ".geometry", XrmoptionSepArg, NULL},
    {"-bg", "*background", XrmoptionSepArg, NULL},
    {"-rv", "*reverseVideo", XrmoptionNoArg, "on"},
    {"-xrm", NULL, XrmoptionResArg, NULL},
};

/* Gives NULL when nothing matches. Otherwise the string belongs to the database: callers must not
   free it or use it after the database is destroyed. */
static const char* resource(XrmDatabase database, const char* name, const char* cls) {
  char* type = NULL;
  XrmValue value;
  return XrmGetResource(database, name, cls, &type, &value) ? value.addr : NULL;
}

int main(void) {
  char* argv[] = {"painter", "-geometry", "64x48+5+6", "-bg", "Steel Blue", "-xrm", "painter.title: Options",
                  "picture.ppm", "-rv", NULL};
  int argc = 9;
  XrmDatabase database = NULL;
  XrmDatabase defaults;
  Display* display;
  const char* geometry;
  const char* background;
  int x = 0, y = 0, mask;
  unsigned width = 1, height = 1;
  XColor colour;
  Window window;
  XImage* image;

  XrmInitialize();
  XrmParseCommand(&database, options, (int)(sizeof options / sizeof options[0]), "painter", &argc, argv);
  /* The parser removes what it recognises: three options with a value and -rv take seven of the
     nine arguments, leaving the program name and picture.ppm, closed by NULL. */
  CHECK(argc == 2 && strcmp(argv[1], "picture.ppm") == 0 && argv[2] == NULL);

  defaults = XrmGetStringDatabase("Painter*Background: black\n*reverseVideo: off\npainter*foreground: white\n");
  /* The merge puts the first database into the second, with the first winning on equal entries,
     and destroys the first. Hence database must be pointed at the merged one before any lookup. */
  XrmMergeDatabases(database, &defaults);
  database = defaults;

  geometry = resource(database, "painter.geometry", "Painter.Geometry");
  background = resource(database, "painter.background", "Painter.Background");
  CHECK(geometry != NULL && strcmp(geometry, "64x48+5+6") == 0);
  /* Painter*Background matches too, but an entry that gives the program by name outranks one that
     gives its class. */
  CHECK(background != NULL && strcmp(background, "Steel Blue") == 0);
  /* The entry from -rv names painter, so it is more specific than the default *reverseVideo, which
     skips that level. */
  CHECK(strcmp(resource(database, "painter.reverseVideo", "Painter.ReverseVideo"), "on") == 0);
  CHECK(strcmp(resource(database, "painter.foreground", "Painter.Foreground"), "white") == 0);
  CHECK(strcmp(resource(database, "painter.title", "Painter.Title"), "Options") == 0);
  CHECK(resource(database, "painter.font", "Painter.Font") == NULL);

  mask = XParseGeometry(geometry ? geometry : "", &x, &y, &width, &height);
  CHECK(mask == (WidthValue | HeightValue | XValue | YValue) && width == 64 && height == 48 && x == 5 && y == 6);

  display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "no display\n");
    return 1;
  }
  XrmSetDatabase(display, database);
  CHECK(strcmp(XGetDefault(display, "painter", "title"), "Options") == 0);

  /* XParseColor fills in only the red, green and blue values; the pixel comes from XAllocColor. */
  CHECK(XParseColor(display, DefaultColormap(display, 0), background ? background : "", &colour) == 1);
  CHECK(XAllocColor(display, DefaultColormap(display, 0), &colour) == 1 && colour.pixel == 0x4682B4u);
  window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, width, height, 0,
                               BlackPixel(display, 0), colour.pixel);
  XStoreName(display, window, resource(database, "painter.title", "Painter.Title"));
  XMapWindow(display, window);
  XSync(display, False);

  image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
  CHECK(image != NULL && image->width == 64 && image->height == 48);
  if (image) {
    /* Nothing is drawn, so the first and last pixels of the 64 x 48 area show the window
       background. */
    CHECK(XGetPixel(image, 0, 0) == 0x4682B4u && XGetPixel(image, 63, 47) == 0x4682B4u);
    XDestroyImage(image);
  }
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  if (failures) fprintf(stderr, "%d checks failed\n", failures);
  return failures ? 1 : 0;
}
