/* The Xlib interface of this system: one process-wide display whose drawables
   are 32-bit bitmaps in client memory. Every `long` of the classic interface
   is 32 bits wide (int32_t and uint32_t below); every function has C linkage.

   Records first, then the calls, both grouped by area in the order of the
   Xlib manual. Each area is a marked section; add a declaration at the end
   of the section of its area. */
#ifndef MARLISK_X11_XLIB_H
#define MARLISK_X11_XLIB_H

#include <stddef.h>
#include <stdint.h>

#include "X.h"

#define XlibSpecificationRelease 6

typedef int Bool;
/* Nonzero means success, the reverse of the error codes, where Success is 0. Comparing a Status
   with Success therefore inverts the outcome. */
typedef int Status;
typedef char* XPointer;

#define True 1
#define False 0

#define QueuedAlready 0
#define QueuedAfterReading 1
#define QueuedAfterFlush 2

/* The cast keeps the constant at 32 bits. With a 64-bit long, ~0L would not compare equal to a
   uint32_t plane mask that has all its bits set. */
#define AllPlanes ((uint32_t)~0u)

/* ==== Records: extension data, formats, graphics contexts ==== */

typedef struct _XExtData {
  int number;
  /* Links the records into a list, so an owner's extension data is found by walking it and
     comparing number. */
  struct _XExtData* next;
  int (*free_private)(struct _XExtData* extension);
  XPointer private_data;
} XExtData;

typedef struct {
  int depth;
  int bits_per_pixel;
  /* Scanlines are padded to a multiple of this many bits: 10 pixels at 1 bit with a pad of 32 take
     4 bytes, and 33 pixels take 8. */
  int scanline_pad;
} XPixmapFormatValues;

typedef struct {
  /* A value mask of GC bits says which fields of this record count, so a caller may leave the
     others unset. GCForeground | GCLineWidth is 4 + 16 = 20 and selects two fields. */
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
  /* One char stands for a whole dash pattern: 4 means 4 on, 4 off. Longer patterns go through
     XSetDashes. */
  char dashes;
} XGCValues;

/* A graphics context is the address of its record. */
typedef struct _XGC* GC;

/* ==== Records: visuals, depths, the display and its screen ==== */

/* The visual carries no extension-data member in front of visualid. */
typedef struct {
  VisualID visualid;
#if defined(__cplusplus) || defined(c_plusplus)
  /* Both spellings are an int at the same place, so C and C++ code can share the record. Change
     the two branches together or the layouts part. */
  int c_class; /* C++ reserves the word `class` */
#else
  int class;
#endif
  uint32_t red_mask;
  uint32_t green_mask;
  uint32_t blue_mask;
  int bits_per_rgb;
  int map_entries;
} Visual;

typedef struct {
  int depth;
  /* The length of the visuals array. */
  int nvisuals;
  Visual* visuals;
} Depth;

/* The display record; its first member is the default visual, so a display
   pointer is also a Visual pointer. Defined by the display core; programs
   reach its contents through the display calls below. */
typedef struct _XDisplay Display;

typedef struct {
  XExtData* ext_data;
  struct _XDisplay* display;
  Window root;
  int width, height;
  /* Size in millimetres, beside the pixel size above. A width of 1920 pixels over 508 mm is 1920 *
     25.4 / 508 = 96 dots per inch. */
  int mwidth, mheight;
  /* The length of the depths array; each of its entries carries its own array of visuals in turn. */
  int ndepths;
  Depth* depths;
  int root_depth;
  Visual* root_visual;
  GC default_gc;
  Colormap cmap;
  uint32_t white_pixel;
  uint32_t black_pixel;
  int max_maps, min_maps;
  int backing_store;
  Bool save_unders;
  int32_t root_input_mask;
} Screen;

/* ==== Records: windows ==== */

typedef struct {
  /* Holds an identifier, None or ParentRelative. The pixel that follows has a mask bit of its own,
     so a caller selects the one it means with CWBackPixmap or CWBackPixel. */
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
  /* Signed 32 bits, like the mask argument of XSelectInput; the defined event bits end at 24 and
     leave the sign bit clear. */
  int32_t event_mask;
  int32_t do_not_propagate_mask;
  /* True asks that a window manager leave the window alone, as menus and tooltips need. The map,
     create and configure events repeat the flag so that a manager can see it. */
  Bool override_redirect;
  Colormap colormap;
  Cursor cursor;
} XSetWindowAttributes;

typedef struct {
  int x, y;
  int width, height;
  int border_width;
  int depth;
  Visual* visual;
  Window root;
#if defined(__cplusplus) || defined(c_plusplus)
  int c_class; /* C++ reserves the word `class` */
#else
  int class;
#endif
  int bit_gravity;
  int win_gravity;
  int backing_store;
  uint32_t backing_planes;
  uint32_t backing_pixel;
  Bool save_under;
  Colormap colormap;
  Bool map_installed;
  /* One of IsUnmapped, IsUnviewable and IsViewable. IsUnviewable means that the window is mapped
     but an ancestor is not, so a test for nonzero does not show that it can be seen. */
  int map_state;
  int32_t all_event_masks;
  /* What the asking client selected, while all_event_masks joins the selections of every client. */
  int32_t your_event_mask;
  int32_t do_not_propagate_mask;
  Bool override_redirect;
  Screen* screen;
} XWindowAttributes;

typedef struct {
  int x, y;
  int width, height;
  int border_width;
  /* Counts when CWSibling is set, and the protocol then wants CWStackMode set too, since a sibling
     alone names no position. */
  Window sibling;
  int stack_mode;
} XWindowChanges;

/* ==== Records: images ==== */

typedef struct _XImage {
  int width, height;
  /* Pixels to skip at the start of a scanline in the XY formats, which lets a bitmap begin inside
     a storage unit. */
  int xoffset;
  int format;
  char* data;
  int byte_order;
  int bitmap_unit;
  int bitmap_bit_order;
  int bitmap_pad;
  int depth;
  /* The step from one row to the next, padding included. With 32 bits per pixel the pixel (x, y)
     of a ZPixmap starts at data + y * bytes_per_line + x * 4; using width * 4 as the step breaks
     on padded rows. */
  int bytes_per_line;
  int bits_per_pixel;
  /* The three masks say where a channel lies in a pixel: with 0x00FF0000 for red, the red value is
     (pixel & mask) >> 16. */
  uint32_t red_mask;
  uint32_t green_mask;
  uint32_t blue_mask;
  XPointer obdata;
  /* A per-image table of operations. Because the pointers sit in the record, two images in one
     program can use different pixel routines, and code that moves the members breaks programs
     compiled against this layout. */
  struct funcs {
    struct _XImage* (*create_image)(struct _XDisplay* display, Visual* visual, unsigned int depth, int format,
                                    int offset, char* data, unsigned int width, unsigned int height,
                                    int bitmap_pad, int bytes_per_line);
    int (*destroy_image)(struct _XImage* image);
    uint32_t (*get_pixel)(struct _XImage* image, int x, int y);
    int (*put_pixel)(struct _XImage* image, int x, int y, uint32_t pixel);
    struct _XImage* (*sub_image)(struct _XImage* image, int x, int y, unsigned int width, unsigned int height);
    /* The value is signed, so a program can also lower pixels with it. */
    int (*add_pixel)(struct _XImage* image, int32_t value);
  } f;
} XImage;

/* ==== Records: colours ==== */

typedef struct {
  uint32_t pixel;
  /* Channels have 16 bits. An 8-bit channel widens by multiplying with 257: 0xAB becomes 0xABAB,
     so 0xFF reaches the full 0xFFFF. */
  unsigned short red, green, blue;
  /* A union of DoRed, DoGreen and DoBlue that tells the storing calls which channels to change; 5
     is red and blue, leaving green as it was. */
  char flags;
  char pad;
} XColor;

/* ==== Records: geometry ==== */

typedef struct {
  /* Array records hold 16-bit coordinates, from -32768 to 32767, while the single-shape calls take
     int. A caller that batches shapes must clip or split them first, or larger values are cut to
     16 bits. */
  short x1, y1, x2, y2;
} XSegment;

typedef struct {
  short x, y;
} XPoint;

typedef struct {
  short x, y;
  /* Unsigned, so a negative size does not stay negative: -1 becomes 65535 and gives a huge
     rectangle instead of an empty one. */
  unsigned short width, height;
} XRectangle;

typedef struct {
  short x, y;
  unsigned short width, height;
  /* In 64ths of a degree: a quarter turn is 90 * 64 = 5760 and a full one 23040, which still fits
     a short. The second angle is an extent from the first, not an end position. */
  short angle1, angle2;
} XArc;

/* ==== Records: keyboard and pointer ==== */

typedef struct {
  /* The fields that count are chosen by the KB bits, as with the other value records. */
  int key_click_percent;
  int bell_percent;
  int bell_pitch;
  int bell_duration;
  int led;
  int led_mode;
  int key;
  int auto_repeat_mode;
} XKeyboardControl;

typedef struct {
  int key_click_percent;
  int bell_percent;
  unsigned int bell_pitch, bell_duration;
  uint32_t led_mask;
  int global_auto_repeat;
  /* One bit for each of 256 keycodes: key k is bit k % 8 of byte k / 8, so key 65 is bit 1 of byte
     8. */
  char auto_repeats[32];
} XKeyboardState;

typedef struct {
  Time time;
  short x, y;
} XTimeCoord;

typedef struct {
  int max_keypermod;
  /* Eight rows of max_keypermod keycodes, one row per map index, with 0 for an unused place. With
     two keys per modifier, ControlMapIndex (2) owns entries 4 and 5. */
  KeyCode* modifiermap;
} XModifierKeymap;

/* ==== Records: events ==== */

typedef struct {
  /* The members up to window match XAnyEvent in type and order, as they do in the other window
     events. Handlers rely on this to read the common part before they know the type, so new
     members belong at the end. */
  int type;
  /* An unsigned 32-bit count that can wrap. Compare two by signed difference: (int32_t)(2 -
     0xFFFFFFFE) is 4, so 2 is the later one. */
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window window;
  Window root;
  Window subwindow;
  Time time;
  /* Relative to window, while the pair below is relative to root; the difference of the two pairs
     gives the window's origin on the root. */
  int x, y;
  int x_root, y_root;
  /* A union of the modifier and button enumerators. By protocol it is the state just before the
     event, so the press of Shift itself does not yet show ShiftMask. */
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
  /* Takes the place that keycode has in the key event; the records are otherwise alike. Check type
     first, since reading the wrong member yields a plausible number. */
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
  /* NotifyHint marks a motion event sent under PointerMotionHintMask. The program then asks for
     the current position, usually with XQueryPointer, which also lets further hints come. */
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
  Window root;
  Window subwindow;
  Time time;
  int x, y;
  int x_root, y_root;
  int mode;
  /* One of the details from NotifyAncestor on. NotifyInferior means that the pointer moved between
     the window and a child, so a handler tracking hover often ignores it. */
  int detail;
  Bool same_screen;
  Bool focus;
  /* Comes last here, after the crossing members, and not straight after the coordinates as in the
     key, button and motion events. */
  unsigned int state;
} XCrossingEvent;
typedef XCrossingEvent XEnterWindowEvent;
typedef XCrossingEvent XLeaveWindowEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window window;
  int mode;
  /* Focus events use the same detail names as crossings and add NotifyPointer, NotifyPointerRoot
     and NotifyDetailNone. */
  int detail;
} XFocusChangeEvent;
typedef XFocusChangeEvent XFocusInEvent;
typedef XFocusChangeEvent XFocusOutEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window window;
  /* The same bit layout as auto_repeats: keycode k is bit k % 8 of byte k / 8. */
  char key_vector[32];
} XKeymapEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window window;
  int x, y;
  int width, height;
  /* How many more expose events follow in the series. A program that repaints everything can wait
     for 0; one that repaints by area must handle every rectangle. */
  int count;
} XExposeEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  /* Sits where other events keep window, so xany.window reads the drawable, which may be a pixmap. */
  Drawable drawable;
  int x, y;
  int width, height;
  int count;
  /* Tells which request caused the event, a copy of an area or of a plane. */
  int major_code;
  int minor_code;
} XGraphicsExposeEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Drawable drawable;
  int major_code;
  int minor_code;
} XNoExposeEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window window;
  int state;
} XVisibilityEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  /* The parent comes first, so xany.window names the parent and not the new window. A handler that
     dispatches on xany.window reaches the window that selected the event. */
  Window parent;
  Window window;
  int x, y;
  int width, height;
  int border_width;
  Bool override_redirect;
} XCreateWindowEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  /* The window the event is reported to. It equals window under StructureNotifyMask and is the
     parent under SubstructureNotifyMask, so act on the second member to learn what was destroyed. */
  Window event;
  Window window;
} XDestroyWindowEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window event;
  Window window;
  /* True when the unmapping came from a resize of the parent while the window had UnmapGravity,
     not from a direct request. */
  Bool from_configure;
} XUnmapEvent;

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
  /* A request goes to the client that redirects the parent's children, so the parent leads, and
     the window stays unmapped until that client maps it. */
  Window parent;
  Window window;
} XMapRequestEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window event;
  Window window;
  /* The new parent; the position that follows is relative to it, not to the root. */
  Window parent;
  int x, y;
  Bool override_redirect;
} XReparentEvent;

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
  /* The sibling directly beneath the window in the stack, or None when it is at the bottom. */
  Window above;
  Bool override_redirect;
} XConfigureEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window event;
  Window window;
  int x, y;
} XGravityEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window window;
  int width, height;
} XResizeRequestEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window parent;
  Window window;
  int x, y;
  int width, height;
  int border_width;
  Window above;
  /* The stacking mode, from Above to Opposite, under a name other than stack_mode in
     XWindowChanges. Code that forwards a request must copy it across by hand. */
  int detail;
  /* CW bits telling which values the client asked for. A width-only request has CWWidth, 4; the
     remaining members are then not part of the request. */
  uint32_t value_mask;
} XConfigureRequestEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window event;
  Window window;
  /* PlaceOnTop or PlaceOnBottom. */
  int place;
} XCirculateEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window parent;
  Window window;
  int place;
} XCirculateRequestEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window window;
  Atom atom;
  Time time;
  /* PropertyNewValue or PropertyDelete. A transfer in pieces waits for one or the other, depending
     on which side it is on. */
  int state;
} XPropertyEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window window;
  Atom selection;
  /* The time of the new ownership, which lets a former owner ignore a clear that is older than its
     own claim. */
  Time time;
} XSelectionClearEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window owner;
  Window requestor;
  Atom selection;
  Atom target;
  /* Where the owner is to put the converted data. Old clients may pass None, and owners then use
     target as the property name. */
  Atom property;
  Time time;
} XSelectionRequestEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window requestor;
  Atom selection;
  Atom target;
  /* None means that the conversion failed. Otherwise the data waits in this property of requestor
     and is to be deleted once read. */
  Atom property;
  Time time;
} XSelectionEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window window;
  Colormap colormap;
#if defined(__cplusplus) || defined(c_plusplus)
  /* As with c_class, the name differs by language and the type and place do not. */
  Bool c_new; /* C++ reserves the word `new` */
#else
  Bool new;
#endif
  int state;
} XColormapEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window window;
  Atom message_type;
  /* 8, 16 or 32: the width of the items in data, and so the union member to read. */
  int format;
  union {
    char b[20];
    short s[10];
    /* Exactly 32 bits even where long is 64, so all three views cover the same 20 bytes and a
       format 32 message has no gaps between its items. */
    int32_t l[5];
  } data;
} XClientMessageEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  Window window;
  /* MappingModifier, MappingKeyboard or MappingPointer. The keycode range that follows has meaning
     for MappingKeyboard. */
  int request;
  int first_keycode;
  int count;
} XMappingEvent;

typedef struct {
  int type;
  /* Follows type at once, and serial comes later, so this record does not share the common
     beginning. Read an error through xerror; xany.serial would give other bytes. */
  Display* display;
  XID resourceid;
  uint32_t serial;
  unsigned char error_code;
  unsigned char request_code;
  unsigned char minor_code;
} XErrorEvent;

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
  int extension;
  int evtype;
} XGenericEvent;

typedef struct {
  int type;
  uint32_t serial;
  Bool send_event;
  Display* display;
  int extension;
  int evtype;
  unsigned int cookie;
  /* Extra data lives outside the event, which keeps the union small; the cookie's other members
     before it begin like XGenericEvent. */
  void* data;
} XGenericEventCookie;

typedef union _XEvent {
  /* Lies at the start of every member, so it can be read first to choose the right one. */
  int type;
  XAnyEvent xany;
  XKeyEvent xkey;
  XButtonEvent xbutton;
  XMotionEvent xmotion;
  XCrossingEvent xcrossing;
  XFocusChangeEvent xfocus;
  XExposeEvent xexpose;
  XGraphicsExposeEvent xgraphicsexpose;
  XNoExposeEvent xnoexpose;
  XVisibilityEvent xvisibility;
  XCreateWindowEvent xcreatewindow;
  XDestroyWindowEvent xdestroywindow;
  XUnmapEvent xunmap;
  XMapEvent xmap;
  XMapRequestEvent xmaprequest;
  XReparentEvent xreparent;
  XConfigureEvent xconfigure;
  XGravityEvent xgravity;
  XResizeRequestEvent xresizerequest;
  XConfigureRequestEvent xconfigurerequest;
  XCirculateEvent xcirculate;
  XCirculateRequestEvent xcirculaterequest;
  XPropertyEvent xproperty;
  XSelectionClearEvent xselectionclear;
  XSelectionRequestEvent xselectionrequest;
  XSelectionEvent xselection;
  XColormapEvent xcolormap;
  XClientMessageEvent xclient;
  XMappingEvent xmapping;
  XErrorEvent xerror;
  XKeymapEvent xkeymap;
  XGenericEvent xgeneric;
  XGenericEventCookie xcookie;
  /* Sets a floor of 24 * 4 = 96 bytes for the union. With 8-byte pointers the largest record
     above, the crossing event, takes 80, so the padding decides the size. A new record over 96
     bytes would change it for every compiled program. */
  int32_t pad[24];
} XEvent;

/* The record is lent for the duration of the call, so copy what must outlive it. */
typedef int (*XErrorHandler)(Display* display, XErrorEvent* event);
typedef int (*XIOErrorHandler)(Display* display);

/* ==== Records: fonts and text ==== */

/* Each metric is a 32-bit int in this system, not a 16-bit short. */
typedef struct {
  int lbearing;
  /* Both bearings are measured from the glyph's origin, so the ink is rbearing - lbearing wide: 1
     and 7 give 6. The advance is width and may be smaller or larger than that. */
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

/* The font record starts with fid: there is no extension-data member. */
typedef struct {
  Font fid;
  uint32_t direction;
  /* For two-byte text this pair bounds the second byte and the byte1 pair bounds the first; for
     single-byte fonts it bounds the character itself. */
  uint32_t min_char_or_byte2;
  uint32_t max_char_or_byte2;
  uint32_t min_byte1;
  uint32_t max_byte1;
  Bool all_chars_exist;
  uint32_t default_char;
  /* The length of the properties array. */
  int n_properties;
  XFontProp* properties;
  /* The bounds combine the smallest and the largest values found over all characters, so one of
     them need not describe any single glyph. */
  XCharStruct min_bounds;
  XCharStruct max_bounds;
  XCharStruct* per_char;
  /* Font-wide values for line spacing: 12 above and 4 below the baseline give a step of 16. Single
     glyphs may reach past them, as max_bounds shows. */
  int ascent;
  int descent;
} XFontStruct;

typedef struct {
  char* chars;
  int nchars;
  /* Added to the pen position before the item is drawn, on top of the advance of the item before;
     negative values move back. */
  int delta;
  /* None keeps the font in use; another value switches to that font from this item on. */
  Font font;
} XTextItem;

typedef struct {
  /* The high byte comes first in memory: U+0041 is 0x00, 0x41. On a little-endian machine that is
     the reverse of a wchar_t, so arrays of the two cannot be cast to each other. */
  unsigned char byte1;
  unsigned char byte2;
} XChar2b;

typedef struct {
  XChar2b* chars;
  int nchars;
  int delta;
  Font font;
} XTextItem16;

typedef struct {
  XRectangle max_ink_extent;
  /* Covers ascent, descent and spacing, so its height suits as the line step; the ink rectangle
     above covers the drawn marks alone. */
  XRectangle max_logical_extent;
} XFontSetExtents;

/* Output methods, output contexts (font sets), input methods and input
   contexts are opaque. */
typedef struct _XOM* XOM;
typedef struct _XOC* XOC;
/* The same type as XOC, so a font set can be passed wherever an output context is expected. */
typedef struct _XOC* XFontSet;
typedef struct _XIM* XIM;
typedef struct _XIC* XIC;

#ifdef __cplusplus
extern "C" {
#endif

/* ==== Display functions: opening, closing, threads ==== */

Display* XOpenDisplay(const char* display_name);
char* XDisplayName(const char* display_name);
int XCloseDisplay(Display* display);
Status XInitThreads(void);
/* Calls pair with XUnlockDisplay, and a thread that returns early without the second keeps the
   others out. */
void XLockDisplay(Display* display);
void XUnlockDisplay(Display* display);

/* ==== Display functions: display macros, each also a function ==== */

/* The names without the X prefix are functions here too, not macros. */
int DefaultScreen(Display* display);
/* Being functions, the pairs below have addresses and evaluate their arguments once. Both names of
   a pair must keep the same signature. */
int XDefaultScreen(Display* display);
Window RootWindow(Display* display, int screen);
Window XRootWindow(Display* display, int screen);
Window DefaultRootWindow(Display* display);
Window XDefaultRootWindow(Display* display);
Colormap DefaultColormap(Display* display, int screen);
Colormap XDefaultColormap(Display* display, int screen);
uint32_t BlackPixel(Display* display, int screen);
uint32_t XBlackPixel(Display* display, int screen);
uint32_t WhitePixel(Display* display, int screen);
uint32_t XWhitePixel(Display* display, int screen);
int DefaultDepth(Display* display, int screen);
int XDefaultDepth(Display* display, int screen);
Visual* DefaultVisual(Display* display, int screen);
Visual* XDefaultVisual(Display* display, int screen);
GC DefaultGC(Display* display, int screen);
GC XDefaultGC(Display* display, int screen);
int DisplayWidth(Display* display, int screen);
int XDisplayWidth(Display* display, int screen);
int DisplayHeight(Display* display, int screen);
int XDisplayHeight(Display* display, int screen);
int DisplayWidthMM(Display* display, int screen);
int XDisplayWidthMM(Display* display, int screen);
int DisplayHeightMM(Display* display, int screen);
int XDisplayHeightMM(Display* display, int screen);
int DisplayPlanes(Display* display, int screen);
int XDisplayPlanes(Display* display, int screen);
int DisplayCells(Display* display, int screen);
int XDisplayCells(Display* display, int screen);
int ScreenCount(Display* display);
int XScreenCount(Display* display);
Screen* ScreenOfDisplay(Display* display, int screen);
Screen* XScreenOfDisplay(Display* display, int screen);
Screen* DefaultScreenOfDisplay(Display* display);
Screen* XDefaultScreenOfDisplay(Display* display);
/* The function form of AllPlanes; it takes no display since the value does not depend on one. */
uint32_t XAllPlanes(void);
char* DisplayString(Display* display);
char* XDisplayString(Display* display);
char* ServerVendor(Display* display);
char* XServerVendor(Display* display);
int VendorRelease(Display* display);
int XVendorRelease(Display* display);
int ProtocolVersion(Display* display);
int XProtocolVersion(Display* display);
int ProtocolRevision(Display* display);
int XProtocolRevision(Display* display);
/* Counts what is already queued and reads nothing new, so a loop that waits on it alone may never
   see input arrive. XPending is the call for that. */
int QLength(Display* display);
int XQLength(Display* display);
/* Not a connection: a descriptor that is readable while the calling thread
   has input, messages or X server events waiting to be read by XPending or
   XNextEvent; -1 where the system has none (Windows). */
int ConnectionNumber(Display* display);
int XConnectionNumber(Display* display);
uint32_t NextRequest(Display* display);
uint32_t XNextRequest(Display* display);
uint32_t LastKnownRequestProcessed(Display* display);
uint32_t XLastKnownRequestProcessed(Display* display);
int32_t XMaxRequestSize(Display* display);

/* ==== Display functions: image format ==== */

int BitmapUnit(Display* display);
int XBitmapUnit(Display* display);
int BitmapBitOrder(Display* display);
int XBitmapBitOrder(Display* display);
int BitmapPad(Display* display);
int XBitmapPad(Display* display);
int ImageByteOrder(Display* display);
int XImageByteOrder(Display* display);
/* The array has count entries and belongs to the caller, who releases it with XFree; it is null on
   failure. XListDepths works the same way. */
XPixmapFormatValues* XListPixmapFormats(Display* display, int* count);
int* XListDepths(Display* display, int screen, int* count);

/* ==== Display functions: screen information ==== */

Window RootWindowOfScreen(Screen* screen);
Window XRootWindowOfScreen(Screen* screen);
uint32_t BlackPixelOfScreen(Screen* screen);
uint32_t XBlackPixelOfScreen(Screen* screen);
uint32_t WhitePixelOfScreen(Screen* screen);
uint32_t XWhitePixelOfScreen(Screen* screen);
Colormap DefaultColormapOfScreen(Screen* screen);
Colormap XDefaultColormapOfScreen(Screen* screen);
int DefaultDepthOfScreen(Screen* screen);
int XDefaultDepthOfScreen(Screen* screen);
GC DefaultGCOfScreen(Screen* screen);
GC XDefaultGCOfScreen(Screen* screen);
Visual* DefaultVisualOfScreen(Screen* screen);
Visual* XDefaultVisualOfScreen(Screen* screen);
Display* DisplayOfScreen(Screen* screen);
Display* XDisplayOfScreen(Screen* screen);
int WidthOfScreen(Screen* screen);
int XWidthOfScreen(Screen* screen);
int HeightOfScreen(Screen* screen);
int XHeightOfScreen(Screen* screen);
int WidthMMOfScreen(Screen* screen);
int XWidthMMOfScreen(Screen* screen);
int HeightMMOfScreen(Screen* screen);
int XHeightMMOfScreen(Screen* screen);
int PlanesOfScreen(Screen* screen);
int XPlanesOfScreen(Screen* screen);
int CellsOfScreen(Screen* screen);
int XCellsOfScreen(Screen* screen);
int MinCmapsOfScreen(Screen* screen);
int XMinCmapsOfScreen(Screen* screen);
int MaxCmapsOfScreen(Screen* screen);
int XMaxCmapsOfScreen(Screen* screen);
int DoesBackingStore(Screen* screen);
int XDoesBackingStore(Screen* screen);
Bool DoesSaveUnders(Screen* screen);
Bool XDoesSaveUnders(Screen* screen);
int32_t EventMaskOfScreen(Screen* screen);
int32_t XEventMaskOfScreen(Screen* screen);
int XScreenNumberOfScreen(Screen* screen);

/* ==== Display functions: no-operation, freeing client data ==== */

int XNoOp(Display* display);
/* Releases memory that Xlib calls hand out. Records with a call of their own, such as font sets
   and font name lists, go through that one. */
int XFree(void* data);

/* ==== Window functions: visual types ==== */

VisualID XVisualIDFromVisual(Visual* visual);

/* ==== Window functions: creating and destroying ==== */

Window XCreateSimpleWindow(Display* display, Window parent, int x, int y, unsigned int width,
                           unsigned int height, unsigned int border_width, uint32_t border,
                           uint32_t background);
/* The parameter is window_class since C++ reserves class. With CopyFromParent for depth, class and
   visual the window takes them from its parent; valuemask says which attributes are read, so 0
   needs no record. */
Window XCreateWindow(Display* display, Window parent, int x, int y, unsigned int width, unsigned int height,
                     unsigned int border_width, int depth, unsigned int window_class, Visual* visual,
                     uint32_t valuemask, XSetWindowAttributes* attributes);
int XDestroyWindow(Display* display, Window window);
/* Destroys the children and keeps the window itself. */
int XDestroySubwindows(Display* display, Window window);

/* ==== Window functions: mapping and unmapping ==== */

int XMapWindow(Display* display, Window window);
/* Differs from XMapWindow in also putting the window on top of its siblings. */
int XMapRaised(Display* display, Window window);
int XMapSubwindows(Display* display, Window window);
int XUnmapWindow(Display* display, Window window);
int XUnmapSubwindows(Display* display, Window window);

/* ==== Window functions: configuring ==== */

int XConfigureWindow(Display* display, Window window, unsigned int value_mask, XWindowChanges* changes);
int XMoveWindow(Display* display, Window window, int x, int y);
int XResizeWindow(Display* display, Window window, unsigned int width, unsigned int height);
/* Moves and resizes in one step, so there is one configure event and no moment at which the window
   has the new place with the old size. */
int XMoveResizeWindow(Display* display, Window window, int x, int y, unsigned int width,
                      unsigned int height);
int XSetWindowBorderWidth(Display* display, Window window, unsigned int width);

/* ==== Window functions: stacking order ==== */

int XRaiseWindow(Display* display, Window window);
int XLowerWindow(Display* display, Window window);

/* ==== Window functions: changing attributes ==== */

int XChangeWindowAttributes(Display* display, Window window, uint32_t valuemask,
                            XSetWindowAttributes* attributes);
/* Sets what later clearing and exposure paint; what is on show stays as it is until XClearWindow
   or a repaint. */
int XSetWindowBackground(Display* display, Window window, uint32_t background_pixel);
int XSetWindowBorder(Display* display, Window window, uint32_t border_pixel);
int XDefineCursor(Display* display, Window window, Cursor cursor);
/* Returns the window to its parent's cursor. */
int XUndefineCursor(Display* display, Window window);

/* ==== Window information functions: tree, attributes, geometry ==== */

Status XQueryTree(Display* display, Window window, Window* root_return, Window* parent_return,
                  Window** children_return, unsigned int* nchildren_return);
/* Fills the record when the result is nonzero. On 0 the contents are not to be relied on. */
Status XGetWindowAttributes(Display* display, Window window, XWindowAttributes* attributes);
/* Takes pixmaps as well as windows; a pixmap reports a position and border of zero. The position
   of a window is relative to its parent, so use XTranslateCoordinates for root coordinates. */
Status XGetGeometry(Display* display, Drawable drawable, Window* root, int* x, int* y, unsigned int* width,
                    unsigned int* height, unsigned int* border_width, unsigned int* depth);
/* Maps a point through the root: with windows at (100,50) and (30,20) and no borders, (5,5) in the
   first is (105,55) on the root and (75,35) in the second. */
Bool XTranslateCoordinates(Display* display, Window src_window, Window dest_window, int src_x, int src_y,
                           int* dest_x_return, int* dest_y_return, Window* child_return);

/* ==== Window information functions: atoms ==== */

Atom XInternAtom(Display* display, const char* name, Bool only_if_exists);
/* The string is the caller's to release with XFree. */
char* XGetAtomName(Display* display, Atom atom);

/* ==== Window information functions: properties ==== */

int XChangeProperty(Display* display, Window window, Atom property, Atom type, int format, int mode,
                    const unsigned char* data, int nelements);
/* Offset and length count 4-byte units whatever the format. On 100 bytes of format 8, offset 5 and
   length 10 return bytes 20 to 59: 40 items, with 40 bytes after. Success is 0, and the type and
   format returned must still be checked, as a missing property is no error. The data is released
   with XFree. */
int XGetWindowProperty(Display* display, Window window, Atom property, int32_t long_offset, int32_t long_length,
                       Bool delete_property, Atom req_type, Atom* actual_type_return, int* actual_format_return,
                       uint32_t* nitems_return, uint32_t* bytes_after_return, unsigned char** prop_return);
int XDeleteProperty(Display* display, Window window, Atom property);

/* ==== Pixmap and cursor functions ==== */

Pixmap XCreatePixmap(Display* display, Drawable drawable, unsigned int width, unsigned int height,
                     unsigned int depth);
int XFreePixmap(Display* display, Pixmap pixmap);
Cursor XCreateFontCursor(Display* display, unsigned int shape);
/* The source bitmap picks foreground or background and the mask picks which pixels show at all.
   The last two arguments are the hot spot, which has to lie inside the source. */
Cursor XCreatePixmapCursor(Display* display, Pixmap source, Pixmap mask, XColor* foreground_color,
                           XColor* background_color, unsigned int x, unsigned int y);
Cursor XCreateGlyphCursor(Display* display, Font source_font, Font mask_font, unsigned int source_char,
                          unsigned int mask_char, XColor const* foreground_color, XColor const* background_color);
int XRecolorCursor(Display* display, Cursor cursor, XColor* foreground_color, XColor* background_color);
int XFreeCursor(Display* display, Cursor cursor);
/* Returns a size near the one asked for, which a program should then use for its bitmaps. */
Status XQueryBestCursor(Display* display, Drawable drawable, unsigned int width, unsigned int height,
                        unsigned int* width_return, unsigned int* height_return);

/* ==== Color management functions ==== */

Status XAllocColor(Display* display, Colormap colormap, XColor* color);
/* Goes from pixel to channels: set pixel before the call. XAllocColor goes the other way and also
   overwrites the channels with those obtained. */
Status XQueryColor(Display* display, Colormap colormap, XColor* color);
Status XAllocNamedColor(Display* display, Colormap colormap, const char* name, XColor* screen_def,
                        XColor* exact_def);
Status XParseColor(Display* display, Colormap colormap, const char* color_string, XColor* exact_def_return);
/* Returns the exact colour first and the screen colour second. XAllocNamedColor has them the other
   way round, and as both are XColor pointers, a swap compiles. */
Status XLookupColor(Display* display, Colormap colormap, const char* color_name, XColor* exact_def_return,
                    XColor* screen_def_return);
int XQueryColors(Display* display, Colormap colormap, XColor* defs_in_out, int ncolors);
Colormap XCreateColormap(Display* display, Window w, Visual* visual, int alloc);
Colormap XCopyColormapAndFree(Display* display, Colormap colormap);
int XFreeColormap(Display* display, Colormap colormap);
int XInstallColormap(Display* display, Colormap colormap);
int XUninstallColormap(Display* display, Colormap colormap);
Colormap* XListInstalledColormaps(Display* display, Window w, int* num_return);
/* The planes argument extends the list: every pixel is also freed in combination with the given
   plane bits, and 0 means the pixels alone. */
int XFreeColors(Display* display, Colormap colormap, uint32_t* pixels, int npixels, uint32_t planes);
Status XAllocColorCells(Display* display, Colormap colormap, Bool contig, uint32_t* plane_masks_return,
                        unsigned int nplanes, uint32_t* pixels_return, unsigned int npixels);
/* The three counts are numbers of bits, not of colours: 8, 8 and 8 describe 24 planes, whose
   positions come back in the three masks. */
Status XAllocColorPlanes(Display* display, Colormap colormap, Bool contig, uint32_t* pixels_return, int ncolors,
                         int nreds, int ngreens, int nblues, uint32_t* rmask_return, uint32_t* gmask_return,
                         uint32_t* bmask_return);
int XStoreColor(Display* display, Colormap colormap, XColor* color);
int XStoreColors(Display* display, Colormap colormap, XColor* colors, int ncolors);
/* The flags choose the channels to store, as XColor.flags does. */
int XStoreNamedColor(Display* display, Colormap colormap, const char* color, uint32_t pixel, int flags);

/* ==== Graphics context functions ==== */

GC XCreateGC(Display* display, Drawable drawable, uint32_t valuemask, XGCValues* values);
/* Fields without a mask bit keep their current setting, so a partial change needs no earlier read. */
int XChangeGC(Display* display, GC gc, uint32_t valuemask, XGCValues* values);
int XFreeGC(Display* display, GC gc);
int XSetForeground(Display* display, GC gc, uint32_t foreground);
int XSetBackground(Display* display, GC gc, uint32_t background);
int XSetFunction(Display* display, GC gc, int function);
/* Sets four values together, so a caller that means to change one must supply the other three
   again. Width 0 asks for the thin line, which is still one pixel wide. */
int XSetLineAttributes(Display* display, GC gc, unsigned int line_width, int line_style, int cap_style,
                       int join_style);
int XSetFont(Display* display, GC gc, Font font);
int XSetClipOrigin(Display* display, GC gc, int clip_x_origin, int clip_y_origin);
int XSetClipMask(Display* display, GC gc, Pixmap pixmap);
/* Replaces any clip mask. An n of 0 gives an empty region and suppresses drawing; to lift the
   clipping, call XSetClipMask with None. */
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
/* The list alternates on and off lengths, none of them zero, and dash_offset says how far into the
   pattern a line begins. With {6, 2} and offset 6 it starts in the gap. */
int XSetDashes(Display* display, GC gc, int dash_offset, const char* dash_list, int n);
Status XGetGCValues(Display* display, GC gc, uint32_t valuemask, XGCValues* values_return);
/* The order is source, mask, destination. Both ends have the same type, so a swap compiles and
   overwrites the wrong one. */
int XCopyGC(Display* display, GC source, uint32_t valuemask, GC destination);
/* The result has 32 bits while the argument is a pointer, so a cast between the two would lose
   half of a 64-bit address. */
GContext XGContextFromGC(GC gc);

/* ==== Graphics functions: clearing areas ==== */

int XClearArea(Display* display, Window window, int x, int y, unsigned int width, unsigned int height,
               Bool exposures);
/* Clears the whole window and, having no exposures argument, asks for no expose events; XClearArea
   can. */
int XClearWindow(Display* display, Window window);

/* ==== Graphics functions: copying areas ==== */

int XCopyArea(Display* display, Drawable source, Drawable destination, GC gc, int src_x, int src_y,
              unsigned int width, unsigned int height, int dest_x, int dest_y);
/* Exactly one bit of plane is set. Where the source has that bit the foreground is drawn,
   elsewhere the background, so a depth 1 bitmap uses plane 1. */
int XCopyPlane(Display* display, Drawable source, Drawable destination, GC gc, int src_x, int src_y,
               unsigned int width, unsigned int height, int dest_x, int dest_y, uint32_t plane);

/* ==== Graphics functions: points, lines, rectangles, arcs ==== */

int XDrawPoint(Display* display, Drawable drawable, GC gc, int x, int y);
int XDrawPoints(Display* display, Drawable drawable, GC gc, XPoint* points, int npoints, int mode);
int XDrawLine(Display* display, Drawable drawable, GC gc, int x1, int y1, int x2, int y2);
/* Joins consecutive points, so n points give n - 1 lines; repeat the first point at the end to
   close the figure. */
int XDrawLines(Display* display, Drawable drawable, GC gc, XPoint* points, int npoints, int mode);
/* Draws separate lines: a segment does not join the next, even where their ends meet. */
int XDrawSegments(Display* display, Drawable drawable, GC gc, XSegment* segments, int nsegments);
/* The outline spans width + 1 by height + 1 pixels: width 10 at 0 touches columns 0 to 10.
   XFillRectangle with the same numbers covers columns 0 to 9, so to frame a filled area exactly,
   pass sizes one smaller. */
int XDrawRectangle(Display* display, Drawable drawable, GC gc, int x, int y, unsigned int width,
                   unsigned int height);
int XDrawRectangles(Display* display, Drawable drawable, GC gc, XRectangle* rectangles, int nrectangles);
/* The box and angles follow XArc: angles in 64ths of a degree, counterclockwise from three
   o'clock, with angle2 as the extent. 0 and 5760 draw the upper right quarter. */
int XDrawArc(Display* display, Drawable drawable, GC gc, int x, int y, unsigned int width, unsigned int height,
             int angle1, int angle2);
int XDrawArcs(Display* display, Drawable drawable, GC gc, XArc* arcs, int narcs);

/* ==== Graphics functions: filling areas ==== */

int XFillRectangle(Display* display, Drawable drawable, GC gc, int x, int y, unsigned int width,
                   unsigned int height);
int XFillRectangles(Display* display, Drawable drawable, GC gc, XRectangle* rectangles, int nrectangles);
/* The figure is closed by itself. The shape is a promise about the points, and Complex is right
   for any of them; mode is the coordinate mode, not the fill rule, which comes from the context. */
int XFillPolygon(Display* display, Drawable drawable, GC gc, XPoint* points, int npoints, int shape, int mode);
int XFillArc(Display* display, Drawable drawable, GC gc, int x, int y, unsigned int width, unsigned int height,
             int angle1, int angle2);
int XFillArcs(Display* display, Drawable drawable, GC gc, XArc* arcs, int narcs);

/* ==== Graphics functions: fonts ==== */

XFontStruct* XLoadQueryFont(Display* display, const char* name);
/* A copy of a loaded font's record whose per_char holds the metrics of every
   character, or null when the id names no loaded font; released with
   XFreeFontInfo. */
XFontStruct* XQueryFont(Display* display, XID font_id);
int XFreeFont(Display* display, XFontStruct* font);
/* Takes the names and the records together, in line with what XListFontsWithInfo returns. With
   null names it releases records alone, as after XQueryFont. */
int XFreeFontInfo(char** names, XFontStruct* info, int actual_count);
Font XLoadFont(Display* display, const char* name);
int XUnloadFont(Display* display, Font font);
/* The names listed are those the loader reads as they are written; any name
   loads. */
char** XListFonts(Display* display, const char* pattern, int maxnames, int* actual_count_return);
/* The names and the records in info_return are parallel arrays of count_return entries. */
char** XListFontsWithInfo(Display* display, const char* pattern, int maxnames, int* count_return,
                          XFontStruct** info_return);
int XFreeFontNames(char** list);
/* Returns False when the font lacks the property, so test the result before using the value. */
Bool XGetFontProperty(XFontStruct* font_struct, Atom atom, uint32_t* value_return);

/* ==== Graphics functions: character metrics ==== */

/* Eight-bit text is UTF-8; two-byte characters are UTF-16 units. */
int XTextWidth(XFontStruct* font, const char* string, int count);
/* Counts XChar2b units, so a character beyond U+FFFF, stored as a surrogate pair, counts as two. */
int XTextWidth16(XFontStruct* font_struct, const XChar2b* string, int count);
int XTextExtents(XFontStruct* font_struct, const char* string, int nchars, int* direction_return,
                 int* font_ascent_return, int* font_descent_return, XCharStruct* overall_return);
int XTextExtents16(XFontStruct* font_struct, const XChar2b* string, int nchars, int* direction_return,
                   int* font_ascent_return, int* font_descent_return, XCharStruct* overall_return);
/* Works from a font identifier where XTextExtents needs the loaded record. Width in the overall
   result is the sum of the advances, not the extent of the ink. */
int XQueryTextExtents(Display* display, XID font_ID, const char* string, int nchars, int* direction_return,
                      int* font_ascent_return, int* font_descent_return, XCharStruct* overall_return);
int XQueryTextExtents16(Display* display, XID font_ID, const XChar2b* string, int nchars, int* direction_return,
                        int* font_ascent_return, int* font_descent_return, XCharStruct* overall_return);

/* ==== Graphics functions: drawing text ==== */

/* The image forms draw the glyphs only, as the plain forms do: no background
   box is filled. */
int XDrawString(Display* display, Drawable drawable, GC gc, int x, int y, const char* string, int length);
int XDrawImageString(Display* display, Drawable drawable, GC gc, int x, int y, const char* string, int length);
/* The position is that of the baseline, so text at y = 0 lies mostly above the drawable's top
   edge; add the font's ascent to place it by its top. */
int XDrawString16(Display* display, Drawable drawable, GC gc, int x, int y, const XChar2b* string, int length);
int XDrawImageString16(Display* display, Drawable drawable, GC gc, int x, int y, const XChar2b* string,
                       int length);
int XDrawText(Display* display, Drawable drawable, GC gc, int x, int y, XTextItem* items, int nitems);
int XDrawText16(Display* display, Drawable drawable, GC gc, int x, int y, XTextItem16* items, int nitems);

/* ==== Graphics functions: images ==== */

/* XGetPixel, XPutPixel and XDestroyImage are functions that call through the
   image's f table when a program filled it with functions of its own. */
Status XInitImage(XImage* image);
/* Does not copy data; the image points at the caller's buffer, which must cover height rows. A
   bytes_per_line of 0 has the step worked out from width, depth and pad. */
XImage* XCreateImage(Display* display, Visual* visual, unsigned int depth, int format, int offset, char* data,
                     unsigned int width, unsigned int height, int bitmap_pad, int bytes_per_line);
/* Releases the pixel data together with the record. Set data to null first when the buffer is
   static, on the stack or owned by something else. */
int XDestroyImage(XImage* image);
uint32_t XGetPixel(XImage* image, int x, int y);
int XPutPixel(XImage* image, int x, int y, uint32_t pixel);
/* The source position is inside the image and the size is taken from there, so one image can be
   sent in parts. */
int XPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int src_x, int src_y, int dest_x,
              int dest_y, unsigned int width, unsigned int height);
/* Returns a new image, to be released with XDestroyImage, or null on failure. */
XImage* XGetImage(Display* display, Drawable drawable, int x, int y, unsigned int width, unsigned int height,
                  uint32_t plane_mask, int format);

/* ==== Window and session manager functions ==== */

int XReparentWindow(Display* display, Window window, Window parent, int x, int y);
/* ==== Event handling functions: selecting events ==== */

int XSelectInput(Display* display, Window window, int32_t event_mask);

/* ==== Event handling functions: flushing, the event queue ==== */

int XFlush(Display* display);
/* With discard true the waiting events are thrown away, those not yet looked at included; pass
   False to keep them. */
int XSync(Display* display, Bool discard);
/* The mode says how far to go for events: QueuedAlready looks at the queue alone,
   QueuedAfterReading also reads, and QueuedAfterFlush flushes too, as XPending does. */
int XEventsQueued(Display* display, int mode);
int XPending(Display* display);

/* ==== Event handling functions: selecting and peeking events ==== */

int XNextEvent(Display* display, XEvent* event);
/* Leaves the event in the queue, so the next XNextEvent returns it again; like that call, it waits
   when there is none. */
int XPeekEvent(Display* display, XEvent* event);
int XIfEvent(Display* display, XEvent* event, Bool (*predicate)(Display*, XEvent*, XPointer), XPointer arg);
/* Returns False at once when nothing matches, where XIfEvent waits. The predicate runs on queued
   events and should not call back into the event functions. */
Bool XCheckIfEvent(Display* display, XEvent* event, Bool (*predicate)(Display*, XEvent*, XPointer), XPointer arg);
int XPeekIfEvent(Display* display, XEvent* event, Bool (*predicate)(Display*, XEvent*, XPointer), XPointer arg);
int XWindowEvent(Display* display, Window window, int32_t event_mask, XEvent* event);
Bool XCheckWindowEvent(Display* display, Window window, int32_t event_mask, XEvent* event);
int XMaskEvent(Display* display, int32_t event_mask, XEvent* event);
/* Masks cannot select every type: ClientMessage and the selection events have no mask bit, so look
   for those with XCheckTypedEvent. */
Bool XCheckMaskEvent(Display* display, int32_t event_mask, XEvent* event);
/* Takes a type such as KeyPress (2), not a mask; a mask passed here compiles, since both are
   integers. */
Bool XCheckTypedEvent(Display* display, int event_type, XEvent* event);
Bool XCheckTypedWindowEvent(Display* display, Window window, int event_type, XEvent* event);
/* Puts the event at the head of the queue, so of two put back in turn, the second comes out first. */
int XPutBackEvent(Display* display, XEvent* event);
/* With propagate ignored: our windows get what they or the input rules
   select. */
Status XSendEvent(Display* display, Window window, Bool propagate, int32_t event_mask, XEvent* event);

/* ==== Event handling functions: errors ==== */

/* The error handler hears of what a server would report as an error (a bad
   window, a value out of range) from the input calls; the call also returns
   its failure result. The default handler does nothing. */
XErrorHandler XSetErrorHandler(XErrorHandler handler);
XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler);
/* Writes at most length bytes of text into the caller's buffer. */
int XGetErrorText(Display* display, int code, char* buffer_return, int length);
/* Returns a function pointer: the routine that was in place before the call. */
int (*XSynchronize(Display* display, Bool onoff))(Display*);

/* ==== Input device functions: grabs, focus, keyboard and pointer ==== */

int XGrabPointer(Display* display, Window grab_window, Bool owner_events, unsigned int event_mask,
                 int pointer_mode, int keyboard_mode, Window confine_to, Cursor cursor, Time time);
int XUngrabPointer(Display* display, Time time);
/* Returns a grab status where 0, GrabSuccess, is the good result. A caller that ignores it may act
   as though it held a keyboard that another client has. */
int XGrabKeyboard(Display* display, Window grab_window, Bool owner_events, int pointer_mode, int keyboard_mode,
                  Time time);
int XUngrabKeyboard(Display* display, Time time);
int XAllowEvents(Display* display, int event_mode, Time time);
/* With a destination of None the pointer moves by an offset from where it is; with a window the
   position is relative to that window's origin. */
int XWarpPointer(Display* display, Window src_w, Window dest_w, int src_x, int src_y, unsigned int src_width,
                 unsigned int src_height, int dest_x, int dest_y);
int XSetInputFocus(Display* display, Window focus, int revert_to, Time time);
int XGetInputFocus(Display* display, Window* focus_return, int* revert_to_return);
/* Gives the position relative to both the root and the window, plus a state mask with the same
   bits as an event's state. */
Bool XQueryPointer(Display* display, Window window, Window* root_return, Window* child_return, int* root_x_return,
                   int* root_y_return, int* win_x_return, int* win_y_return, unsigned int* mask_return);
/* Relative to the base volume, from -100 to 100; 0 is the base volume itself. */
int XBell(Display* display, int percent);

/* ==== Input device functions: keyboard encoding ==== */

/* Keycodes are the virtual-key codes of the key table (8 to 255). */
int XDisplayKeycodes(Display* display, int* min_keycodes, int* max_keycodes);
/* Returns 0 when no key gives the symbol; since keycodes start at 8, this cannot be mistaken for a
   key. */
KeyCode XKeysymToKeycode(Display* display, KeySym keysym);
KeySym XKeycodeToKeysym(Display* display, KeyCode keycode, int index);
/* Returns rows of keysyms_per_keycode symbols, starting at first_keycode. With 8 first and 2 per
   key, symbol 1 of key 10 is entry (10 - 8) * 2 + 1 = 5. The last key asked for must not pass 255;
   release the table with XFree. */
KeySym* XGetKeyboardMapping(Display* display, KeyCode first_keycode, int keycode_count, int* keysyms_per_keycode);
int XRefreshKeyboardMapping(XMappingEvent* event_map);

/* The index picks the column itself; the event's modifier state is not applied for the caller. */
KeySym XLookupKeysym(XKeyEvent* event, int index);
KeySym XStringToKeysym(const char* string);
/* The string belongs to the library, so do not free or change it; an undefined symbol gives null. */
char* XKeysymToString(KeySym keysym);

/* ==== Locales and internationalized text ==== */

XFontSet XCreateFontSet(Display* display, const char* base_font_name_list, char*** missing_charset_list_return,
                        int* missing_charset_count_return, char** def_string_return);
void XFreeFontSet(Display* display, XFontSet font_set);
/* Returns the number of entries in the two parallel lists. They belong to the font set and end
   with it, so free neither. */
int XFontsOfFontSet(XFontSet font_set, XFontStruct*** font_struct_list_return, char*** font_name_list_return);
char* XBaseFontNameListOfFontSet(XFontSet font_set);
XFontSetExtents* XExtentsOfFontSet(XFontSet font_set);
void Xutf8DrawString(Display* display, Drawable drawable, XFontSet font_set, GC gc, int x, int y,
                     const char* string, int num_bytes);
void Xutf8DrawImageString(Display* display, Drawable drawable, XFontSet font_set, GC gc, int x, int y,
                          const char* string, int num_bytes);
/* The pen advance for the text, used to place what follows. It can differ from the ink width,
   which XmbTextExtents and its siblings report. */
int Xutf8TextEscapement(XFontSet font_set, const char* string, int num_bytes);
/* The rectangles are relative to the origin on the baseline, so their y is usually negative: with
   12 above and 4 below, y is -12 and height 16. */
int Xutf8TextExtents(XFontSet font_set, const char* string, int num_bytes, XRectangle* overall_ink_return,
                     XRectangle* overall_logical_return);
/* The Xmb calls take text in the locale's encoding and the Xutf8 calls take UTF-8; both count
   bytes, not characters. */
void XmbDrawString(Display* display, Drawable drawable, XFontSet font_set, GC gc, int x, int y, const char* string,
                   int num_bytes);
void XmbDrawImageString(Display* display, Drawable drawable, XFontSet font_set, GC gc, int x, int y,
                        const char* string, int num_bytes);
int XmbTextEscapement(XFontSet font_set, const char* string, int num_bytes);
int XmbTextExtents(XFontSet font_set, const char* string, int num_bytes, XRectangle* overall_ink_return,
                   XRectangle* overall_logical_return);
/* Counts wchar_t units. These have 16 bits on Windows, where a character beyond U+FFFF takes two. */
void XwcDrawString(Display* display, Drawable drawable, XFontSet font_set, GC gc, int x, int y,
                   const wchar_t* string, int num_wchars);
void XwcDrawImageString(Display* display, Drawable drawable, XFontSet font_set, GC gc, int x, int y,
                        const wchar_t* string, int num_wchars);
int XwcTextEscapement(XFontSet font_set, const wchar_t* string, int num_wchars);
int XwcTextExtents(XFontSet font_set, const wchar_t* string, int num_wchars, XRectangle* overall_ink_return,
                   XRectangle* overall_logical_return);
Bool XSupportsLocale(void);
char* XSetLocaleModifiers(const char* modifier_list);

/* ==== Inter-client communication functions ==== */

Status XIconifyWindow(Display* display, Window window, int screen);
Status XWithdrawWindow(Display* display, Window window, int screen);
int XStoreName(Display* display, Window window, const char* name);
/* The name is released with XFree; 0 means that none was set. */
Status XFetchName(Display* display, Window window, char** window_name_return);
int XSetIconName(Display* display, Window window, const char* icon_name);
Status XGetIconName(Display* display, Window window, char** icon_name_return);
int XSetTransientForHint(Display* display, Window window, Window prop_window);
Status XGetTransientForHint(Display* display, Window window, Window* prop_window_return);
int XSetCommand(Display* display, Window window, char** argv, int argc);
/* Replaces the whole list with count atoms. A program that lists WM_DELETE_WINDOW then gets a
   ClientMessage with that atom in data.l[0] when the user closes the window, and has to close it
   itself. */
Status XSetWMProtocols(Display* display, Window window, Atom* protocols, int count);

/* ==== Resource manager functions ==== */

char* XGetDefault(Display* display, const char* program, const char* option);
char* XResourceManagerString(Display* display);

/* ==== Application utility functions: geometry strings ==== */

int XParseGeometry(const char* parsestring, int* x_return, int* y_return, unsigned int* width_return,
                   unsigned int* height_return);

/* ==== Application utility functions: bitmaps ==== */

Pixmap XCreateBitmapFromData(Display* display, Drawable drawable, const char* data, unsigned int width,
                             unsigned int height);
/* Returns a bitmap status rather than a Status, with 0 for success. A file without a hot spot
   reports -1 for both coordinates. */
int XReadBitmapFile(Display* display, Drawable drawable, const char* filename, unsigned int* width_return,
                    unsigned int* height_return, Pixmap* bitmap_return, int* x_hot_return, int* y_hot_return);
int XReadBitmapFileData(const char* filename, unsigned int* width_return, unsigned int* height_return,
                        unsigned char** data_return, int* x_hot_return, int* y_hot_return);
/* Pass -1 for x_hot to leave the hot spot out of the file. */
int XWriteBitmapFile(Display* display, const char* filename, Pixmap bitmap, unsigned int width,
                     unsigned int height, int x_hot, int y_hot);
/* Expands 1-bit data to the given depth, set bits becoming foreground and clear ones background.
   Rows start on a byte boundary, so a width of 10 takes 2 bytes a row. */
Pixmap XCreatePixmapFromBitmapData(Display* display, Drawable drawable, char* data, unsigned int width,
                                   unsigned int height, uint32_t foreground, uint32_t background,
                                   unsigned int depth);

/* ==== Extensions ==== */

Bool XQueryExtension(Display* display, const char* name, int* major_opcode, int* first_event,
                     int* first_error);

#ifdef __cplusplus
}
#endif

#endif
