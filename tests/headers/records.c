/* The record layouts programs rely on, checked when this file compiles: every
   Xlib long 32 bits wide, the members a C program names (class, new), and
   the order of the members programs fill in by position. */
#include <stddef.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <X11/keysym.h>

#define CHECK(name, condition) typedef char name[(condition) ? 1 : -1]

CHECK(xid_is_32_bits, sizeof(XID) == 4 && sizeof(Window) == 4 && sizeof(Pixmap) == 4);
CHECK(atom_time_keysym_are_32_bits, sizeof(Atom) == 4 && sizeof(Time) == 4 && sizeof(KeySym) == 4);
CHECK(pixels_are_32_bits, sizeof(((XColor*)0)->pixel) == 4 && sizeof(((XGCValues*)0)->foreground) == 4);
CHECK(image_masks_are_32_bits, sizeof(((XImage*)0)->red_mask) == 4);
CHECK(event_serial_is_32_bits, sizeof(((XAnyEvent*)0)->serial) == 4);
CHECK(client_data_words_are_32_bits, sizeof(((XClientMessageEvent*)0)->data.l) == 20);
CHECK(hint_flags_are_32_bits, sizeof(((XSizeHints*)0)->flags) == 4 && sizeof(((XWMHints*)0)->flags) == 4);
CHECK(text_property_count_is_32_bits, sizeof(((XTextProperty*)0)->nitems) == 4);
CHECK(event_union_is_its_padding, sizeof(XEvent) == 24 * 4);

CHECK(visual_has_class, offsetof(Visual, class) == sizeof(VisualID));
CHECK(window_attributes_have_class, offsetof(XWindowAttributes, class) > offsetof(XWindowAttributes, root));
CHECK(colormap_event_has_new, offsetof(XColormapEvent, new) > offsetof(XColormapEvent, colormap));
CHECK(visual_info_has_class, offsetof(XVisualInfo, class) > offsetof(XVisualInfo, depth));

CHECK(image_starts_with_its_size, offsetof(XImage, width) == 0 && offsetof(XImage, height) == sizeof(int));
CHECK(image_table_follows_obdata, offsetof(XImage, f) > offsetof(XImage, obdata));
CHECK(colour_pixel_first, offsetof(XColor, pixel) == 0 && offsetof(XColor, red) == 4);
CHECK(size_hints_order, offsetof(XSizeHints, x) == 4 && offsetof(XSizeHints, win_gravity) > offsetof(XSizeHints, base_height));
CHECK(window_changes_order, offsetof(XWindowChanges, sibling) == 5 * sizeof(int));
CHECK(segment_order, offsetof(XSegment, y2) == 3 * sizeof(short));
CHECK(char2b_order, offsetof(XChar2b, byte2) == 1);
CHECK(screen_order, offsetof(Screen, display) > offsetof(Screen, ext_data) &&
                    offsetof(Screen, root_input_mask) > offsetof(Screen, save_unders));
CHECK(predefined_atoms, XA_PRIMARY == 1 && XA_STRING == 31 && XA_WM_NAME == 39 && XA_WM_TRANSIENT_FOR == 68);
CHECK(keysyms_reach_programs, XK_Escape == 0xff1b && XK_q == 0x71 && XK_F35 == 0xffe0 && XK_ydiaeresis == 0xff);
