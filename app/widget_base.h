// The frameless dialog base: a borderless, translucent QDialog that paints
// a light-grey rounded panel and moves when dragged with the left button.
// Corner resizing and wheel zoom exist but are off; no dialog turns them on.
#pragma once
#include <QDialog>
#include <QPoint>

class WidgetBase : public QDialog {
  Q_OBJECT
 public:
  explicit WidgetBase(QWidget* parent = nullptr);
  ~WidgetBase() override;

  // The corner square (bottom right) and the smallest size a corner drag
  // or a zoom may leave.
  static constexpr int kCorner = 20;
  static constexpr int kMinWidth = 200;
  static constexpr int kMinHeight = 150;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

  // Title strip of a small card: the logo picture (./Logo.png) and the close
  // button stay; the minimise, maximise and language buttons and the title
  // text are hidden. Works on the form's children by object name.
  void ShowLogoAndCloseOnly();

  bool resizeEnabled = false;
  bool moveEnabled = true;
  bool zoomEnabled = false;
  bool pressInCorner = true;
  QPoint dragOffset;
};
