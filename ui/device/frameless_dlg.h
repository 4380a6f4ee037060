// A base for dialogs that draw their own title bar but keep the behaviour of
// a framed window: resizing from the edges and corners, dragging by the title
// bar and its caption widgets, and maximising with the contents margins
// widened by the system frame. A left press anywhere in the dialog, its
// children included, is first put to frameless::HitTest, as the window
// system asks the window before any child sees the press; edges and corners
// hand the drag to the window system's resize, the title bar to its move.
// GUI thread only.
#pragma once
#include <QDialog>
#include <QList>
#include <QMargins>

class QMouseEvent;

class FramelessDlg : public QDialog {
  Q_OBJECT
 public:
  explicit FramelessDlg(QWidget* parent = nullptr);
  ~FramelessDlg() override;

  void setResizeEnabled(bool enabled);
  bool resizeEnabled() const { return m_bResizeable; }
  void setBorderWidth(int width);
  int borderWidth() const { return m_borderWidth; }
  // The dialog's own title bar (not owned; null clears it). Its empty areas
  // drag the window.
  void setTitleBarWidget(QWidget* titleBar);
  QWidget* titleBarWidget() const { return m_titleBar; }
  // Children of the title bar that drag the window too (a label, an icon).
  void addCaptionWidget(QWidget* widget);

  // The contents margins as the owner sees them: while maximised the window
  // keeps the system frame's margins on top of them.
  void setContentsMargins(const QMargins& margins);
  void setContentsMargins(int left, int top, int right, int bottom);
  QMargins contentsMargins() const;
  QRect contentsRect() const;
  void getContentsMargins(int* left, int* top, int* right, int* bottom) const;

 public slots:
  void onTitleBarDestroyed();
  void showFullScreen();

 protected:
  // The system's move and resize of this window; overridden where a window
  // system has none (tests record the calls).
  virtual void startSystemMove();
  virtual void startSystemResize(Qt::Edges edges);
  // How far the system frame of a framed window reaches out on each side;
  // a maximised window keeps that much margin. None here: a frameless
  // window is client area whole.
  virtual QMargins systemFrame() const;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void watch(QWidget* widget);
  int hitTest(const QPoint& globalPos) const;
  bool pressed(QMouseEvent* event);
  void hovered(QMouseEvent* event);
  void windowStateChanged();

  QWidget* m_titleBar = nullptr;
  QList<QWidget*> m_whiteList;
  int m_borderWidth = 5;
  QMargins m_margins;
  QMargins m_frames;
  bool m_bJustMaximized = false;
  bool m_bResizeable = true;
  bool m_cursorSet = false;
};
