// The header row of one module of the cleaning sequence list: the
// module's number and its name. It edits nothing.
#pragma once
#include <QWidget>

namespace Ui {
class CleanFatherItem;
}

class CleanFatherItem final : public QWidget {
  Q_OBJECT

 public:
  // The row of the module at `funcIndex` (from 0) whose id is `funcId`.
  CleanFatherItem(int funcIndex, int funcId, QWidget* parent = nullptr);
  ~CleanFatherItem() override;
  CleanFatherItem(const CleanFatherItem&) = delete;
  CleanFatherItem& operator=(const CleanFatherItem&) = delete;

 private:
  int m_funcIndex;
  int m_funcId;
  Ui::CleanFatherItem* ui;
};
