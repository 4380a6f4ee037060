// The page-based main dialog as the other windows use it: one hidden
// process-wide instance into whose widget registry they mirror the values
// they show, by page and widget key. The registry itself is not built yet:
// a push changes nothing but is kept, so tests can see what was mirrored.
#pragma once
#include <QDialog>
#include <QJsonArray>
#include <QString>
#include <QVariant>
#include <string>
#include <vector>

// Callers get the keys through this header: in the window areas that run
// automatic uic, a direct include of a ui_*.h header that is no form fails.
#include "ui/pages/ui_keys.h"
#include "ui/pages/ui_registry.h"

class MainDialog : public QDialog {
  Q_OBJECT
 public:
  // The one dialog of the process, built hidden on the first call (GUI
  // thread only).
  static MainDialog* instance();

  void refreshUi(std::string widgetKey, QVariant value, std::string pageName);
  void refreshUiBool(std::string widgetKey, bool value, std::string pageName);
  void refreshUiDouble(std::string widgetKey, double value, std::string pageName);
  // True while refreshUi applies a value, also inside the events the write
  // raises: a receiver can leave mirrored values undispatched.
  bool isMirroring() const;
  void readUiValue(std::string widgetKey, QVariant& out, int valueKind, std::string pageName);
  void readUiInt(std::string widgetKey, int& out, std::string pageName);
  void readUiDouble(std::string widgetKey, double& out, std::string pageName);
  void readUiString(std::string widgetKey, QString& out, std::string pageName);
  void applyJsonItem(int type, QWidget* widget, int index, QJsonArray array);
  void applyUiJson(std::string jsonText);
  void bringToFront();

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
  UiPageRegistry m_pageRegistry;
  bool m_mirroring = false;
};
