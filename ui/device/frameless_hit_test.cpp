/*
 * Sorts a pressed screen point into a resize band, the title bar or neither. The bands come first:
 * each axis whose minimum and maximum sizes differ gets its two edge bands, and corners only when
 * both axes are free. Any band match returns at once. Otherwise the point is scaled to logical
 * coordinates and tested against the title bar, whose spotAt lookup decides between dragging and
 * leaving the press to a child.
 */
#include "ui/device/frameless_hit_test.h"

namespace frameless {

int HitTest(const HitTestInput& in) {
  const int w = ValidBorderWidth(in.border);
  const int l = in.window.x();
  const int t = in.window.y();
  const int r = in.window.x() + in.window.width();
  const int b = in.window.y() + in.window.height();
  const int x = in.point.x();
  const int y = in.point.y();
  const bool left = x >= l && x < l + w;
  const bool right = x < r && x >= r - w;
  const bool top = y >= t && y < t + w;
  const bool bottom = y < b && y >= b - w;

  int result = kHtNowhere;
  // Example: window (0,0,100,50) with border 5 and point (2,48) sets left and bottom, so the
  // result is kHtBottomLeft when both axes can resize, and kHtLeft when the height is fixed.
  if (in.resizeEnabled) {
    const bool widthFree = in.minimum.width() != in.maximum.width();
    const bool heightFree = in.minimum.height() != in.maximum.height();
    if (widthFree) {
      if (left) result = kHtLeft;
      if (right) result = kHtRight;
    }
    if (heightFree) {
      if (bottom) result = kHtBottom;
      if (top) result = kHtTop;
    }
    if (widthFree && heightFree) {
      if (left && bottom) result = kHtBottomLeft;
      if (right && bottom) result = kHtBottomRight;
      if (left && top) result = kHtTopLeft;
      if (right && top) result = kHtTopRight;
    }
  }
  if (result != kHtNowhere) return result;
  if (!in.titleBar) return kHtNowhere;

  // The title bar lives in logical coordinates; the division truncates
  // toward zero, as an integer cast does.
  const qreal ratio = in.devicePixelRatio > 0 ? in.devicePixelRatio : 1.0;
  // Example: with a ratio of 1.5, pixel (300,151) becomes logical (200,100).
  const QPoint logical(static_cast<int>(x / ratio), static_cast<int>(y / ratio));
  const QPoint local = logical - in.titleBar->globalRect.topLeft();
  if (!QRect(QPoint(0, 0), in.titleBar->globalRect.size()).contains(local)) return kHtNowhere;
  // With no lookup, every point inside the bar counts as bare bar and drags the window.
  const TitleBarSpot spot = in.titleBar->spotAt ? in.titleBar->spotAt(local) : TitleBarSpot::kBar;
  return spot == TitleBarSpot::kOther ? kHtNowhere : kHtCaption;
}

}  // namespace frameless
