/*
 * Paints a checkable push button entirely by itself. paintEvent draws four layers in order:
 * background, text, side line and triangle. Each layer is wrapped in save and restore, so one
 * layer's pen or brush does not leak into the next. Every setter stores its value and calls
 * update(), so a changed style shows at the next repaint. enterEvent and leaveEvent keep m_hover,
 * and m_hover together with isChecked() picks each layer's colour: checked wins over hover, and
 * hover wins over normal. The line and the triangle are drawn only while the button is checked.
 */
#include "ui/mainwindow/nav_button.h"

#include <QPainter>
#include <QPolygon>

// Checkable, so each click toggles isChecked(), the state that picks the checked brush and colour
// and shows the line and triangle.
NavButton::NavButton(QWidget* parent) : QPushButton(parent) { setCheckable(true); }

NavButton::~NavButton() = default;

void NavButton::setPaddingLeft(int padding) { m_paddingLeft = padding; update(); }
void NavButton::setTextAlign(TextAlign align) { m_textAlign = align; update(); }
void NavButton::setShowTriangle(bool show) { m_showTriangle = show; update(); }
void NavButton::setTriangleLen(int len) { m_triangleLen = len; update(); }
void NavButton::setTrianglePosition(TrianglePosition position) { m_trianglePosition = position; update(); }
void NavButton::setTriangleColor(const QColor& color) { m_triangleColor = color; update(); }
void NavButton::setShowLine(bool show) { m_showLine = show; update(); }
void NavButton::setLineSpace(int space) { m_lineSpace = space; update(); }
void NavButton::setLineWidth(int width) { m_lineWidth = width; update(); }
void NavButton::setLinePosition(LinePosition position) { m_linePosition = position; update(); }
void NavButton::setLineColor(const QColor& color) { m_lineColor = color; update(); }
void NavButton::setNormalTextColor(const QColor& color) { m_normalTextColor = color; update(); }
void NavButton::setHoverTextColor(const QColor& color) { m_hoverTextColor = color; update(); }
void NavButton::setCheckTextColor(const QColor& color) { m_checkTextColor = color; update(); }
void NavButton::setNormalBgBrush(const QBrush& brush) { m_normalBgBrush = brush; update(); }
void NavButton::setHoverBgBrush(const QBrush& brush) { m_hoverBgBrush = brush; update(); }
void NavButton::setCheckBgBrush(const QBrush& brush) { m_checkBgBrush = brush; update(); }

// Only the painted colours depend on hover, so the flag is set and a repaint requested before the
// base handler runs; leaveEvent clears it the same way.
void NavButton::enterEvent(QEvent* event) {
  m_hover = true;
  update();
  QPushButton::enterEvent(event);
}

void NavButton::leaveEvent(QEvent* event) {
  m_hover = false;
  update();
  QPushButton::leaveEvent(event);
}

// The call order is the stacking order: later layers paint over earlier ones, so the line and
// triangle lie on top of the background and text. The event's region is ignored and the whole
// widget is painted.
void NavButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  drawBackground(&painter);
  drawText(&painter);
  drawLine(&painter);
  drawTriangle(&painter);
}

// Fills the whole rect with no outline; a checked button under the mouse keeps m_checkBgBrush,
// because checked is tested first.
void NavButton::drawBackground(QPainter* painter) {
  painter->save();
  painter->setPen(Qt::NoPen);
  painter->setBrush(isChecked() ? m_checkBgBrush : (m_hover ? m_hoverBgBrush : m_normalBgBrush));
  painter->drawRect(rect());
  painter->restore();
}

void NavButton::drawText(QPainter* painter) {
  painter->save();
  painter->setPen(isChecked() ? m_checkTextColor : (m_hover ? m_hoverTextColor : m_normalTextColor));
  painter->setFont(font());
  // The text box starts m_paddingLeft pixels in and spans the rest of the width: with the default
  // 20 on a 100-pixel button it covers x 20 to 100.
  const QRect area(m_paddingLeft, 0, width() - m_paddingLeft, height());
  // The TextAlign value is handed to Qt as an alignment flag, and vertical centring is added on
  // every call.
  painter->drawText(area, static_cast<int>(m_textAlign) | Qt::AlignVCenter, text());
  painter->restore();
}

void NavButton::drawLine(QPainter* painter) {
  if (!m_showLine || !isChecked()) return;
  painter->save();
  QPen pen(m_lineColor, m_lineWidth);
  painter->setPen(pen);
  // A pen is centred on its path, so the line is drawn half its width in from the edge to stay
  // inside the widget: width 5 gives half 2, so a left line at x 2 covers about x 0 to 4.
  const int half = m_lineWidth / 2;
  QPoint from;
  QPoint to;
  switch (m_linePosition) {
    case LinePosition_Left:
      from = QPoint(half, m_lineSpace);
      // m_lineSpace is kept clear at both ends: a space of 4 on a 40-pixel-high button draws from
      // y 4 to y 36.
      to = QPoint(half, height() - m_lineSpace);
      break;
    case LinePosition_Right:
      from = QPoint(width() - half, m_lineSpace);
      to = QPoint(width() - half, height() - m_lineSpace);
      break;
    case LinePosition_Top:
      from = QPoint(m_lineSpace, half);
      to = QPoint(width() - m_lineSpace, half);
      break;
    case LinePosition_Bottom:
      from = QPoint(m_lineSpace, height() - half);
      to = QPoint(width() - m_lineSpace, height() - half);
      break;
  }
  painter->drawLine(from, to);
  painter->restore();
}

void NavButton::drawTriangle(QPainter* painter) {
  if (!m_showTriangle || !isChecked()) return;
  painter->save();
  painter->setPen(Qt::NoPen);
  painter->setBrush(m_triangleColor);
  const int w = width();
  const int h = height();
  const int cx = w / 2;
  const int cy = h / 2;
  // len is both the depth and the half base: with the default 5, the right triangle's tip is at
  // (w, cy) and its base is at x w-5, running from cy-5 to cy+5.
  const int len = m_triangleLen;
  QPolygon points;
  switch (m_trianglePosition) {
    case TrianglePosition_Left:
      points << QPoint(0, cy) << QPoint(len, cy - len) << QPoint(len, cy + len);
      break;
    case TrianglePosition_Right:
      points << QPoint(w, cy) << QPoint(w - len, cy - len) << QPoint(w - len, cy + len);
      break;
    case TrianglePosition_Top:
      points << QPoint(cx, 0) << QPoint(cx - len, len) << QPoint(cx + len, len);
      break;
    case TrianglePosition_Bottom:
      points << QPoint(cx, h) << QPoint(cx - len, h - len) << QPoint(cx + len, h - len);
      break;
  }
  painter->drawPolygon(points);
  painter->restore();
}
