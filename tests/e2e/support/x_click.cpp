#include "tests/e2e/support/x_click.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

bool XServerClick(int x, int y) {
  // A connection of our own: the program's belongs to Qt.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  int event = 0, error = 0, major = 0, minor = 0;
  const bool usable = XTestQueryExtension(display, &event, &error, &major, &minor);
  if (usable) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
    // The server has taken the events once it answers a round trip.
    XSync(display, False);
  }
  XCloseDisplay(display);
  return usable;
}
