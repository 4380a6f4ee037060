/*
 * Mouse handling and painting of the frameless dialog. A left press records whether it fell in the
 * bottom-right kCorner square and, if not, where the cursor sits relative to the window's origin.
 * Later moves then either resize from the corner or move the window by that offset. When zoom is
 * enabled, the wheel scales the window about the cursor. paintEvent draws the rounded panel that
 * the translucent background leaves visible.
 */
#include "app/widget_base.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

WidgetBase::WidgetBase(QWidget* parent) : QDialog(parent, Qt::WindowFlags()) {
  setAttribute(Qt::WA_TranslucentBackground);
  // Replaces the dialog's flags: a frameless top-level window.
  setWindowFlags(Qt::FramelessWindowHint);
}

WidgetBase::~WidgetBase() = default;

void WidgetBase::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->pos();
  // The comparisons are strict, so in a 400-pixel-wide window only x from 381 to 399 counts as the
  // corner.
  const bool inCorner = width() - kCorner < p.x() && p.x() < width() &&
                        height() - kCorner < p.y() && p.y() < height();
  pressInCorner = inCorner;
  if (!inCorner) dragOffset = event->globalPos() - pos();
  event->accept();
}

void WidgetBase::mouseReleaseEvent(QMouseEvent*) {}

void WidgetBase::mouseMoveEvent(QMouseEvent* event) {
  if (pressInCorner) {
    if (resizeEnabled) {
      const QPoint p = event->pos();
      // The cursor's position in widget coordinates becomes the new size, and each axis is checked
      // against its minimum on its own.
      if (p.x() > kMinWidth) setFixedWidth(p.x());
      if (p.y() > kMinHeight) setFixedHeight(p.y());
    }
  } else if (moveEnabled) {
    move(event->globalPos() - dragOffset);
  }
  event->accept();
}

void WidgetBase::wheelEvent(QWheelEvent* event) {
  if (!zoomEnabled) return;
  const QPointF at = event->position();
  const QPointF global = event->globalPosition();
  // The cursor's place as a fraction of the size, for example 100 / 400 = 0.25. A wheel turn up
  // makes the width 420 and newX = global.x - 105, so the same point of the panel stays under the
  // cursor.
  const float rx = static_cast<float>(at.x() / width());
  const float ry = static_cast<float>(at.y() / height());
  const double factor = event->angleDelta().y() > 0 ? 1.05 : 0.95;
  const int newWidth = static_cast<int>(width() * factor);
  const int newHeight = static_cast<int>(height() * factor);
  const int newX = static_cast<int>(static_cast<float>(global.x()) - rx * newWidth);
  const int newY = static_cast<int>(static_cast<float>(global.y()) - ry * newHeight);
  if (newWidth > kMinWidth || newHeight > kMinHeight) {
    setFixedSize(newWidth, newHeight);
    move(newX, newY);
  }
  event->accept();
}

void WidgetBase::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(QBrush(QColor(240, 240, 240, 255), Qt::SolidPattern));
  painter.setPen(Qt::transparent);
  QRect r = rect();
  // One pixel less on each side keeps the antialiased edge of the panel inside the widget.
  r.setWidth(r.width() - 1);
  r.setHeight(r.height() - 1);
  painter.drawRoundedRect(r, 15.0, 15.0, Qt::AbsoluteSize);
  QWidget::paintEvent(event);
  painter.end();
}

void WidgetBase::ShowLogoAndCloseOnly() {
  if (auto* logo = findChild<QWidget*>("titleIconButton")) logo->setStyleSheet("border-image:url(./Logo.png)");
  for (const char* name : {"minButton", "maxButton", "languageButton", "titleTextLabel"})
    if (auto* w = findChild<QWidget*>(name)) w->hide();
}
