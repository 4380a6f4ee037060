// A navigation button: a checkable push button that paints its own
// background (a brush per state: normal, hovered, checked), its text, and,
// while checked, a line along one side and a small triangle on another.
// The main window's page buttons and the settings dialog's use it.
#pragma once
#include <QBrush>
#include <QColor>
#include <QPushButton>

// Style fields set through the setters and read through the getters; painting combines them with
// the checked state and m_hover.
class NavButton : public QPushButton {
  Q_OBJECT
 public:
  // The values equal Qt's AlignLeft, AlignRight, AlignTop, AlignBottom and AlignHCenter flags,
  // because drawText passes them on, cast to int.
  enum TextAlign {
    TextAlign_Left = 0x0001,
    TextAlign_Right = 0x0002,
    TextAlign_Top = 0x0020,
    TextAlign_Bottom = 0x0040,
    TextAlign_Center = 0x0004,
  };
  // The edge whose midpoint the checked triangle's tip touches, with the base lying inside the
  // button.
  enum TrianglePosition { TrianglePosition_Left = 0, TrianglePosition_Right, TrianglePosition_Top, TrianglePosition_Bottom };
  // The edge the checked line runs along, inset by half the line width.
  enum LinePosition { LinePosition_Left = 0, LinePosition_Right, LinePosition_Top, LinePosition_Bottom };

  explicit NavButton(QWidget* parent = nullptr);
  ~NavButton() override;

  void setPaddingLeft(int padding);
  void setTextAlign(TextAlign align);
  void setShowTriangle(bool show);
  void setTriangleLen(int len);
  void setTrianglePosition(TrianglePosition position);
  void setTriangleColor(const QColor& color);
  void setShowLine(bool show);
  void setLineSpace(int space);
  void setLineWidth(int width);
  void setLinePosition(LinePosition position);
  void setLineColor(const QColor& color);
  void setNormalTextColor(const QColor& color);
  void setHoverTextColor(const QColor& color);
  void setCheckTextColor(const QColor& color);
  void setNormalBgBrush(const QBrush& brush);
  void setHoverBgBrush(const QBrush& brush);
  void setCheckBgBrush(const QBrush& brush);

  int paddingLeft() const { return m_paddingLeft; }
  TextAlign textAlign() const { return m_textAlign; }
  bool showTriangle() const { return m_showTriangle; }
  TrianglePosition trianglePosition() const { return m_trianglePosition; }
  int lineSpace() const { return m_lineSpace; }
  LinePosition linePosition() const { return m_linePosition; }
  QColor normalTextColor() const { return m_normalTextColor; }
  QColor hoverTextColor() const { return m_hoverTextColor; }
  QColor checkTextColor() const { return m_checkTextColor; }
  QBrush normalBgBrush() const { return m_normalBgBrush; }
  QBrush hoverBgBrush() const { return m_hoverBgBrush; }
  QBrush checkBgBrush() const { return m_checkBgBrush; }

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void drawBackground(QPainter* painter);
  void drawText(QPainter* painter);
  void drawLine(QPainter* painter);
  void drawTriangle(QPainter* painter);

  // Left inset of the text box in pixels; the text box keeps the full height.
  int m_paddingLeft = 20;
  TextAlign m_textAlign = TextAlign_Left;
  bool m_showTriangle = false;
  // Triangle depth and half base in pixels.
  int m_triangleLen = 5;
  TrianglePosition m_trianglePosition = TrianglePosition_Right;
  QColor m_triangleColor = QColor(255, 255, 255);
  // The line is on and the triangle off by default, so a checked button shows only a left bar
  // unless set otherwise.
  bool m_showLine = true;
  // Pixels left clear at each end of the line.
  int m_lineSpace = 0;
  // Pen width of the line; the line is also inset by half of this.
  int m_lineWidth = 5;
  LinePosition m_linePosition = LinePosition_Left;
  QColor m_lineColor = QColor(0, 187, 158);
  QColor m_normalTextColor = QColor(100, 100, 100);
  QColor m_hoverTextColor = QColor(255, 255, 255);
  QColor m_checkTextColor = QColor(255, 255, 255);
  QBrush m_normalBgBrush = QBrush(QColor(230, 230, 230));
  QBrush m_hoverBgBrush = QBrush(QColor(130, 130, 130));
  QBrush m_checkBgBrush = QBrush(QColor(80, 80, 80));
  // True between enterEvent and leaveEvent; it picks the hover colours only while the button is
  // not checked.
  bool m_hover = false;
};
