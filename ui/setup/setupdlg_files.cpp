// Parameter files of the settings dialog: the export and import of a whole
// parameter file (*.pfg: page values, settings values, white-function
// settings, carriage defaults, board words) from the base page and the UV
// lamp page, and the board's new parameter records on the vendor page
// (read, save, spit mode, and their own *.pfg file).
//
// Every board exchange runs on a worker through RunBoardAction, one after
// the other; the questions, the lamp slots with their printer-busy guards
// and the refresh run on the GUI thread between them. Every failed send of
// an import is counted and the import ends with one "保存失败"; the exports
// say when their file could not be written.
#include <QByteArray>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSpinBox>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <cstring>

#include "app/board_action.h"
#include "app/message_box.h"
#include "engine/link/command_jobs.h"
#include "engine/link/second_channel.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/le_bytes.h"
#include "engine/settings/log.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "ui/setup/color_order_check.h"
#include "ui/setup/setupdlg.h"
#include "ui_setupdlg.h"

uint8_t gLegacySpitPara[kLegacySpitRecordSize] = {};
int* gLampSendFailures = nullptr;

namespace {

const char kPfgFilter[] = "PFG File(*.pfg)";
constexpr uint8_t kSubModeSpitSwitch = 40;

// The record lengths a new-parameter block must carry, in block order.
constexpr uint32_t kNewParaRecordSizes[4] = {16, 12, 4, 8};
constexpr size_t kNewParaRecordAt[4] = {0, 20, 36, 44};

bool IsPfgName(const QString& name) { return QFileInfo(name).suffix().toLower() == QLatin1String("pfg"); }

QByteArray LocalPath(const QString& name) { return QFileInfo(name).absoluteFilePath().toLocal8Bit(); }

// The open dialog of both imports, starting in the current folder: the
// first chosen file, or empty when the operator did not accept. `show`
// false prepares the dialog and ends there.
QString AskPfgToOpen(QWidget* parent, bool show) {
  QFileDialog dialog(parent);
  dialog.setWindowTitle(SetupDlg::tr("打开PFG文件"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setDirectory(QDir::currentPath());
  dialog.setNameFilter(QString::fromLatin1(kPfgFilter));
  if (!show || dialog.exec() != QDialog::Accepted) return QString();
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

QString AskPfgToSave(QWidget* parent) {
  return QFileDialog::getSaveFileName(parent, SetupDlg::tr("保存PFG文件"), QDir::currentPath(),
                                      QString::fromLatin1(kPfgFilter));
}

// Both export buttons: the whole parameter file from the current values.
void ExportPfgFile(QWidget* parent) {
  const QString name = AskPfgToSave(parent);
  if (name.isEmpty() || !IsPfgName(name)) return;
  const QByteArray path = LocalPath(name);
  LogPrintf("fileName:%s\n", path.constData());
  if (StorePfgFile(path.constData()) != 1) ShowMessageBox(SetupDlg::tr("保存失败"), QString());
}

// The four records to the board: through the second channel on a board
// that carries them, else the wave-information job (which fails at once on
// this link, so an old board reports failure without a long wait).
bool SendNewParaRecords() {
  const bool newRecords = Zorn_IsNewParaSupported() != 0;
  return RunBoardAction("new parameter records write", [newRecords] {
           return newRecords ? Zorn_WRNewParaInfo2(1) : UL_GetWaveInfo(1);
         }) > 0;
}

// A block whose records do not carry their own lengths would be sent as
// something else than the board expects.
bool NewParaSizesValid(const uint8_t* block) {
  for (int i = 0; i < 4; ++i)
    if (GetLe32(block + kNewParaRecordAt[i]) != kNewParaRecordSizes[i]) return false;
  return true;
}

uint16_t Box16(const QSpinBox* box) { return static_cast<uint16_t>(box->value()); }

// Counts the lamp slots' send failures for the time of an import.
class LampFailureCount final {
 public:
  explicit LampFailureCount(int* counter) { gLampSendFailures = counter; }
  ~LampFailureCount() { gLampSendFailures = nullptr; }
  LampFailureCount(const LampFailureCount&) = delete;
  LampFailureCount& operator=(const LampFailureCount&) = delete;
};

}  // namespace

// ---------------------------------------------------------------------------
// Parameter file

void SetupDlg::ImportParaFile() { on_importcfgpushButton_2_clicked(); }

void SetupDlg::ExportParaFile() { on_exportcfgpushButton_2_clicked(); }

void SetupDlg::on_importcfgpushButton_clicked() { on_importcfgpushButton_2_clicked(); }

void SetupDlg::on_exportcfgpushButton_clicked() { ExportPfgFile(this); }

void SetupDlg::on_exportcfgpushButton_2_clicked() { ExportPfgFile(this); }

void SetupDlg::on_importcfgpushButton_2_clicked() {
  const QString name = AskPfgToOpen(this, true);
  if (name.isEmpty() || !IsPfgName(name)) return;
  const QByteArray path = LocalPath(name);
  const int read = ReadPfgFile(path.constData(), &gPfgRecord);
  if (read == PFG_REFUSED) {
    ShowMessageBox(tr("配置文件读取失败!"), QString());
    return;
  }
  // A file of the right kind whose sum does not match may be damaged: the
  // operator decides, knowing it.
  const QString question = read == PFG_SUM_MISMATCH ? tr("配置文件校验和不符，确定导入？") : tr("确定保存？");
  if (ShowMessageBox(question, QString()) != 1) return;

  // Apply and send. A group is backed up only once its send went through,
  // so a failed one stays unsaved and the next save sends it again.
  int failures = 0;
  const auto sent = [&failures](bool ok) {
    if (!ok) ++failures;
    return ok;
  };
  ApplyPfgFile(gPfgRecord);
  ApplyImportedAlignPara();
  if (sent(ApplyAndSendHeadPara())) BackupAllPara();
  if (sent(ApplyVoltageChange())) BackupAdvancedPara();
  ApplyChanAlignPara();
  if (sent(RunBoardAction("channel alignment save", [] { return SaveChanAlignPara(); }) == 1)) BackupChanAlignPara();
  SaveSettingsJson();
  sent(RunBoardAction("UV lamp registers save", [] { return SaveCarConfigRegs(); }) == 1);
  if (IsSpitSwitchChanged()) {
    ApplySpitSwitch();
    if (sent(RunBoardAction("spit switch save", [] { return UL_UpdateParaMode(kSubModeSpitSwitch); }) == 1))
      BackupSpitSwitch();
  }
  sent(SaveWhiteFuncConfig() == 1);
  ApplyImportedAlignPara();

  RefreshAllData(g_isPrinting.load() != 0);
  EmitRefreshAll();

  uint32_t uvMode;
  {
    SetupRecordGuard guard;
    uvMode = gUVMode;
  }
  gUVMode2Active = uvMode == 1 ? 1 : 0;

  // The lamp values of the mode, as the refresh has just shown them; each
  // slot keeps its printer-busy guard, and a refused guard is no failure.
  {
    LampFailureCount counting(&failures);
    if (gUVMode2Active == 0) {
      on_UVR2LOpenpushButton_clicked();
      on_UVL2ROpenpushButton_clicked();
      on_UVR2LClosepushButton_clicked();
      on_UVL2RClosepushButton_clicked();
      on_UVDistancepushButton_clicked();
    } else {
      on_pushButton_LOffset_Start_clicked();
      on_pushButton_LOffset_End_clicked();
      on_pushButton_ROffset_Start_clicked();
      on_pushButton_ROffset_End_clicked();
      on_pushButton_UVOffset_clicked();
    }
  }
  if (gUVMode2Active == 0) {
    qDebug() << "模式1";
    ui->stackedWidget->setCurrentWidget(ui->stackedWidgetPage1);
  } else {
    qDebug() << "模式2";
    ui->stackedWidget->setCurrentWidget(ui->page_5);
  }
  if (failures != 0) ShowMessageBox(tr("保存失败"), QString());
}

// ---------------------------------------------------------------------------
// The board's new parameters

void SetupDlg::on_pushButton_ReadNewPara_clicked() {
  LogPrintf("Read New Param!\n");
  if (gIsNewParaDataFlag2 == 0) return;
  RunBoardAction("new parameter records read", [] { return Zorn_WRNewParaInfo2(0); });
  RefreshNewParaData(false);
}

void SetupDlg::on_pushButton_SaveNewPara_clicked() {
  const QString spitTooShort = tr("闪喷时间不能比闪喷间隔时间短!");
  if (gIsNewParaDataFlag2 != 0) {
    DevNewParaBlock& b = g_DevNewPara;
    b.autoCleanSpit.SpitFreq = Box16(ui->spinBox_SpitFreq);
    b.autoCleanSpit.SpitNum = Box16(ui->spinBox_SpitNum);
    b.autoCleanSpit.SpitTime = Box16(ui->spinBox_SpitTime);
    b.autoCleanSpit.SpitInterval = Box16(ui->spinBox_SpitInterval);
    b.autoCleanSpit.EmptyFreq = Box16(ui->spinBox_EmptyFreq);
    b.autoCleanSpit.EmptyNumber = Box16(ui->spinBox_EmptyBumber);
    b.autoCleanSpit.SpitType = static_cast<uint16_t>(ui->comboBox_SpitType->currentIndex() + 1);
    b.prePrintSpit.PreSpitFreq = Box16(ui->spinBox_PreSpitFreq);
    b.prePrintSpit.PreSpitNum = Box16(ui->spinBox_PreSpitNum);
    b.prePrintSpit.PreSpitTime = Box16(ui->spinBox_PreSpitTime);
    b.prePrintSpit.PreSpitInterval = Box16(ui->spinBox_PreSpitInterval);
    b.prePrintSpit.PreEmptyFreq = Box16(ui->spinBox_PreEmptyFreq);
    b.prePrintSpit.PreEmptyNumber = Box16(ui->spinBox_PreEmptyBumber);
    b.accelPrintDistance.FpgaAccelDis = Box16(ui->spinBox_FpgaAccelDis);
    b.accelPrintDistance.McuAccelDis = Box16(ui->spinBox_McuAccelDis);
    b.paperMotorGearRatio.TransmissionRatio = static_cast<uint32_t>(ui->spinBox_TransmissionRatio->value());
    b.paperMotorGearRatio.AccelDistance = Box16(ui->spinBox_AccelDistance);
    b.paperMotorGearRatio.PapperSpeed = Box16(ui->spinBox_PapperSpeed);
    if (b.autoCleanSpit.SpitTime < b.autoCleanSpit.SpitInterval ||
        b.prePrintSpit.PreSpitTime < b.prePrintSpit.PreSpitInterval) {
      ShowMessageBox(spitTooShort, QString());
      return;
    }
  } else {
    uint8_t* r = gLegacySpitPara;
    PutLe16(r + 4, ui->comboBoxNewSpitSwitch->currentIndex() == 1 ? 1 : 0);
    PutLe16(r + 6, Box16(ui->spinBox_SpitFreq));
    PutLe16(r + 8, Box16(ui->spinBox_SpitNum));
    PutLe16(r + 10, Box16(ui->spinBox_SpitTime));
    PutLe16(r + 12, Box16(ui->spinBox_SpitInterval));
    PutLe16(r + 20, ui->comboBoxNewPreSpitSwitch->currentIndex() == 1 ? 1 : 0);
    PutLe16(r + 22, Box16(ui->spinBox_PreSpitFreq));
    PutLe16(r + 24, Box16(ui->spinBox_PreSpitNum));
    PutLe16(r + 26, Box16(ui->spinBox_PreSpitTime));
    PutLe16(r + 28, Box16(ui->spinBox_PreSpitInterval));
    PutLe16(r + 30, Box16(ui->spinBox_FpgaAccelDis));
    PutLe16(r + 32, Box16(ui->spinBox_McuAccelDis));
    if (GetLe16(r + 10) < GetLe16(r + 12) || GetLe16(r + 26) < GetLe16(r + 28)) {
      ShowMessageBox(spitTooShort, tr("注意"));
      return;
    }
  }
  if (ShowMessageBox(tr("确定保存？"), tr("注意")) != 1) return;
  ShowMessageBox(SendNewParaRecords() ? tr("保存成功!") : tr("保存失败!"), QString());
}

void SetupDlg::on_comboBox_SpitType_currentIndexChanged(int index) {
  // Only mode "6" takes its flash values from the dialog.
  const bool own = index == 5;
  for (QWidget* w : {static_cast<QWidget*>(ui->spinBox_SpitFreq), static_cast<QWidget*>(ui->spinBox_SpitNum),
                     static_cast<QWidget*>(ui->spinBox_SpitTime), static_cast<QWidget*>(ui->spinBox_SpitInterval),
                     static_cast<QWidget*>(ui->spinBox_EmptyFreq), static_cast<QWidget*>(ui->spinBox_EmptyBumber),
                     static_cast<QWidget*>(ui->spinBox_PreSpitFreq), static_cast<QWidget*>(ui->spinBox_PreSpitNum),
                     static_cast<QWidget*>(ui->spinBox_PreSpitTime), static_cast<QWidget*>(ui->spinBox_PreSpitInterval),
                     static_cast<QWidget*>(ui->spinBox_PreEmptyFreq),
                     static_cast<QWidget*>(ui->spinBox_PreEmptyBumber)})
    w->setEnabled(own);
}

void SetupDlg::on_pushButton_importNewPara_clicked() {
  const QString name = AskPfgToOpen(this, gIsNewParaDataFlag2 != 0);
  if (name.isEmpty() || !IsPfgName(name)) return;
  const QByteArray path = LocalPath(name);
  uint8_t file[kNewParaFileSize];
  // A block whose records lack their lengths is as unusable as a damaged one.
  if (!ReadNewParaFile(path.constData(), file) || !NewParaSizesValid(file + 4)) {
    ShowMessageBox(tr("保存失败!"), QString());
    return;
  }
  if (ShowMessageBox(tr("确定保存？"), QString()) != 1) return;
  // Records the board refuses do not replace the ones in memory.
  const DevNewParaBlock before = g_DevNewPara;
  ParseDevNewParaBlock(file + 4, &g_DevNewPara);
  if (!SendNewParaRecords()) {
    g_DevNewPara = before;
    ShowMessageBox(tr("保存失败!"), QString());
    return;
  }
  ShowMessageBox(tr("保存成功!"), QString());
  RefreshNewParaData(false);
}

void SetupDlg::on_pushButton_ExportNewPara_clicked() {
  const QString name = AskPfgToSave(this);
  LogPrintf("savePath:%s\n", name.toUtf8().constData());
  if (name.isEmpty() || !IsPfgName(name)) return;
  const QByteArray path = LocalPath(name);
  LogPrintf("fileName:%s\n", path.constData());
  if (StoreNewParaFile(path.constData()) != 1) ShowMessageBox(tr("保存失败!"), QString());
}
