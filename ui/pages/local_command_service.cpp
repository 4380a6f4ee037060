// The local command service: one-byte commands from loopback clients and
// the dispatch of the page-based dialog's UI events onto the main window's
// operations.
#include "ui/pages/local_command_service.h"

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstring>

#include "app/language_dialog.h"
#include "app/password_lock.h"
#include "engine/settings/log.h"
#include "platform/ini_file.h"
#include "ui/pages/json_reader.h"
#include "ui/pages/main_dialog.h"
#include "ui/pages/page_event_target.h"
#include "ui/pages/ui_event.h"

namespace {

// The path is relative, so the ini file is looked up from the process's working directory.
constexpr char kServiceIni[] = ".\\lumorakit.ini";
constexpr int kDefaultServicePort = 8888;

// The command bytes a client sends.
enum : unsigned char {
  kHideDialog = 0,
  kShowDialog = 1,
  kCloseDialog = 2,
  kStoreChinese = 3,
  kStoreEnglish = 4,
};

// An integer member: a JSON integer or a real truncated toward zero.
bool ReadInt(const JsonValue& event, const char* key, int* out) {
  const JsonValue v = event.member(key);
  if (!v.isNumber()) return false;
  *out = v.toInt();
  return true;
}

// The same check, but it keeps the number's fractional part.
bool ReadReal(const JsonValue& event, const char* key, double* out) {
  const JsonValue v = event.member(key);
  if (!v.isNumber()) return false;
  *out = v.toDouble();
  return true;
}

}  // namespace

// The dispatcher does nothing while the target is null.
ServericeInterface::ServericeInterface(PageEventTarget* target, QObject* parent) : QObject(parent), m_target(target) {}

ServericeInterface::~ServericeInterface() = default;

void ServericeInterface::SetMainDialog(MainDialog* dialog) { m_mainDialog = dialog; }

// Call this once, after SetMainDialog. With no dialog nothing is connected, and a second call adds
// a second connection, so each event would be handled twice.
void ServericeInterface::ConnectMainDialogEvents() {
  if (!m_mainDialog) {
    LogPrintf("local command service: no main dialog to take events from\n");
    return;
  }
  connect(m_mainDialog.data(), &MainDialog::MainDialogEventSignal, this,
          &ServericeInterface::slot_MainWidgetEventHandle);
}

int ServericeInterface::ReadServicePort() {
  // A negative port is clamped to 0, which makes the server pick any free port.
  const int port = platform::GetPrivateProfileInt("Config", "PortNum", kDefaultServicePort, kServiceIni);
  return port < 0 ? 0 : port;
}

void ServericeInterface::StartServiceListener() {
  const int port = ReadServicePort();
  // The server is made on the first call and reused after that; it is a child of the service.
  if (m_listener == nullptr) {
    m_listener = new QTcpServer(this);
    connect(m_listener, &QTcpServer::newConnection, this, &ServericeInterface::OnNewConnection);
  }
  // Values above 65535 keep their low 16 bits, so 70000 listens on 4464.
  const quint16 listenPort = static_cast<quint16>(port & 0xFFFF);
  // The server binds to loopback only, so only local clients can connect. A failed listen is
  // logged, and the service then runs without a listener.
  if (!m_listener->listen(QHostAddress(QStringLiteral("127.0.0.1")), listenPort)) {
    LogPrintf("local command service: listen on 127.0.0.1:%d failed: %s\n", static_cast<int>(listenPort),
              m_listener->errorString().toStdString());
  }
}

void ServericeInterface::OnNewConnection() {
  // Drains every pending connection, since one newConnection signal may stand for several.
  while (QTcpSocket* socket = m_listener->nextPendingConnection()) {
    connect(socket, &QTcpSocket::readyRead, this, &ServericeInterface::OnServiceCommand);
    // A connection its peer closed is freed; the service closes none itself.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Bytes that came with the connection raise no readyRead of their own.
    if (socket->bytesAvailable() > 0)
      QMetaObject::invokeMethod(socket, "readyRead", Qt::QueuedConnection);
    // A socket whose peer has already left emits no later disconnected signal, so it is queued for
    // deletion here.
    if (socket->state() != QAbstractSocket::ConnectedState) socket->deleteLater();
  }
}

void ServericeInterface::OnServiceCommand() {
  // The connection that has the bytes, every byte of it in order.
  auto* socket = qobject_cast<QTcpSocket*>(sender());
  if (socket == nullptr) return;
  // Every byte runs in order, so bytes 01 03 show the dialog and then store Chinese. Bytes split
  // across reads run as they arrive.
  const QByteArray bytes = socket->readAll();
  for (const char byte : bytes) RunCommandByte(static_cast<unsigned char>(byte));
}

void ServericeInterface::RunCommandByte(unsigned char command) {
  switch (command) {
    case kHideDialog:
    case kShowDialog:
    case kCloseDialog:
      // Window commands need the dialog; without it the byte is logged and dropped.
      if (!m_mainDialog) {
        LogPrintf("local command %d: no main dialog\n", static_cast<int>(command));
        return;
      }
      if (command == kHideDialog) {
        m_mainDialog->hide();
      } else if (command == kShowDialog) {
        m_mainDialog->show();
        m_mainDialog->bringToFront();
      } else {
        m_mainDialog->close();
      }
      return;
    case kStoreChinese:
    case kStoreEnglish: {
      // Only the stored setting changes; start-up reads it at the next start.
      LanguageDlg dialog(nullptr);
      dialog.saveLanguage(command == kStoreChinese ? 0 : 1);
      return;
    }
    default:
      return;
  }
}

void ServericeInterface::SendTestJson() {
  if (!m_mainDialog) {
    LogPrintf("local command service: no main dialog for the test text\n");
    return;
  }
  // Builds {"name":[...],"value":["good",1]} with each string quoted through QuoteJsonString and
  // passes it to applyUiJson unchanged.
  const std::string text = std::string("{\"name\":[") + QuoteJsonString("nozzle.setting.label") + "," +
                           QuoteJsonString("nozzle.setting.combox") + "],\"value\":[" + QuoteJsonString("good") +
                           ",1]}";
  LogPrintf("json_str=%s", text);
  m_mainDialog->applyUiJson(text);
}

// Accepts every argument and ignores it.
void ServericeInterface::slot_refreshUi(std::string name, QVariant value, std::string page) {
  (void)name;
  (void)value;
  (void)page;
}

void ServericeInterface::slot_refreshUi(std::string name, QVariant value) {
  // Uses "main.page" as the page and forwards to the three-argument form.
  slot_refreshUi(std::move(name), std::move(value), "main.page");
}

bool ServericeInterface::SettingsUnlocked() {
  // A stored pass (g_passwordOk equal to 1) skips the prompt. Otherwise AskPassword runs, and only
  // a result of 1 unlocks.
  if (g_passwordOk == 1) return true;
  return AskPassword() == 1;
}

// --- the dispatcher ------------------------------------------------------

void ServericeInterface::slot_MainWidgetEventHandle(std::string json_str) {
  // A value the dialog mirrors from the main window is not a command.
  if (m_mainDialog && m_mainDialog->isMirroring()) return;
  // Without a target there is nothing to run, so the text is not parsed.
  if (m_target == nullptr) return;
  std::string error;
  JsonValue event = JsonValue::parse(QByteArray::fromStdString(json_str), &error);
  // A parse failure is logged but does not return here. The invalid value has no members, so the
  // cmd check below ends the call.
  if (!event.isValid()) LogPrintf("parse json str err %s", error);
  const JsonValue cmdValue = event.member(uievent::kCmd);
  if (!cmdValue.isString()) return;
  // The command name is compared byte for byte with strcmp, so its letter case must match, unlike
  // member keys.
  const QByteArray cmd = cmdValue.toString().toUtf8();
  const char* name = cmd.constData();
  using namespace uievent;
  // Commands not listed are ignored. connectDevice and nozzleTest read nothing from the event.
  if (std::strcmp(name, kCmdSavePrintConfig) == 0) {
    HandleSavePrintConfig(event);
  } else if (std::strcmp(name, kCmdCarMove) == 0) {
    HandleCarMove(event);
  } else if (std::strcmp(name, kCmdConnectDevice) == 0) {
    m_target->connectDevice();
  } else if (std::strcmp(name, kCmdNozzleTest) == 0) {
    m_target->nozzleTest();
  } else if (std::strcmp(name, kCmdPrintCfgItemChanged) == 0) {
    HandlePrintCfgItemChanged(event);
  } else if (std::strcmp(name, kCmdMachineMaint) == 0) {
    HandleMachineMaint(event);
  } else if (std::strcmp(name, kCmdAlignPattern) == 0) {
    HandleAlignPattern(event);
  } else if (std::strcmp(name, kCmdMenuChange) == 0) {
    HandleMenuChange(event);
  } else if (std::strcmp(name, kCmdAdvancedAlign) == 0) {
    HandleAdvancedAlign(event);
  } else if (std::strcmp(name, kCmdCfgMakeup) == 0) {
    HandleCfgMakeup(event);
  }
}

void ServericeInterface::HandleSavePrintConfig(const JsonValue& event) {
  (void)event;
  // The event's members are not read, so any save event saves.
  m_target->savePrintSetup();
}

void ServericeInterface::HandleCarMove(const JsonValue& event) {
  int type = 0;
  if (!ReadInt(event, uievent::kType, &type)) return;
  // Types 2 to 5, 8 and 9 move; 0, 1, 6, 7 and all others do nothing.
  switch (type) {
    case 2: m_target->moveCarriageLeft(); break;
    case 3: m_target->moveCarriageRight(); break;
    case 4: m_target->moveCarriageHome(); break;
    case 5: m_target->moveCarriageOrigin(); break;
    case 8: m_target->movePaperBack(); break;
    case 9: m_target->movePaperForward(); break;
    default: break;
  }
}

void ServericeInterface::HandlePrintCfgItemChanged(const JsonValue& event) {
  int type = 0, index = 0;
  if (!ReadInt(event, uievent::kType, &type)) return;
  // Both type and index must be numbers before any type is looked at.
  if (!ReadInt(event, uievent::kIndex, &index)) return;
  if (type >= 12 && type <= 15) {
    double value = 0;
    // Types 12 to 15 read index again as a real so fractions survive: index 2.5 gives 2.5 to
    // setStripSpacing, not 2.
    if (!ReadReal(event, uievent::kIndex, &value)) return;
    switch (type) {
      case 12: m_target->setStripSpacing(value); break;
      case 13: m_target->setStripWidth(value); break;
      case 14: m_target->setPatternYOffset(value); break;
      // Given the 12..15 range above, only 15 reaches the default.
      default: m_target->setPatternXOffset(value); break;
    }
    return;
  }
  // Types 0 to 11 take the integer index; 16 and above do nothing.
  switch (type) {
    case 0: m_target->setSelectHead(index); break;
    case 1: m_target->setPrintSpeed(index); break;
    case 2: m_target->setPrintDir(index); break;
    case 3: m_target->setSoften(index); break;
    case 4: m_target->setSoftenMode(index); break;
    case 5: m_target->setPrintMode(index); break;
    case 6: m_target->setHighPass(index); break;
    case 7: m_target->setWcSet(index); break;
    case 8: m_target->setWcSeq(index); break;
    case 9: m_target->setColorStripOutput(index); break;
    case 10: m_target->setColorStrip(index); break;
    case 11: m_target->setStripInkQua(index); break;
    default: break;
  }
}

void ServericeInterface::HandleMachineMaint(const JsonValue& event) {
  int type = 0;
  if (!ReadInt(event, uievent::kType, &type)) return;
  // Types 0 to 5 each map to one maintenance call; other types are ignored.
  switch (type) {
    case 0: m_target->autoClean(); break;
    case 1: m_target->scrapeHeads(); break;
    case 2: m_target->flash(); break;
    case 3: m_target->stopFlash(); break;
    case 4: m_target->manualClean(); break;
    case 5: m_target->stopClean(); break;
    default: break;
  }
}

void ServericeInterface::HandleAlignPattern(const JsonValue& event) {
  using namespace uievent;
  int type = 0;
  if (!ReadInt(event, kType, &type)) return;
  PageEventTarget& t = *m_target;
  int i1 = 0, i2 = 0;
  double real = 0;
  // Each case reads only the members it needs. When one is missing or not a number, that case does
  // nothing and no error is reported.
  switch (type) {
    case 0: t.refreshAlignPages(); break;
    case 1:
      if (ReadInt(event, kColor, &i1) && ReadInt(event, kPoint, &i2)) t.storeBaseSetup(i1, i2);
      break;
    case 2: t.printStepAlignPattern(); break;
    case 3: t.printStepFinetunePattern(); break;
    case 4:
      // value is read as a real and factor as an integer.
      if (ReadReal(event, kValue, &real) && ReadInt(event, kFactor, &i1)) t.calcStepAlign(real, i1);
      break;
    case 5:
      if (ReadReal(event, kValue, &real) && ReadInt(event, kFactor, &i1)) t.calcStepFinetune(real, i1);
      break;
    case 6:
      if (ReadInt(event, kIndex, &i1)) t.setStepParaType(i1);
      break;
    case 7: t.saveStepAlign(); break;
    case 8:
      if (ReadReal(event, kValue, &real)) t.setStepAlignNumber(real);
      break;
    case 9:
      if (ReadReal(event, kValue, &real)) t.setStepCalibrate(real);
      break;
    case 10:
      if (ReadReal(event, kValue, &real)) t.setBaseColor(real);
      break;
    case 11:
      if (ReadInt(event, kNum, &i1)) t.printHoriLineTest(i1);
      break;
    case 12:
      if (ReadInt(event, kNum, &i1)) t.printVertSurfaceTest(i1);
      break;
    case 13:
      if (ReadInt(event, kNum, &i1)) t.printVertTest(i1);
      break;
    case 14:
      if (ReadInt(event, kNum, &i1)) t.printAdvBidiTest(i1);
      break;
    case 15: t.printBidiPattern(); break;
    case 16: t.saveBidi(); break;
    case 17:
      if (ReadReal(event, kValue, &real)) t.setBidiNumber(real);
      break;
    // Types 18 and 19 print the same pattern.
    case 18:
    case 19: t.printHoriSpacingPattern(); break;
    case 20:
      if (ReadReal(event, kValue, &real)) t.setHoriSpacingLeft(real);
      break;
    case 21:
      if (ReadReal(event, kValue, &real)) t.setHoriSpacingRight(real);
      break;
    case 22: t.saveHoriSpacing(); break;
    case 23: t.printVertSpacing(); break;
    case 24: t.printVertSpacing2(); break;
    case 25: t.printVertSpacing3(); break;
    case 26: t.saveVertSpacing(); break;
    case 27: t.saveVertSpacing2(); break;
    case 28: t.saveVertSpacing3(); break;
    case 29:
      // Type 29 reads value as an integer, unlike 30 and 31, so 1.7 gives 1.
      if (ReadInt(event, kValue, &i1)) t.setVertSpacing(i1);
      break;
    case 30:
      if (ReadReal(event, kValue, &real)) t.setVertSpacing2(real);
      break;
    case 31:
      if (ReadReal(event, kValue, &real)) t.setVertSpacing3(real);
      break;
    case 32: t.printChannelAlignLeft(); break;
    case 33: t.printChannelAlignRight(); break;
    case 34: t.saveChannelAlign(); break;
    case 35:
      // Type 35 comes from the colour-registration page: mode is the slot code (n or 100 + n) and
      // value is its low byte.
      if (ReadInt(event, kMode, &i1) && ReadInt(event, kValue, &i2)) t.setChannelAlignValue(i1, i2);
      break;
    default: break;
  }
}

void ServericeInterface::HandleMenuChange(const JsonValue& event) {
  int index = 0;
  if (!ReadInt(event, uievent::kIndex, &index)) return;
  // Only menu indexes 0 and 1 refresh the setup page, and only after the password check; a
  // declined prompt refreshes nothing.
  if (index != 0 && index != 1) return;
  if (SettingsUnlocked()) m_target->refreshSetupPage();
}

void ServericeInterface::HandleAdvancedAlign(const JsonValue& event) {
  int type = 0, index = 0;
  if (!ReadInt(event, uievent::kType, &type)) return;
  PageEventTarget& t = *m_target;
  // The type picks one member function first, so unknown types (3, 4, 7, 8 and above 13) return
  // before any password prompt.
  void (PageEventTarget::*plain)() = nullptr;
  void (PageEventTarget::*withIndex)(int) = nullptr;
  switch (type) {
    case 0: plain = &PageEventTarget::saveAdvancedSetup; break;
    case 1: plain = &PageEventTarget::saveInkPercent; break;
    case 2: withIndex = &PageEventTarget::setMoisturizing; break;
    case 5: plain = &PageEventTarget::saveMoisturizing; break;
    case 6: withIndex = &PageEventTarget::setPrintClean; break;
    case 9: plain = &PageEventTarget::savePrintClean; break;
    case 10: withIndex = &PageEventTarget::setSwitchFlush; break;
    case 11: withIndex = &PageEventTarget::setFlushPoints; break;
    case 12: withIndex = &PageEventTarget::setNullFlushSpacing; break;
    case 13: withIndex = &PageEventTarget::setChannelConfig; break;
    default: return;
  }
  // index is checked before the password, so a malformed event never prompts. At this point
  // exactly one of the two pointers is set.
  if (withIndex != nullptr && !ReadInt(event, uievent::kIndex, &index)) return;
  if (!SettingsUnlocked()) return;
  if (plain != nullptr)
    (t.*plain)();
  else
    (t.*withIndex)(index);
}

void ServericeInterface::HandleCfgMakeup(const JsonValue& event) {
  int type = 0;
  if (!ReadInt(event, uievent::kType, &type)) return;
  // Type 0 imports and type 1 exports, each behind the password check; other types return without
  // prompting.
  if (type != 0 && type != 1) return;
  if (!SettingsUnlocked()) return;
  if (type == 0)
    m_target->importConfig();
  else
    m_target->exportConfig();
}
