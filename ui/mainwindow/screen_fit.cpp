#include "ui/mainwindow/screen_fit.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QScreen>
#include <QScrollArea>
#include <QSizePolicy>
#include <QStackedWidget>
#include <QGridLayout>

#include "ui/mainwindow/main_dlg.h"
#include "ui/mainwindow/ui_MainDlg.h"

QRect FitToAvailable(const QSize& form, const QRect& available) {
  if (available.isEmpty()) return QRect();
  if (form.width() <= available.width() && form.height() <= available.height()) return QRect();
  const QSize size = form.boundedTo(available.size());
  const QPoint corner(available.x() + (available.width() - size.width()) / 2,
                      available.y() + (available.height() - size.height()) / 2);
  return QRect(corner, size);
}

void MainDlg::placeOnScreen() {
  if (QApplication::desktop()->width() <= kSmallDesktopWidth) {
    showNormal();
    setFixedSize(kSmallDesktopSize);
    // The fixed size is lower than the settings page needs.
    makePagesScrollable();
    return;
  }
  QScreen* screen = this->screen();
  if (!screen) return;
  const QRect fitted = FitToAvailable(size(), screen->availableGeometry());
  if (fitted.isNull()) return;
  makePagesScrollable();
  setGeometry(fitted);
}

void MainDlg::makePagesScrollable() {
  if (m_pageScroll) return;
  QStackedWidget* pages = ui->stackedWidget;
  m_pageScroll = new QScrollArea(ui->bodywidget);
  m_pageScroll->setObjectName("pageScrollArea");
  m_pageScroll->setFrameShape(QFrame::NoFrame);
  m_pageScroll->setWidgetResizable(true);
  delete ui->gridLayout_6->replaceWidget(pages, m_pageScroll);
  m_pageScroll->setWidget(pages);
  // The area asks for less room than the page it holds: the height the
  // title and status bars do not need goes to the body, as it does when
  // the page itself asks for it.
  ui->gridLayout_5->setRowStretch(1, 1);
  // The body's white shows through, as around the pages without the area
  // (which would paint its own background and the pages').
  m_pageScroll->viewport()->setAutoFillBackground(false);
  pages->setAutoFillBackground(false);
  // Only the page shown asks for room: a page that is not shown must not
  // make the one that is scroll.
  for (int i = 0; i < pages->count(); ++i) m_pagePolicies.push_back(pages->widget(i)->sizePolicy());
  connect(pages, &QStackedWidget::currentChanged, this, &MainDlg::sizePagesForCurrent);
  sizePagesForCurrent(pages->currentIndex());
}

void MainDlg::sizePagesForCurrent(int current) {
  QStackedWidget* pages = ui->stackedWidget;
  for (int i = 0; i < pages->count() && i < m_pagePolicies.size(); ++i) {
    const QSizePolicy ignored(QSizePolicy::Ignored, QSizePolicy::Ignored);
    pages->widget(i)->setSizePolicy(i == current ? m_pagePolicies[i] : ignored);
  }
  pages->updateGeometry();
}
