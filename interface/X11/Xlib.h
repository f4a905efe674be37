/* The Xlib interface of this system: one process-wide display whose drawables
   are 32-bit bitmaps in client memory. Every `long` of the classic interface
   is 32 bits wide; every function has C linkage. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "X11/X.h"

typedef int Bool;
typedef int Status;
typedef char* XPointer;

#define True 1
#define False 0
#define QueuedAlready 0
#define QueuedAfterReading 1
#define QueuedAfterFlush 2
#define AllPlanes ((uint32_t)~0u)

typedef struct {
  VisualID visualid;
  int c_class;
  uint32_t red_mask;
  uint32_t green_mask;
  uint32_t blue_mask;
  int bits_per_rgb;
  int map_entries;
} Visual;

/* The display record; its first member is the default visual, so a display
   pointer is also a Visual pointer. Defined by the display core. */
typedef struct _XDisplay Display;

/* A graphics context is the address of its record. */
typedef struct _XGC* GC;

typedef struct {
  int function;
  uint32_t plane_mask;
  uint32_t foreground;
  uint32_t background;
  int line_width;
  int line_style;
  int cap_style;
  int join_style;
  int fill_style;
  int fill_rule;
  int arc_mode;
  Pixmap tile;
  Pixmap stipple;
  int ts_x_origin;
  int ts_y_origin;
  Font font;
  int subwindow_mode;
  Bool graphics_exposures;
  int clip_x_origin;
  int clip_y_origin;
  Pixmap clip_mask;
  int dash_offset;
  char dashes;
} XGCValues;

typedef struct {
  short x, y;
} XPoint;

typedef struct {
  short x, y;
  unsigned short width, height;
} XRectangle;

typedef struct {
  short x1, y1, x2, y2;
} XSegment;

typedef struct {
  short x, y;
  unsigned short width, height;
  short angle1, angle2;
} XArc;

typedef struct {
  int x, y;
  int width, height;
  int border_width;
  int depth;
  Visual* visual;
  Window root;
  int c_class;
  int bit_gravity;
  int win_gravity;
  int backing_store;
  uint32_t backing_planes;
  uint32_t backing_pixel;
  Bool save_under;
  Colormap colormap;
  Bool map_installed;
  int map_state;
  int32_t all_event_masks;
  int32_t your_event_mask;
  int32_t do_not_propagate_mask;
  Bool override_redirect;
} XWindowAttributes;

/* What XCreateWindow and XChangeWindowAttributes set, as the value mask
   says. */
typedef struct {
  Pixmap background_pixmap;
  uint32_t background_pixel;
  Pixmap border_pixmap;
  uint32_t border_pixel;
  int bit_gravity;
  int win_gravity;
  int backing_store;
  uint32_t backing_planes;
  uint32_t backing_pixel;
  Bool save_under;
  int32_t event_mask;
  int32_t do_not_propagate_mask;
  Bool override_redirect;
  Colormap colormap;
  Cursor cursor;
} XSetWindowAttributes;

/* What XConfigureWindow changes, as the value mask says. */
typedef struct {
  int x, y;
  int width, height;
  int border_width;
  Window sibling;
  int stack_mode;
} XWindowChanges;

/* Colours. */
typedef struct {
  uint32_t pixel;
  unsigned short red, green, blue;
  char flags;
  char pad;
} XColor;

/* Images. */
typedef struct _XImage {
  int width, height;
  int xoffset;
  int format;
  char* data;
  int byte_order;
  int bitmap_unit;
  int bitmap_bit_order;
  int bitmap_pad;
  int depth;
  int bytes_per_line;
  int bits_per_pixel;
  uint32_t red_mask;
  uint32_t green_mask;
  uint32_t blue_mask;
  XPointer obdata;
  struct funcs {
    struct _XImage* (*create_image)(void);
    int (*destroy_image)(struct _XImage*);
    uint32_t (*get_pixel)(struct _XImage*, int, int);
    int (*put_pixel)(struct _XImage*, int, int, uint32_t);
    struct _XImage* (*sub_image)(struct _XImage*, int, int, unsigned int, unsigned int);
    int (*add_pixel)(struct _XImage*, int32_t);
  } f;
} XImage;

/* Fonts. */
typedef struct {
  int lbearing;
  int rbearing;
  int width;
  int ascent;
  int descent;
  int attributes;
} XCharStruct;

typedef struct {
  Atom name;
  uint32_t card32;
} XFontProp;

typedef struct {
  Font fid;
  uint32_t direction;
  uint32_t min_char_or_byte2;
  uint32_t max_char_or_byte2;
  uint32_t min_byte1;
  uint32_t max_byte1;
  Bool all_chars_exist;
  uint32_t default_char;
  int n_properties;
  XFontProp* properties;
  XCharStruct min_bounds;
  XCharStruct max_bounds;
  XCharStruct* per_char;
  int ascent;
  int descent;
} XFontStruct;

/* Events: the standard union with 32-bit longs. */
typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window window;
} XAnyEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window window;
  Window root;
  Window subwindow;
  Time time;
  int x, y;
  int x_root, y_root;
  unsigned int state;
  unsigned int keycode;
  Bool same_screen;
} XKeyEvent;
typedef XKeyEvent XKeyPressedEvent;
typedef XKeyEvent XKeyReleasedEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window window;
  Window root;
  Window subwindow;
  Time time;
  int x, y;
  int x_root, y_root;
  unsigned int state;
  unsigned int button;
  Bool same_screen;
} XButtonEvent;
typedef XButtonEvent XButtonPressedEvent;
typedef XButtonEvent XButtonReleasedEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window window;
  Window root;
  Window subwindow;
  Time time;
  int x, y;
  int x_root, y_root;
  unsigned int state;
  char is_hint;
  Bool same_screen;
} XMotionEvent;
typedef XMotionEvent XPointerMovedEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window window;
  int x, y;
  int width, height;
  int count;
} XExposeEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window event;
  Window window;
  int x, y;
  int width, height;
  int border_width;
  Window above;
  Bool override_redirect;
} XConfigureEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window window;
  Atom message_type;
  int format;
  union {
    char b[20];
    short s[10];
    int32_t l[5];
  } data;
} XClientMessageEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window event;
  Window window;
  Bool override_redirect;
} XMapEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window event;
  Window window;
  Bool from_configure;
} XUnmapEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window event;
  Window window;
} XDestroyWindowEvent;

typedef union _XEvent {
  int type;
  XAnyEvent xany;
  XKeyEvent xkey;
  XButtonEvent xbutton;
  XMotionEvent xmotion;
  XExposeEvent xexpose;
  XConfigureEvent xconfigure;
  XClientMessageEvent xclient;
  XMapEvent xmap;
  XUnmapEvent xunmap;
  XDestroyWindowEvent xdestroywindow;
  int32_t pad[24];
} XEvent;

#ifdef __cplusplus
extern "C" {
#endif

/* Display connection and screen. */
Display* XOpenDisplay(const char* display_name);
int XCloseDisplay(Display* display);
int XFlush(Display* display);
Status XInitThreads(void);
void XLockDisplay(Display* display);
void XUnlockDisplay(Display* display);
uint32_t XNextRequest(Display* display);
Bool XQueryExtension(Display* display, const char* name, int* major_opcode, int* first_event,
                     int* first_error);
int XFree(void* data);
int DefaultScreen(Display* display);
Window RootWindow(Display* display, int screen);
Colormap DefaultColormap(Display* display, int screen);
uint32_t BlackPixel(Display* display, int screen);
uint32_t WhitePixel(Display* display, int screen);
int DefaultDepth(Display* display, int screen);
Visual* DefaultVisual(Display* display, int screen);
GC DefaultGC(Display* display, int screen);
int DisplayWidth(Display* display, int screen);
int DisplayHeight(Display* display, int screen);

/* Windows. */
Window XCreateSimpleWindow(Display* display, Window parent, int x, int y, unsigned int width,
                           unsigned int height, unsigned int border_width, uint32_t border,
                           uint32_t background);
int XDestroyWindow(Display* display, Window window);
int XMapWindow(Display* display, Window window);
int XUnmapWindow(Display* display, Window window);
int XStoreName(Display* display, Window window, const char* name);
int XSelectInput(Display* display, Window window, int32_t event_mask);
int XMoveWindow(Display* display, Window window, int x, int y);
int XResizeWindow(Display* display, Window window, unsigned int width, unsigned int height);
int XMoveResizeWindow(Display* display, Window window, int x, int y, unsigned int width,
                      unsigned int height);
int XRaiseWindow(Display* display, Window window);
int XSetWindowBackground(Display* display, Window window, uint32_t background_pixel);
int XClearWindow(Display* display, Window window);
int XClearArea(Display* display, Window window, int x, int y, unsigned int width, unsigned int height,
               Bool exposures);
Status XGetWindowAttributes(Display* display, Window window, XWindowAttributes* attributes);
Status XGetGeometry(Display* display, Drawable drawable, Window* root, int* x, int* y, unsigned int* width,
                    unsigned int* height, unsigned int* border_width, unsigned int* depth);

/* Windows as programs make them: attributes, configuration, the window tree. */
Window XCreateWindow(Display* display, Window parent, int x, int y, unsigned int width, unsigned int height,
                     unsigned int border_width, int depth, unsigned int window_class, Visual* visual,
                     uint32_t valuemask, XSetWindowAttributes* attributes);
int XChangeWindowAttributes(Display* display, Window window, uint32_t valuemask,
                            XSetWindowAttributes* attributes);
int XSetWindowBorder(Display* display, Window window, uint32_t border_pixel);
int XSetWindowBorderWidth(Display* display, Window window, unsigned int width);
int XConfigureWindow(Display* display, Window window, unsigned int value_mask, XWindowChanges* changes);
int XMapRaised(Display* display, Window window);
int XMapSubwindows(Display* display, Window window);
int XUnmapSubwindows(Display* display, Window window);
int XDestroySubwindows(Display* display, Window window);
int XLowerWindow(Display* display, Window window);
Status XIconifyWindow(Display* display, Window window, int screen);
Status XWithdrawWindow(Display* display, Window window, int screen);
int XReparentWindow(Display* display, Window window, Window parent, int x, int y);
Status XQueryTree(Display* display, Window window, Window* root_return, Window* parent_return,
                  Window** children_return, unsigned int* nchildren_return);
Bool XTranslateCoordinates(Display* display, Window src_window, Window dest_window, int src_x, int src_y,
                           int* dest_x_return, int* dest_y_return, Window* child_return);

/* Events. */
int XPending(Display* display);
int XNextEvent(Display* display, XEvent* event);
int XPeekEvent(Display* display, XEvent* event);
Bool XCheckTypedEvent(Display* display, int event_type, XEvent* event);
Bool XCheckMaskEvent(Display* display, int32_t event_mask, XEvent* event);
int XSync(Display* display, Bool discard);

/* Atoms and window-manager protocols. */
Atom XInternAtom(Display* display, const char* name, Bool only_if_exists);
char* XGetAtomName(Display* display, Atom atom);
Status XSetWMProtocols(Display* display, Window window, Atom* protocols, int count);

/* Key symbols. */
KeySym XLookupKeysym(XKeyEvent* event, int index);
KeySym XStringToKeysym(const char* string);
char* XKeysymToString(KeySym keysym);

/* Graphics contexts. */
GC XCreateGC(Display* display, Drawable drawable, uint32_t valuemask, XGCValues* values);
int XChangeGC(Display* display, GC gc, uint32_t valuemask, XGCValues* values);
int XFreeGC(Display* display, GC gc);
int XSetForeground(Display* display, GC gc, uint32_t foreground);
int XSetBackground(Display* display, GC gc, uint32_t background);
int XSetFunction(Display* display, GC gc, int function);
int XSetFont(Display* display, GC gc, Font font);
int XSetLineAttributes(Display* display, GC gc, unsigned int line_width, int line_style, int cap_style,
                       int join_style);
int XSetClipMask(Display* display, GC gc, Pixmap pixmap);
int XSetClipOrigin(Display* display, GC gc, int clip_x_origin, int clip_y_origin);
int XSetClipRectangles(Display* display, GC gc, int clip_x_origin, int clip_y_origin, XRectangle* rectangles,
                       int n, int ordering);
int XSetState(Display* display, GC gc, uint32_t foreground, uint32_t background, int function,
              uint32_t plane_mask);
int XSetPlaneMask(Display* display, GC gc, uint32_t plane_mask);
int XSetFillStyle(Display* display, GC gc, int fill_style);
int XSetFillRule(Display* display, GC gc, int fill_rule);
int XSetTile(Display* display, GC gc, Pixmap tile);
int XSetStipple(Display* display, GC gc, Pixmap stipple);
int XSetTSOrigin(Display* display, GC gc, int ts_x_origin, int ts_y_origin);
int XSetArcMode(Display* display, GC gc, int arc_mode);
int XSetSubwindowMode(Display* display, GC gc, int subwindow_mode);
int XSetGraphicsExposures(Display* display, GC gc, Bool graphics_exposures);
int XSetDashes(Display* display, GC gc, int dash_offset, const char* dash_list, int n);
Status XGetGCValues(Display* display, GC gc, uint32_t valuemask, XGCValues* values_return);
int XCopyGC(Display* display, GC source, uint32_t valuemask, GC destination);
GContext XGContextFromGC(GC gc);

/* Drawing. */
int XDrawPoint(Display* display, Drawable drawable, GC gc, int x, int y);
int XDrawPoints(Display* display, Drawable drawable, GC gc, XPoint* points, int npoints, int mode);
int XDrawLine(Display* display, Drawable drawable, GC gc, int x1, int y1, int x2, int y2);
int XDrawLines(Display* display, Drawable drawable, GC gc, XPoint* points, int npoints, int mode);
int XDrawSegments(Display* display, Drawable drawable, GC gc, XSegment* segments, int nsegments);
int XDrawRectangle(Display* display, Drawable drawable, GC gc, int x, int y, unsigned int width,
                   unsigned int height);
int XDrawRectangles(Display* display, Drawable drawable, GC gc, XRectangle* rectangles, int nrectangles);
int XFillRectangle(Display* display, Drawable drawable, GC gc, int x, int y, unsigned int width,
                   unsigned int height);
int XFillRectangles(Display* display, Drawable drawable, GC gc, XRectangle* rectangles, int nrectangles);
int XDrawArc(Display* display, Drawable drawable, GC gc, int x, int y, unsigned int width, unsigned int height,
             int angle1, int angle2);
int XDrawArcs(Display* display, Drawable drawable, GC gc, XArc* arcs, int narcs);
int XFillArc(Display* display, Drawable drawable, GC gc, int x, int y, unsigned int width, unsigned int height,
             int angle1, int angle2);
int XFillArcs(Display* display, Drawable drawable, GC gc, XArc* arcs, int narcs);
int XFillPolygon(Display* display, Drawable drawable, GC gc, XPoint* points, int npoints, int shape, int mode);

/* Images. */
XImage* XCreateImage(Display* display, Visual* visual, unsigned int depth, int format, int offset, char* data,
                     unsigned int width, unsigned int height, int bitmap_pad, int bytes_per_line);
int XDestroyImage(XImage* image);
uint32_t XGetPixel(XImage* image, int x, int y);
int XPutPixel(XImage* image, int x, int y, uint32_t pixel);
int XPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int src_x, int src_y, int dest_x,
              int dest_y, unsigned int width, unsigned int height);
XImage* XGetImage(Display* display, Drawable drawable, int x, int y, unsigned int width, unsigned int height,
                  uint32_t plane_mask, int format);

/* Pixmaps and area copies. */
Pixmap XCreatePixmap(Display* display, Drawable drawable, unsigned int width, unsigned int height,
                     unsigned int depth);
Pixmap XCreateBitmapFromData(Display* display, Drawable drawable, const char* data, unsigned int width,
                             unsigned int height);
int XFreePixmap(Display* display, Pixmap pixmap);
int XCopyArea(Display* display, Drawable source, Drawable destination, GC gc, int src_x, int src_y,
              unsigned int width, unsigned int height, int dest_x, int dest_y);

/* Fonts and text. */
XFontStruct* XLoadQueryFont(Display* display, const char* name);
int XFreeFont(Display* display, XFontStruct* font);
int XTextWidth(XFontStruct* font, const char* string, int count);
int XDrawString(Display* display, Drawable drawable, GC gc, int x, int y, const char* string, int length);
int XDrawImageString(Display* display, Drawable drawable, GC gc, int x, int y, const char* string, int length);
/* A copy of a loaded font's record, or null when the id names no loaded font;
   released with XFreeFontInfo. */
XFontStruct* XQueryFont(Display* display, XID font_id);
int XFreeFontInfo(char** names, XFontStruct* info, int actual_count);

/* Colours. */
Status XAllocColor(Display* display, Colormap colormap, XColor* color);
Status XQueryColor(Display* display, Colormap colormap, XColor* color);
Status XAllocNamedColor(Display* display, Colormap colormap, const char* name, XColor* screen_def,
                        XColor* exact_def);

#ifdef __cplusplus
}
#endif
