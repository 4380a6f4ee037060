// The page-based main dialog as the other windows use it: one hidden
// process-wide instance into whose widget registry they mirror the values
// they show, by page and widget key. The registry itself is not built yet:
// a push changes nothing but is kept, so tests can see what was mirrored.
#pragma once
#include <QDialog>
#include <QVariant>
#include <string>
#include <vector>

class MainDialog : public QDialog {
  Q_OBJECT
 public:
  // The one dialog of the process, built hidden on the first call (GUI
  // thread only).
  static MainDialog* instance();

  void refreshUi(std::string widgetKey, QVariant value, std::string pageName);
  void refreshUiBool(std::string widgetKey, bool value, std::string pageName);
  void refreshUiDouble(std::string widgetKey, double value, std::string pageName);

  // Tests: the pushes since the last clear, in order.
  struct Push {
    std::string key;
    QVariant value;
    std::string page;
  };
  const std::vector<Push>& pushesForTests() const { return m_pushes; }
  void clearPushesForTests() { m_pushes.clear(); }

 private:
  explicit MainDialog(QWidget* parent = nullptr);
  ~MainDialog() override;
  friend void DestroyMainDialogInstance();
  std::vector<Push> m_pushes;
};
