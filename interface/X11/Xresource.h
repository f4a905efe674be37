/* The resource manager: databases of "name.class*resource: value" lines and
   lookups by full name and class. The display has no server database, so
   XResourceManagerString answers null and XGetDefault finds nothing unless a
   program gives the display a database of its own with XrmSetDatabase. */
#ifndef MARLISK_X11_XRESOURCE_H
#define MARLISK_X11_XRESOURCE_H

#include "Xlib.h"

typedef int XrmQuark;
typedef int* XrmQuarkList;
#define NULLQUARK ((XrmQuark)0)

typedef char* XrmString;
#define NULLSTRING ((XrmString)0)

typedef enum { XrmBindTightly, XrmBindLoosely } XrmBinding;
typedef XrmBinding* XrmBindingList;

typedef XrmQuark XrmName;
typedef XrmQuarkList XrmNameList;
typedef XrmQuark XrmClass;
typedef XrmQuarkList XrmClassList;
typedef XrmQuark XrmRepresentation;

typedef struct {
  unsigned int size;
  XPointer addr;
} XrmValue;
typedef XrmValue* XrmValuePtr;

typedef struct _XrmHashBucketRec* XrmDatabase;

typedef enum {
  XrmoptionNoArg,
  XrmoptionIsArg,
  XrmoptionStickyArg,
  XrmoptionSepArg,
  XrmoptionResArg,
  XrmoptionSkipArg,
  XrmoptionSkipLine,
  XrmoptionSkipNArgs
} XrmOptionKind;

typedef struct {
  char* option;
  char* specifier;
  XrmOptionKind argKind;
  XPointer value;
} XrmOptionDescRec;
typedef XrmOptionDescRec* XrmOptionDescList;

#ifdef __cplusplus
extern "C" {
#endif

/* ==== Initializing and quarks ==== */

void XrmInitialize(void);
XrmQuark XrmStringToQuark(const char* string);
XrmQuark XrmPermStringToQuark(const char* string);
XrmString XrmQuarkToString(XrmQuark quark);
XrmQuark XrmUniqueQuark(void);

/* ==== Creating, storing and destroying databases ==== */

XrmDatabase XrmGetStringDatabase(const char* data);
XrmDatabase XrmGetFileDatabase(const char* filename);
void XrmDestroyDatabase(XrmDatabase database);
XrmDatabase XrmGetDatabase(Display* display);
void XrmSetDatabase(Display* display, XrmDatabase database);
void XrmMergeDatabases(XrmDatabase source, XrmDatabase* target);

/* ==== Retrieving and storing resources ==== */

Bool XrmGetResource(XrmDatabase database, const char* str_name, const char* str_class, char** str_type_return,
                    XrmValue* value_return);
void XrmPutStringResource(XrmDatabase* database, const char* specifier, const char* value);
void XrmPutLineResource(XrmDatabase* database, const char* line);

/* ==== Parsing command lines ==== */

void XrmParseCommand(XrmDatabase* database, XrmOptionDescList table, int table_count, const char* name,
                     int* argc_in_out, char** argv_in_out);

/* ==== Screen resources ==== */

char* XScreenResourceString(Screen* screen);

#ifdef __cplusplus
}
#endif

#endif
