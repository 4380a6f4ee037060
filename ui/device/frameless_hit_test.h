// Where a press on a frameless dialog lands: an edge or corner that resizes
// the window, the title bar that drags it, or the client area. The codes are
// the Windows hit-test codes, so a deriving dialog reads the same answers on
// every platform. Pure: the dialog feeds it its geometry and a title-bar
// lookup (frameless_dlg.cpp), the tests feed it tables.
#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

namespace frameless {

enum HitCode : int {
  kHtNowhere = 0,  // not decided here: the press goes on to the widget under it
  kHtCaption = 2,
  kHtLeft = 10,
  kHtRight = 11,
  kHtTop = 12,
  kHtTopLeft = 13,
  kHtTopRight = 14,
  kHtBottom = 15,
  kHtBottomLeft = 16,
  kHtBottomRight = 17,
};

// What lies under a point of the title bar (in title-bar coordinates).
enum class TitleBarSpot {
  kBar,      // the title bar itself, no child there
  kCaption,  // a child that drags the window like the bar
  kOther,    // any other child (a button, an edit): it gets the press
};

struct TitleBar {
  QRect globalRect;  // where the bar is, in logical screen coordinates
  std::function<TitleBarSpot(QPoint local)> spotAt;
};

struct HitTestInput {
  // The window and the point in screen pixels; the rectangle's right and
  // bottom edges (x + width, y + height) are exclusive.
  QRect window;
  QPoint point;
  int border = 5;
  bool resizeEnabled = true;
  QSize minimum;
  QSize maximum;
  qreal devicePixelRatio = 1.0;
  const TitleBar* titleBar = nullptr;  // none: only the bands answer
};

// The width of the resize bands: never below 1 pixel.
inline int ValidBorderWidth(int width) { return width < 1 ? 1 : width; }

// One of the HitCode values. The bands are tested in a fixed order, a later
// match replacing an earlier one, so a corner beats its edges, and in a window
// narrower (lower) than two bands the right (top) band wins.
int HitTest(const HitTestInput& in);

}  // namespace frameless
