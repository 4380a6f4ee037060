// A mouse click made by the X server itself (its test extension), kept
// apart from Qt's headers: Xlib's macros clash with Qt's names.
#pragma once

// A left click at screen position (x, y) of the display that DISPLAY
// names; returns once the server has taken it. False when the display or
// its test extension cannot be used.
bool XServerClick(int x, int y);
