// The settings dialog's network settings: the printer's and the PC's
// address on the IP page (the link's address texts and printcfg.cfg), the
// network check and repair towards the printer, and the print-data server's
// address and port in ./LumoraSetting.json.
#include <QJsonValue>
#include <QStringList>
#include <cstring>
#include <string>

#include "app/app_settings.h"
#include "app/board_action.h"
#include "app/ip_line_edit.h"
#include "app/message_box.h"
#include "engine/link/link.h"
#include "engine/link/network_repair.h"
#include "engine/settings/log.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/print_cfg_file.h"
#include "engine/settings/setup_record.h"
#include "platform/message.h"
#include "ui/setup/setupdlg.h"
#include "ui_setupdlg.h"

namespace {

// An address editor's text as a plain dotted address ("196.12.0.25"), or
// an empty text when it is not four numbers 0 to 255. The editor joins its
// four fields unchecked, so an empty field gives "196..0.25"; a field may
// also carry a leading zero, which the link's address parser would refuse.
QString CanonicalAddress(const QString& text) {
  if (!IsDottedIPv4(text)) return QString();
  QStringList parts = text.split('.');
  for (QString& part : parts) part = QString::number(part.toInt());
  return parts.join('.');
}

// An address the link can use: complete, and not 0.0.0.0.
QString LinkAddress(const QString& text) {
  const QString address = CanonicalAddress(text);
  return address == QLatin1String("0.0.0.0") ? QString() : address;
}

}  // namespace

void SetupDlg::on_pushButton_2_clicked() {
  const QString printer = LinkAddress(ui->editPIp->text());
  const QString pc = LinkAddress(ui->editIp->text());
  // Nothing is taken over until both are whole addresses.
  if (printer.isEmpty() || pc.isEmpty()) {
    ShowMessageBox(tr("IP地址无效"), QString());
    return;
  }
  const QByteArray printerText = printer.toLatin1();
  const QByteArray pcText = pc.toLatin1();
  // Current at once: the next connection and the next check use them,
  // whether or not the file takes them.
  UpdateIPAddr(printerText.constData());
  UpdateLocalIPAddr(pcText.constData());

  const uint32_t pcValue = IPAddrToUInt(pcText.constData());
  const uint32_t printerValue = IPAddrToUInt(printerText.constData());
  const bool stored = writePrintCfgIp(&pcValue, &printerValue) == 1;
  ShowSaveResult(stored);
}

void SetupDlg::on_netcheckbtn_clicked() {
  // The link's addresses, not the editors' text: the check tests what the
  // next connection would use.
  const std::string local = Kq_GetLocalAddrText();
  const std::string printer = Kq_GetPrinterAddrText();
  char localOut[128] = {};
  char printerOut[128] = {};
  std::strncpy(localOut, local.c_str(), sizeof localOut - 1);
  std::strncpy(printerOut, printer.c_str(), sizeof printerOut - 1);
  uint16_t portOut = 0;
  // The check shows its own warnings from the worker; they come up on the
  // GUI thread while this one waits.
  const int result = RunBoardAction("network check", [&] {
    return static_cast<int>(
        SetupPrinterNetwork(local.c_str(), printer.c_str(), kBoardPort, 0, 0, localOut, printerOut, &portOut));
  });
  if (result == kBoardActionRefused) return;  // another board action runs: nothing was checked
  if (result == 1) platform::ShowMessage("configuration success", "tip");
  LogPrintf("Here to set lineedit\n");
  // After a failure the outputs still hold the addresses the check was
  // given, so the editors drop text typed but not applied.
  ui->editPIp->setText(QString::fromLatin1(printerOut));
  ui->editIp->setText(QString::fromLatin1(localOut));
}

// The button stays hidden.
void SetupDlg::on_pushButton_3_clicked() {}

void SetupDlg::on_pushportButton_clicked() {
  const QString address = CanonicalAddress(ui->lineIpEdit->text());
  if (address.isEmpty()) {
    ShowMessageBox(tr("IP地址无效"), QString());
    return;
  }
  bool isNumber = false;
  const int port = ui->linePortEdit->text().toInt(&isNumber, 10);
  if (!isNumber || port < 1 || port > 65535) {
    ShowMessageBox(tr("端口号无效"), QString());
    return;
  }
  // The print-data server reads them at the next start; the running one
  // keeps its address and port.
  const bool stored = WriteAppSettings({{QStringLiteral("ipconfig"), QStringLiteral("IP"), address},
                                        {QStringLiteral("ipconfig"), QStringLiteral("Port"), port}});
  ShowMessageBox(stored ? tr("重启以生效") : tr("保存失败"), QString());
}

void SetupDlg::SaveSettingsJson() {
  QList<AppSettingChange> changes;
  {
    SetupRecordGuard guard;
    const SettingsBlock& s = g_SettingsBlock;
    const auto number = [](int64_t v) { return QJsonValue(static_cast<qint64>(v)); };
    const QString config = QStringLiteral("config");
    const QString ipconfig = QStringLiteral("ipconfig");
    changes = {
        {config, QStringLiteral("DPI"), number(s.DPI)},
        {config, QStringLiteral("Hori_L_R_Flag"), number(s.Hori_L_R_Flag)},
        {config, QStringLiteral("Hori_Bidi_Double"), number(s.Hori_Bidi_Double)},
        {config, QStringLiteral("Hori_Double"), number(s.Hori_Double)},
        {config, QStringLiteral("UVMode"), number(s.UVMode)},
        {config, QStringLiteral("itemDelete"), number(s.itemDelete)},
        {config, QStringLiteral("NoStepAndRepeat"), number(s.NoStepAndRepeat)},
        // The block keeps the address NUL-terminated in its 20 bytes; one
        // without the terminator (from a parameter file) ends with the block.
        {ipconfig, QStringLiteral("IP"), QString::fromLatin1(s.IP, static_cast<int>(strnlen(s.IP, sizeof s.IP)))},
        {ipconfig, QStringLiteral("Port"), number(s.Port)},
    };
  }
  if (!WriteAppSettings(changes)) LogPrintf("SaveSettingsJson: LumoraSetting.json left as it was\n");
}
