// A tree that tells a single click on an item from a double click by
// counting item clicks: each click restarts a 500 ms wait, and when it runs
// out the clicks counted are classified once (one: single, two: double,
// more: dropped). Both signals come 500 ms after the last click; a receiver
// asks the tree for its current item. GUI thread only.
#pragma once
#include <QString>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItem>

class CustomTreeWidget : public QTreeWidget {
  Q_OBJECT
 public:
  explicit CustomTreeWidget(QWidget* parent = nullptr);
  ~CustomTreeWidget() override;

  // Item clicks counted and not yet classified (0 when idle).
  int pendingClicks() const { return m_clickCount; }

 signals:
  void CustomDoubleClick();
  void CustomSingleClick();

 public slots:
  void slotTimerTimeOut();
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int m_clickCount = 0;
  QTimer m_timer;
};

// A tree item with a text and a flag of its own for the dialog that uses it.
class CustomQTreeWidgetItem : public QTreeWidgetItem {
 public:
  explicit CustomQTreeWidgetItem(QTreeWidgetItem* parent);
  explicit CustomQTreeWidgetItem(QTreeWidget* view);
  ~CustomQTreeWidgetItem() override;

  QString m_text;
  bool m_flag = false;
};
