#include "ui/device/custom_tree_widget.h"

namespace {
constexpr int kClickWindowMs = 500;
}

CustomTreeWidget::CustomTreeWidget(QWidget* parent) : QTreeWidget(parent) {
  connect(&m_timer, &QTimer::timeout, this, &CustomTreeWidget::slotTimerTimeOut);
  connect(this, &QTreeWidget::itemClicked, this, &CustomTreeWidget::clicked);
  // The window system's double click is press, release, double-click press,
  // release; the item view reports the first release as an item click and
  // the double-click press as an item double click, with no item click on
  // the last release. Counting both keeps a real double click at two.
  connect(this, &QTreeWidget::itemDoubleClicked, this, &CustomTreeWidget::clicked);
}

CustomTreeWidget::~CustomTreeWidget() = default;

void CustomTreeWidget::clicked() {
  ++m_clickCount;
  m_timer.start(kClickWindowMs);  // a running wait starts over
}

void CustomTreeWidget::slotTimerTimeOut() {
  m_timer.stop();
  const int count = m_clickCount;
  m_clickCount = 0;
  if (count == 1) emit CustomSingleClick();
  else if (count == 2) emit CustomDoubleClick();
}

void CustomTreeWidget::mousePressEvent(QMouseEvent* event) { QTreeWidget::mousePressEvent(event); }

CustomQTreeWidgetItem::CustomQTreeWidgetItem(QTreeWidgetItem* parent) : QTreeWidgetItem(parent, Type) {}
CustomQTreeWidgetItem::CustomQTreeWidgetItem(QTreeWidget* view) : QTreeWidgetItem(view, Type) {}
CustomQTreeWidgetItem::~CustomQTreeWidgetItem() = default;
