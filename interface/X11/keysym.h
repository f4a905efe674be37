/* Key symbols: chooses the sets of keysymdef.h that programs get, the
   miscellany (with the keypad, function keys and modifiers), the ISO
   keyboard extension keys and Latin-1. */
#ifndef MARLISK_X11_KEYSYM_H
#define MARLISK_X11_KEYSYM_H

#define XK_MISCELLANY
#define XK_XKB_KEYS
#define XK_LATIN1

#include "keysymdef.h"

#endif
