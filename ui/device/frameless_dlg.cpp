#include "ui/device/frameless_dlg.h"

#include <QChildEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QWindow>

#include "ui/device/frameless_hit_test.h"

namespace {
Qt::Edges EdgesOf(int code) {
  switch (code) {
    case frameless::kHtLeft: return Qt::LeftEdge;
    case frameless::kHtRight: return Qt::RightEdge;
    case frameless::kHtTop: return Qt::TopEdge;
    case frameless::kHtBottom: return Qt::BottomEdge;
    case frameless::kHtTopLeft: return Qt::TopEdge | Qt::LeftEdge;
    case frameless::kHtTopRight: return Qt::TopEdge | Qt::RightEdge;
    case frameless::kHtBottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
    case frameless::kHtBottomRight: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
  }
}

Qt::CursorShape CursorOf(Qt::Edges edges) {
  if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
    return Qt::SizeFDiagCursor;
  if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
    return Qt::SizeBDiagCursor;
  if (edges & (Qt::LeftEdge | Qt::RightEdge)) return Qt::SizeHorCursor;
  return Qt::SizeVerCursor;
}

// A frameless window maximised keeps the frame's side and bottom thickness
// on every side: its top, the caption, is the dialog's own.
QMargins FrameMarginsOf(const QMargins& frame) {
  return QMargins(frame.left(), frame.bottom(), frame.right(), frame.bottom());
}
}  // namespace

FramelessDlg::FramelessDlg(QWidget* parent) : QDialog(parent) {
  setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
  setResizeEnabled(m_bResizeable);
  setWindowIcon(QIcon(":/APPIcon_QLM.ico"));
  // Hovering over a band shows the resize cursor.
  setMouseTracking(true);
  // The dialog and, as they are added, all its children.
  installEventFilter(this);
}

FramelessDlg::~FramelessDlg() {
  // The children outlive this part of the dialog (the base destroys them):
  // their destruction must reach neither the title-bar slot nor the filter.
  if (m_titleBar) disconnect(m_titleBar, &QObject::destroyed, this, &FramelessDlg::onTitleBarDestroyed);
  for (QWidget* child : findChildren<QWidget*>()) child->removeEventFilter(this);
}

void FramelessDlg::setResizeEnabled(bool enabled) {
  const bool visible = isVisible();
  m_bResizeable = enabled;
  // The maximise hint follows: a window that cannot be resized cannot be
  // maximised either. Changing the flags hides the window, hence the show.
  setWindowFlag(Qt::WindowMaximizeButtonHint, enabled);
  if (visible) setVisible(true);
}

void FramelessDlg::setBorderWidth(int width) { m_borderWidth = frameless::ValidBorderWidth(width); }

void FramelessDlg::setTitleBarWidget(QWidget* titleBar) {
  if (m_titleBar) disconnect(m_titleBar, &QObject::destroyed, this, &FramelessDlg::onTitleBarDestroyed);
  m_titleBar = titleBar;
  if (titleBar) connect(titleBar, &QObject::destroyed, this, &FramelessDlg::onTitleBarDestroyed);
}

void FramelessDlg::addCaptionWidget(QWidget* widget) {
  if (!widget || m_whiteList.contains(widget)) return;
  m_whiteList.append(widget);
}

void FramelessDlg::onTitleBarDestroyed() {
  if (m_titleBar && sender() == static_cast<QObject*>(m_titleBar)) m_titleBar = nullptr;
}

void FramelessDlg::setContentsMargins(const QMargins& margins) {
  QDialog::setContentsMargins(margins + m_frames);
  m_margins = margins;
}

void FramelessDlg::setContentsMargins(int left, int top, int right, int bottom) {
  setContentsMargins(QMargins(left, top, right, bottom));
}

QMargins FramelessDlg::contentsMargins() const { return QDialog::contentsMargins() - m_frames; }

QRect FramelessDlg::contentsRect() const {
  QRect rect = QDialog::contentsRect();
  rect.moveTo(rect.x() - m_frames.left(), rect.y() - m_frames.top());
  return rect;
}

void FramelessDlg::getContentsMargins(int* left, int* top, int* right, int* bottom) const {
  const QMargins base = QDialog::contentsMargins();
  if (left) *left = base.left();
  if (top) *top = base.top();
  if (right) *right = base.right();
  if (bottom) *bottom = base.bottom();
  if (left && top && right && bottom && isMaximized()) {
    *left -= m_frames.left();
    *top -= m_frames.top();
    *right -= m_frames.right();
    *bottom -= m_frames.bottom();
  }
}

void FramelessDlg::showFullScreen() {
  if (isMaximized()) {
    QDialog::setContentsMargins(m_margins);
    m_frames = QMargins();
  }
  QDialog::showFullScreen();
}

void FramelessDlg::startSystemMove() {
  if (QWindow* window = windowHandle()) window->startSystemMove();
}

void FramelessDlg::startSystemResize(Qt::Edges edges) {
  if (QWindow* window = windowHandle()) window->startSystemResize(edges);
}

QMargins FramelessDlg::systemFrame() const { return QMargins(); }

void FramelessDlg::watch(QWidget* widget) {
  widget->installEventFilter(this);
  for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool FramelessDlg::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ChildAdded: {
      // Children added later (a form's set-up, a title bar built
      // afterwards) are watched as they come.
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType()) watch(static_cast<QWidget*>(child));
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this)
        return pressed(static_cast<QMouseEvent*>(event));
      break;
    case QEvent::MouseMove:
      if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this)
        hovered(static_cast<QMouseEvent*>(event));
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

int FramelessDlg::hitTest(const QPoint& globalPos) const {
  // The decision works in device pixels, as the window system measures the
  // window and the border; the title bar is looked up in logical ones.
  const qreal ratio = devicePixelRatioF();
  const QRect frame = frameGeometry();
  frameless::HitTestInput in;
  in.window = QRect(qRound(frame.x() * ratio), qRound(frame.y() * ratio), qRound(frame.width() * ratio),
                    qRound(frame.height() * ratio));
  in.point = QPoint(qRound(globalPos.x() * ratio), qRound(globalPos.y() * ratio));
  in.border = m_borderWidth;
  in.resizeEnabled = m_bResizeable;
  in.minimum = minimumSize();
  in.maximum = maximumSize();
  in.devicePixelRatio = ratio;
  frameless::TitleBar bar;
  if (m_titleBar) {
    const QWidget* titleBar = m_titleBar;
    const QList<QWidget*>& captions = m_whiteList;
    bar.globalRect = QRect(titleBar->mapToGlobal(QPoint(0, 0)), titleBar->size());
    bar.spotAt = [titleBar, &captions](QPoint local) {
      QWidget* child = titleBar->childAt(local);
      if (!child) return frameless::TitleBarSpot::kBar;
      return captions.contains(child) ? frameless::TitleBarSpot::kCaption : frameless::TitleBarSpot::kOther;
    };
    in.titleBar = &bar;
  }
  return frameless::HitTest(in);
}

bool FramelessDlg::pressed(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return false;
  const int code = hitTest(event->globalPos());
  if (code == frameless::kHtCaption) {
    // A double click on the caption maximises and restores, as on a framed
    // window with a maximise box (which a fixed-size one lacks).
    if (event->type() == QEvent::MouseButtonDblClick) {
      if (m_bResizeable) isMaximized() ? showNormal() : showMaximized();
    } else {
      startSystemMove();
    }
    return true;
  }
  const Qt::Edges edges = EdgesOf(code);
  if (edges) {
    startSystemResize(edges);
    return true;
  }
  return false;  // client area: the widget under the press gets it
}

void FramelessDlg::hovered(QMouseEvent* event) {
  if (event->buttons() != Qt::NoButton) return;
  const Qt::Edges edges = EdgesOf(hitTest(event->globalPos()));
  if (edges) {
    setCursor(CursorOf(edges));
    m_cursorSet = true;
  } else if (m_cursorSet) {
    unsetCursor();
    m_cursorSet = false;
  }
}

void FramelessDlg::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) windowStateChanged();
  QDialog::changeEvent(event);
}

void FramelessDlg::windowStateChanged() {
  if (isMaximized()) {
    m_frames = FrameMarginsOf(systemFrame());
    QDialog::setContentsMargins(m_margins + m_frames);
    m_bJustMaximized = true;
  } else if (m_bJustMaximized) {
    QDialog::setContentsMargins(m_margins);
    repaint();
    m_frames = QMargins();
    m_bJustMaximized = false;
  }
}
