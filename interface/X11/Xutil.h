/* Xlib utilities: the inter-client communication records and their flags,
   key lookup and the keysym classes, geometry strings, regions, visual
   information, standard colormaps, bitmap files and image manipulation.
   Grouped by area like Xlib.h; add a declaration at the end of the section
   of its area. */
#ifndef MARLISK_X11_XUTIL_H
#define MARLISK_X11_XUTIL_H

#include "Xlib.h"
#include "keysym.h"

/* ==== Inter-client communication: size hints ==== */

#define USPosition (1L << 0)
/* US bits mark values the user asked for and P bits values the program chose, so a window manager
   can give the user's choice more weight. The two kinds have separate bits and can be told apart
   for position and size only. */
#define USSize (1L << 1)
#define PPosition (1L << 2)
#define PSize (1L << 3)
#define PMinSize (1L << 4)
#define PMaxSize (1L << 5)
#define PResizeInc (1L << 6)
#define PAspect (1L << 7)
#define PBaseSize (1L << 8)
#define PWinGravity (1L << 9)
/* Covers bits 2 to 7, which is 0xFC. PBaseSize and PWinGravity are left out, so a record that
   fills base_width, base_height or win_gravity has to add those bits itself. */
#define PAllHints (PPosition | PSize | PMinSize | PMaxSize | PResizeInc | PAspect)

typedef struct {
  /* Says which of the fields below carry a value; a field whose bit is clear is to be ignored,
     whatever it holds. The flag constants are long, but the highest is bit 9, so they fit in 32
     bits. */
  int32_t flags;
  int x, y;
  int width, height;
  int min_width, min_height;
  int max_width, max_height;
  int width_inc, height_inc;
  /* Each limit is a ratio of x to y kept as two integers, so 16:9 is stored as x = 16, y = 9
     without rounding. */
  struct {
    int x;
    int y;
  } min_aspect, max_aspect;
  /* Sizes step up from the base by the increments: with base_width 4 and width_inc 8, a width of
     80 steps is 4 + 80 * 8 = 644 pixels. */
  int base_width, base_height;
  int win_gravity;
} XSizeHints;

/* ==== Inter-client communication: window-manager hints and states ==== */

#define InputHint (1L << 0)
#define StateHint (1L << 1)
#define IconPixmapHint (1L << 2)
#define IconWindowHint (1L << 3)
#define IconPositionHint (1L << 4)
#define IconMaskHint (1L << 5)
#define WindowGroupHint (1L << 6)
#define AllHints \
  (InputHint | StateHint | IconPixmapHint | IconWindowHint | IconPositionHint | IconMaskHint | WindowGroupHint)
/* Bit 8 lies outside AllHints, which covers bits 0 to 6 (0x7F). Setting flags to AllHints
   therefore doesn't mark a window urgent, and testing against AllHints doesn't notice urgency. */
#define XUrgencyHint (1L << 8)

typedef struct {
  int32_t flags;
  Bool input;
  int initial_state;
  Pixmap icon_pixmap;
  Window icon_window;
  int icon_x, icon_y;
  Pixmap icon_mask;
  XID window_group;
} XWMHints;

#define WithdrawnState 0
#define NormalState 1
#define IconicState 3
/* Shares the value 0 with WithdrawnState, so the two can't be told apart in initial_state, and a
   switch can't have a case for both. */
#define DontCareState 0
#define ZoomState 2
#define InactiveState 4

/* ==== Inter-client communication: text properties ==== */

typedef struct {
  unsigned char* value;
  Atom encoding;
  int format;
  /* Counts items of format bits each, not bytes: with format 16, nitems 3 means 6 bytes of data. */
  uint32_t nitems;
} XTextProperty;

#define XNoMemory (-1)
#define XLocaleNotSupported (-2)
#define XConverterNotFound (-3)

typedef enum {
  XStringStyle,
  XCompoundTextStyle,
  XTextStyle,
  XStdICCTextStyle,
  XUTF8StringStyle
} XICCEncodingStyle;

/* ==== Inter-client communication: icon sizes and class hints ==== */

typedef struct {
  int min_width, min_height;
  int max_width, max_height;
  int width_inc, height_inc;
} XIconSize;

typedef struct {
  char* res_name;
  char* res_class;
} XClassHint;

/* ==== Application utilities: keyboard ==== */

typedef struct _XComposeStatus {
  XPointer compose_ptr;
  int chars_matched;
} XComposeStatus;

/* The key macros with a range evaluate their argument more than once, so pass a plain value and
   not an expression with side effects. */
#define IsKeypadKey(keysym) (((KeySym)(keysym) >= XK_KP_Space) && ((KeySym)(keysym) <= XK_KP_Equal))
#define IsPrivateKeypadKey(keysym) (((KeySym)(keysym) >= 0x11000000u) && ((KeySym)(keysym) <= 0x1100FFFFu))
/* The upper bound is exclusive because XK_Select starts the range of IsMiscFunctionKey; the two
   classes meet there without overlapping. */
#define IsCursorKey(keysym) (((KeySym)(keysym) >= XK_Home) && ((KeySym)(keysym) < XK_Select))
/* These four keysyms also lie within the range of IsKeypadKey, so code that treats them specially
   must test for them before the general keypad case. */
#define IsPFKey(keysym) (((KeySym)(keysym) >= XK_KP_F1) && ((KeySym)(keysym) <= XK_KP_F4))
#define IsFunctionKey(keysym) (((KeySym)(keysym) >= XK_F1) && ((KeySym)(keysym) <= XK_F35))
#define IsMiscFunctionKey(keysym) (((KeySym)(keysym) >= XK_Select) && ((KeySym)(keysym) <= XK_Break))
/* Modifier keysyms don't form one block: the ISO group, XK_Mode_switch and XK_Num_Lock lie outside
   the Shift_L to Hyper_R range and need tests of their own. */
#define IsModifierKey(keysym)                                                                  \
  ((((KeySym)(keysym) >= XK_Shift_L) && ((KeySym)(keysym) <= XK_Hyper_R)) ||                    \
   (((KeySym)(keysym) >= XK_ISO_Lock) && ((KeySym)(keysym) <= XK_ISO_Next_Group)) ||            \
   ((KeySym)(keysym) == XK_Mode_switch) || ((KeySym)(keysym) == XK_Num_Lock))

/* ==== Application utilities: geometry strings ==== */

#define NoValue 0x0000
#define XValue 0x0001
#define YValue 0x0002
#define WidthValue 0x0004
#define HeightValue 0x0008
#define AllValues 0x000F
/* The sign has its own bit because an offset of -0 is numerically equal to +0 but counts from the
   opposite edge. For "80x24-0+0" the mask is AllValues | XNegative = 0x1F. */
#define XNegative 0x0010
#define YNegative 0x0020

/* ==== Application utilities: regions ==== */

typedef struct _XRegion* Region;

#define RectangleOut 0
#define RectangleIn 1
#define RectanglePart 2

/* ==== Application utilities: visual information ==== */

typedef struct {
  Visual* visual;
  VisualID visualid;
  int screen;
  int depth;
#if defined(__cplusplus) || defined(c_plusplus)
  int c_class; /* C++ reserves the word `class` */
#else
  /* Both branches declare one int at the same place, so C and C++ code agree on the layout of the
     record. Keep them the same type if either changes. */
  int class;
#endif
  uint32_t red_mask;
  uint32_t green_mask;
  uint32_t blue_mask;
  int colormap_size;
  int bits_per_rgb;
} XVisualInfo;

#define VisualNoMask 0x0
#define VisualIDMask 0x1
#define VisualScreenMask 0x2
#define VisualDepthMask 0x4
#define VisualClassMask 0x8
#define VisualRedMaskMask 0x10
#define VisualGreenMaskMask 0x20
#define VisualBlueMaskMask 0x40
#define VisualColormapSizeMask 0x80
#define VisualBitsPerRGBMask 0x100
/* The OR of the nine single-bit masks above, 0x1 to 0x100. A new mask bit has to be added here
   too. */
#define VisualAllMask 0x1FF

/* ==== Application utilities: standard colormaps ==== */

typedef struct {
  Colormap colormap;
  /* The max fields are the highest level of each colour and the mult fields its step in the pixel
     value: pixel = base_pixel + r * red_mult + g * green_mult + b * blue_mult. With maxima 7, 7,
     3, multipliers 32, 4, 1 and base 0, white is 224 + 28 + 3 = 255. */
  uint32_t red_max;
  uint32_t red_mult;
  uint32_t green_max;
  uint32_t green_mult;
  uint32_t blue_max;
  uint32_t blue_mult;
  uint32_t base_pixel;
  VisualID visualid;
  XID killid;
} XStandardColormap;

/* A marker for killid, not a real resource: it says the colormap is released by freeing it rather
   than by killing the client that owns a resource. */
#define ReleaseByFreeingColormap ((XID)1L)

/* ==== Application utilities: context manager ==== */

typedef int XContext;

/* Zero is success here, the reverse of the Status functions, so a plain truth test on a context
   call's result detects failure. */
#define XCSUCCESS 0
#define XCNOMEM 1
#define XCNOENT 2

/* ==== Application utilities: bitmap files ==== */

#define BitmapSuccess 0
#define BitmapOpenFailed 1
#define BitmapFileInvalid 2
#define BitmapNoMemory 3

#ifdef __cplusplus
extern "C" {
#endif

/* ==== Inter-client communication functions ==== */

/* What a program tells the window manager. Every call copies the record it
   is given; records the library hands out are released with XFree. */
XSizeHints* XAllocSizeHints(void);
XWMHints* XAllocWMHints(void);
XClassHint* XAllocClassHint(void);
void XSetWMNormalHints(Display* display, Window window, XSizeHints* hints);
/* The supplied mask is an int32_t, matching XSizeHints.flags; a caller that passes the address of
   a long has the wrong pointer type. */
Status XGetWMNormalHints(Display* display, Window window, XSizeHints* hints_return, int32_t* supplied_return);
void XSetWMSizeHints(Display* display, Window window, XSizeHints* hints, Atom property);
Status XGetWMSizeHints(Display* display, Window window, XSizeHints* hints_return, int32_t* supplied_return,
                       Atom property);
int XSetNormalHints(Display* display, Window window, XSizeHints* hints);
Status XGetNormalHints(Display* display, Window window, XSizeHints* hints_return);
int XSetWMHints(Display* display, Window window, XWMHints* wm_hints);
XWMHints* XGetWMHints(Display* display, Window window);
int XSetClassHint(Display* display, Window window, XClassHint* class_hints);
/* The caller provides the record, but the two strings placed in it come from the library, so each
   is released separately with XFree. */
Status XGetClassHint(Display* display, Window window, XClassHint* class_hints_return);
Status XStringListToTextProperty(char** list, int count, XTextProperty* text_prop_return);
Status XTextPropertyToStringList(XTextProperty* text_prop, char*** list_return, int* count_return);
/* Releases a list obtained from XTextPropertyToStringList. */
void XFreeStringList(char** list);
void XSetTextProperty(Display* display, Window window, XTextProperty* text_prop, Atom property);
Status XGetTextProperty(Display* display, Window window, XTextProperty* text_prop_return, Atom property);
void XSetWMName(Display* display, Window window, XTextProperty* text_prop);
Status XGetWMName(Display* display, Window window, XTextProperty* text_prop_return);
void XSetWMIconName(Display* display, Window window, XTextProperty* text_prop);
Status XGetWMIconName(Display* display, Window window, XTextProperty* text_prop_return);
void XSetWMProperties(Display* display, Window window, XTextProperty* window_name, XTextProperty* icon_name,
                      char** argv, int argc, XSizeHints* normal_hints, XWMHints* wm_hints, XClassHint* class_hints);
int XSetStandardProperties(Display* display, Window window, const char* window_name, const char* icon_name,
                           Pixmap icon_pixmap, char** argv, int argc, XSizeHints* hints);

/* ==== Application utility functions: keyboard ==== */

int XLookupString(XKeyEvent* event, char* buffer, int bytes, KeySym* keysym, XComposeStatus* status);

/* ==== Application utility functions: geometry strings ==== */

/* ==== Application utility functions: regions ==== */

Region XCreateRegion(void);
Region XPolygonRegion(XPoint* points, int n, int fill_rule);
int XDestroyRegion(Region region);
int XOffsetRegion(Region region, int dx, int dy);
int XShrinkRegion(Region region, int dx, int dy);
int XUnionRectWithRegion(XRectangle* rectangle, Region source, Region dest);
int XUnionRegion(Region a, Region b, Region result);
int XIntersectRegion(Region a, Region b, Region result);
/* Operand order matters, unlike in the union, intersection and exclusive-or calls: the result is
   the part of a that lies outside b. */
int XSubtractRegion(Region a, Region b, Region result);
int XXorRegion(Region a, Region b, Region result);
Bool XEmptyRegion(Region region);
Bool XEqualRegion(Region a, Region b);
Bool XPointInRegion(Region region, int x, int y);
/* Answers RectangleOut, RectangleIn or RectanglePart. Any overlap is nonzero, so full containment
   needs a comparison with RectangleIn. */
int XRectInRegion(Region region, int x, int y, unsigned int width, unsigned int height);
int XClipBox(Region region, XRectangle* rectangle_return);
int XSetRegion(Display* display, GC gc, Region region);

/* ==== Application utility functions: visual information ==== */

XVisualInfo* XGetVisualInfo(Display* display, int32_t vinfo_mask, XVisualInfo* vinfo_template, int* nitems_return);
/* Fills one record owned by the caller, so there is nothing to release, whereas XGetVisualInfo
   hands out an array. */
Status XMatchVisualInfo(Display* display, int screen, int depth, int visual_class, XVisualInfo* vinfo_return);

/* ==== Application utility functions: images ==== */

XImage* XSubImage(XImage* image, int x, int y, unsigned int width, unsigned int height);
int XAddPixel(XImage* image, int32_t value);

/* ==== Application utility functions: context manager ==== */

/* XUniqueContext and XStringToContext are functions here, not macros. */
XContext XUniqueContext(void);
XContext XStringToContext(const char* string);
/* Entries are keyed by rid and context together, so one window can carry data for several
   contexts. The data goes in as const char* but XFindContext gives it back as a writable XPointer,
   so the caller must remember which data is read-only. */
int XSaveContext(Display* display, XID rid, XContext context, const char* data);
int XFindContext(Display* display, XID rid, XContext context, XPointer* data_return);
int XDeleteContext(Display* display, XID rid, XContext context);

/* ==== Application utility functions: bitmap files ==== */

#ifdef __cplusplus
}
#endif

#endif
