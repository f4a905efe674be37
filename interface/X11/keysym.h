/* Key symbols that this system produces. */
#pragma once

#define XK_VoidSymbol 0xffffff
#define XK_BackSpace 0xff08
#define XK_Tab 0xff09
#define XK_Return 0xff0d
#define XK_Escape 0xff1b
#define XK_Delete 0xffff
#define XK_KP_Add 0xffab
#define XK_plus 0x002b
#define XK_minus 0x002d
#define XK_q 0x0071
