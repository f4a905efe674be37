/* Two threads, each with a window of its own that it draws on Expose and
   closes on its close box. They share one display, so each reads only its
   own window's events. */
#include <pthread.h>
#include <stdio.h>

#include <X11/Xlib.h>

#include "requests.h"

/* One painter belongs to each thread. Both live on main's stack, which holds because main joins a
   thread before it leaves the scope. The title, x and colour are set before the threads start, and
   the other three fields are written under the lock. */
struct painter {
  const char* title;
  int x;
  unsigned long colour;
  Window window;
  int drawn;
  int closed;
};

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
static Display* display;
static Atom wm_delete;

/* XIfEvent calls this with the display locked, so it must not call Xlib itself. Events it turns
   down stay queued for the other thread. */
static Bool for_window(Display* d, XEvent* event, XPointer arg) {
  (void)d;
  return event->xany.window == *(Window*)arg;
}

static void* paint(void* arg) {
  struct painter* self = arg;
  int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), self->x, 80, 160, 100, 1,
                                      BlackPixel(display, screen), WhitePixel(display, screen));
  GC gc = XCreateGC(display, window, 0, NULL);
  XEvent event;

  XStoreName(display, window, self->title);
  XSelectInput(display, window, ExposureMask);
  XSetWMProtocols(display, window, &wm_delete, 1);
  XSetForeground(display, gc, self->colour);
  pthread_mutex_lock(&lock);
  /* Stored before the window is mapped, so it is set by the time an Expose can raise drawn and
     main goes on to use it. */
  self->window = window;
  pthread_mutex_unlock(&lock);
  XMapWindow(display, window);
  for (;;) {
    XIfEvent(display, &event, for_window, (XPointer)&window);
    if (event.type == Expose) {
      XFillRectangle(display, window, gc, 0, 0, 160, 100);
      pthread_mutex_lock(&lock);
      self->drawn = 1;
      pthread_cond_broadcast(&changed);
      pthread_mutex_unlock(&lock);
    } else if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == wm_delete) {
      break;
    }
  }
  XFreeGC(display, gc);
  XDestroyWindow(display, window);
  pthread_mutex_lock(&lock);
  self->closed = 1;
  pthread_mutex_unlock(&lock);
  return NULL;
}

int main(void) {
  struct painter painters[2] = {{"Thread one", 40, 0xCC0000, 0, 0, 0}, {"Thread two", 260, 0x0000CC, 0, 0, 0}};
  pthread_t threads[2];
  int i;

  /* Must come before any other Xlib call, since the threads use one connection at the same time. */
  if (!XInitThreads()) return 1;
  display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "cannot open display\n");
    return 1;
  }
  wm_delete = XInternAtom(display, "WM_DELETE_WINDOW", False);
  for (i = 0; i < 2; ++i) pthread_create(&threads[i], NULL, paint, &painters[i]);
  /* The wait tests both flags again after every wakeup, because one broadcast may announce only
     one of the two windows. */
  pthread_mutex_lock(&lock);
  while (!painters[0].drawn || !painters[1].drawn) pthread_cond_wait(&changed, &lock);
  pthread_mutex_unlock(&lock);
  for (i = 0; i < 2; ++i) {
    request_window(painters[i].title);
    request_expect(80, 50, painters[i].colour);
    request_close(display, painters[i].window);
    /* The join also orders memory: after it main can read closed without the lock. */
    pthread_join(threads[i], NULL);
  }
  XCloseDisplay(display);
  for (i = 0; i < 2; ++i) {
    if (!painters[i].closed) {
      fprintf(stderr, "%s did not close\n", painters[i].title);
      return 1;
    }
  }
  return 0;
}
