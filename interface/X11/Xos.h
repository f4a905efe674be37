/* The operating-system headers X programs expect from one include: strings,
   system types, file control, time and, on POSIX systems, unistd and
   gettimeofday. */
#ifndef MARLISK_X11_XOS_H
#define MARLISK_X11_XOS_H

#include <sys/types.h>
#include <string.h>
#include <fcntl.h>
#include <time.h>

#if !defined(_WIN32)
#include <strings.h>
#include <sys/time.h>
#include <unistd.h>
#endif

#endif
