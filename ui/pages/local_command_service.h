// The local command service: a TCP listener on 127.0.0.1 that takes one-byte
// commands for the page-based main dialog (0 hide, 1 show and raise,
// 2 close, 3 and 4 store the interface language 0 or 1 in .\language.ini),
// and the dispatcher that turns the dialog's JSON UI events into calls of
// the target its creator hands over (the main window). Nothing is sent
// back to a client. Everything runs on the GUI thread.
//
// Events raised while the dialog mirrors a value (MainDialog::isMirroring)
// are not dispatched: a mirrored write is not an operator's action. The
// settings commands ("cmd_menu_change", "cmd_advanced_align",
// "cmd_cfg_makeup") reach the settings page, which the main window opens
// only after the access password, so they ask for it first when it has not
// been given.
#pragma once
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <string>

class JsonValue;
class MainDialog;
class PageEventTarget;
class QTcpServer;

class ServericeInterface : public QObject {
  Q_OBJECT
 public:
  // `target` runs the dispatched commands; not owned, must outlive the
  // service.
  explicit ServericeInterface(PageEventTarget* target, QObject* parent = nullptr);
  ~ServericeInterface() override;

  // The dialog that commands 0 to 2 act on and whose events are dispatched;
  // not owned.
  void SetMainDialog(MainDialog* dialog);
  // Connects the dialog's MainDialogEventSignal to the dispatcher.
  void ConnectMainDialogEvents();
  // Reads the port and listens on 127.0.0.1; a failed listen is logged.
  void StartServiceListener();
  // Builds a small name/value JSON text, logs it and hands it to the
  // dialog's applyUiJson.
  void SendTestJson();

  // [Config] PortNum of .\lumorakit.ini, 8888 when missing, 0 when
  // negative; the listener takes its low 16 bits (0: the system chooses).
  static int ReadServicePort();

  // The listener (null before StartServiceListener).
  const QTcpServer* Listener() const { return m_listener; }

 public slots:
  void slot_MainWidgetEventHandle(std::string json_str);
  // Accept a widget key, a value and a page and do nothing.
  void slot_refreshUi(std::string name, QVariant value, std::string page);
  void slot_refreshUi(std::string name, QVariant value);

 private slots:
  void OnNewConnection();
  void OnServiceCommand();

 private:
  void RunCommandByte(unsigned char command);
  // True once the access password has been given, asking for it when not.
  static bool SettingsUnlocked();

  void HandleSavePrintConfig(const JsonValue& event);
  void HandleCarMove(const JsonValue& event);
  void HandlePrintCfgItemChanged(const JsonValue& event);
  void HandleMachineMaint(const JsonValue& event);
  void HandleAlignPattern(const JsonValue& event);
  void HandleMenuChange(const JsonValue& event);
  void HandleAdvancedAlign(const JsonValue& event);
  void HandleCfgMakeup(const JsonValue& event);

  PageEventTarget* m_target = nullptr;
  QPointer<MainDialog> m_mainDialog;
  QTcpServer* m_listener = nullptr;
};
