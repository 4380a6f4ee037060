// The print-settings panel: its initialisation, refresh and edits, the save
// that sends the set-up to the board, and the two print-list check boxes
// that rewrite the settings file.
//
// An edit changes only the page values (PcAlignPara) or, for the white
// settings, nothing until the save reads the boxes. The save button shows
// whether the set-up differs from what was last sent.
#include <QByteArray>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "app/app_settings.h"
#include "app/board_action.h"
#include "app/message_box.h"
#include "engine/link/command_jobs.h"
#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/pipeline/channel_map.h"
#include "engine/pipeline/prn_file.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/mainwindow/ui_MainDlg.h"
#include "ui/pages/config_data.h"
#include "ui/pages/main_dialog.h"

namespace {

// Board values edited in the panel are written bit by bit into PcAlignPara under SetupRecordGuard.
// After each edit, IsPrintSetupChanged decides whether the save button shows, and the values shown
// are mirrored to MainDialog's main page through refreshUi under kSettingsPage. initPrintSetup
// fills the combo boxes only on its first call, guarded by once. On every call it enables controls
// from active and isPrinting, then reads PcAlignPara and the white-function snapshot back into the
// controls, whose handlers may run and write the values again. The save copies the boxes into
// g_WhiteFuncTemp and confirms the machine is idle, then copies PcAlignPara into UI_CurSetting and
// sends it; UI_BakSetting follows only when the board returns 1.
constexpr const char* kSettingsPage = uipage::kMain;

// Speed codes by the speed box's index (the box offers the first two).
constexpr uint8_t kSpeedCodes[8] = {5, 7, 6, 14, 15, 0, 0, 0};

// A board that keeps one voltage record per speed in MulParas says so by
// these two tag words.
constexpr uint16_t kMulParasTag1 = 13343;
constexpr uint16_t kMulParasTag2 = 61763;
// MulParas offsets of the per-speed voltage records (H, L, vsd3, vsd4).
constexpr int kMulParasLowSpeed = 80;
// Each record is four bytes long, so speed index 0 reads bytes 80 to 83 and index 1 reads bytes 84
// to 87. This is why the speed edit adds 4 * index to the low-speed offset.
constexpr int kMulParasHighSpeed = 84;

// Set by the first initPrintSetup so the boxes are filled only once; ResetPrintSetupOnceForTests
// clears it.
bool once = false;

void PushSetting(const char* key, const QVariant& value) { MainDialog::instance()->refreshUi(key, value, kSettingsPage); }

// Reads one value of the page record under the settings lock.
template <typename F>
auto Page(F read) {
  // The guard lives for the whole call, so the value is copied out while the lock is held.
  SetupRecordGuard guard;
  return read(PcAlignPara);
}

bool HasPerSpeedVoltages() {
  SetupRecordGuard guard;
  return UI_CurSetting.tag1 == kMulParasTag1 && UI_CurSetting.tag2 == kMulParasTag2;
}

// The save button and its mirror.
void ShowSaveButton(Ui::MainDlg* ui, bool changed) {
  // The button is visible exactly while changed is true, and the mirror gets the same flag.
  ui->savesetuppushButton->setVisible(changed);
  MainDialog::instance()->refreshUiBool(uikey::kPrintConfigSave, changed, kSettingsPage);
}

// Pattern offsets are kept in hundredths of a millimetre, rounded to the
// nearest hundredth (0.29 is 29, not 28).
int32_t Hundredths(double millimetres) { return static_cast<int32_t>(std::lround(millimetres * 100.0)); }

// The index a value of 0 to 3 gives, and the mapped strip-output value.
int StripOutputIndex(uint8_t rev0) {
  // Bits 4 and 5 of rev0 choose the strip output. Values 1 and 2 keep their index, while 0 and 3
  // both show index 0. For example, rev0 0x20 gives index 2 and 0x30 gives index 0.
  const int v = (rev0 >> 4) & 3;
  return v == 1 || v == 2 ? v : 0;
}

// Sets a combo box and pushes what it shows.
void SetAndPush(QComboBox* box, int index, const char* key) {
  // The index pushed is the one the box reports after the set, so the mirror shows what the box
  // shows.
  box->setCurrentIndex(index);
  PushSetting(key, box->currentIndex());
}

// The colour order of the status banner: the six order values as letters,
// or the plain order when one of them is out of range.
QString ColourOrderText(const uint8_t order[3]) {
  static const char kLetters[] = "KCMYcm";
  // The letters are indexed only after the check, since value - 1 must fall among the six letters.
  if (!Zorn_CheckColorArray(order)) return QString::fromLatin1(kLetters);
  QString text;
  for (int i = 0; i < 6; ++i) {
    // Each byte holds two four-bit values, low nibble first. A byte 0x21 gives 1 and then 2, which
    // is "KC".
    const int value = (order[i / 2] >> (4 * (i % 2))) & 0x0F;
    text += QLatin1Char(kLetters[value - 1]);
  }
  return text;
}

// The status banner: board identity, versions, device codes, model, encoder,
// status characters, the board's para bytes and the build stamp, then the
// colour order.
QString StatusBannerText(const QString& headPart) {
  // The snapshot is taken once, so BoardFlags and para below come from the same copy.
  const UISetupPara cur = SnapshotCurSetting();
  // A CPU version letter that is no ASCII letter shows, and stays, as '-'.
  uint8_t cpuLetter = gCarVersionLetter.load();
  if (!((cpuLetter >= 'A' && cpuLetter <= 'Z') || (cpuLetter >= 'a' && cpuLetter <= 'z'))) {
    cpuLetter = '-';
    gCarVersionLetter.store(cpuLetter);
  }
  QString firstCode, secondCode;
  {
    SetupRecordGuard guard;
    // The code texts are fixed char arrays that need not end in a zero, so qstrnlen stops the read
    // at the array size.
    firstCode = QString::fromLatin1(gCarCodeText, static_cast<int>(qstrnlen(gCarCodeText, sizeof gCarCodeText)));
    secondCode = QString::fromLatin1(gMainCodeText, static_cast<int>(qstrnlen(gMainCodeText, sizeof gMainCodeText)));
  }
  // The first character is always V. The second is V when bit 0x20 of BoardFlags is set, the third
  // is * when bit 0x40 is set, and the fourth is W when white is supported. For example, flags
  // 0x60 without white give "VV**". The trailing zero lets QLatin1String read the array as a C
  // string.
  const char status[5] = {'V', (cur.BoardFlags & 0x20) ? 'V' : '*', (cur.BoardFlags & 0x40) ? '*' : 'V',
                          Zorn_IsWhiteSupported() ? 'W' : '*', 0};

  // Built piece by piece: a zero among the character fields ends the text
  // there, as a formatted C string would.
  QString text;
  bool ended = false;
  auto chr = [&](uint8_t c) {
    if (ended || c == 0) {
      ended = true;
      return;
    }
    text += QChar::fromLatin1(static_cast<char>(c));
  };
  auto str = [&](const QString& s) {
    if (!ended) text += s;
  };
  str(QStringLiteral("V162"));
  chr(Zorn_GetBoardTag());
  // A zero second identity character is left out: as a character of the
  // text it would end the banner before the versions.
  if (const uint8_t subTag = Zorn_GetBoardSubTag()) chr(subTag);
  str(QStringLiteral(" ") + headPart + QStringLiteral("NETT CV") + QString::number(gCarVersion.load()));
  chr(cpuLetter);
  str(QStringLiteral(" FV") + QString::number(gFpgaVersion.load()));
  chr(gFpgaVersionLetter.load());
  str(QStringLiteral(" UV") + QString::number(gMainVersion.load()) + QStringLiteral(" DEV:") + firstCode +
      QStringLiteral("-") + secondCode + QStringLiteral("  ") +
      QLatin1String(gBoardLanguage.load() == 2 ? "ENG" : "CHN") + QStringLiteral(" PID:") +
      QString::number(gCurMachineRow ? gCurMachineRow->pid : 0) + QStringLiteral(" Enc"));
  // The letter is 'A' plus the low three bits of the encoder type, so it runs from 'A' to 'H'.
  chr(static_cast<uint8_t>('A' + (Zorn_GetEncType() & 7)));
  str(QStringLiteral(" ") + QLatin1String(status) + QStringLiteral(" "));
  // The para bytes are written from index 3 down to 0, each as two hex digits padded with zeros.
  for (int i = 3; i >= 0; --i) str(QStringLiteral("%1").arg(cur.para[i], 2, 16, QLatin1Char('0')));
  str(QStringLiteral(" (") + buildDateText() + QStringLiteral(")"));

  // Three order bytes; the check also logs the byte after them, so four
  // are copied (chantable has eight).
  uint8_t order[4];
  {
    SetupRecordGuard guard;
    std::memcpy(order, PcAlignPara.chantable + 2, sizeof order);
  }
  return text + QStringLiteral("           ") + ColourOrderText(order);
}

}  // namespace

// Lets a test run initPrintSetup's first-call setup again.
void ResetPrintSetupOnceForTests() { once = false; }

// When active is false, the print and motion controls are disabled and hidden, and the call
// returns before any value is read. When active is true, the start button stays enabled even while
// printing, and on_startprintbtn_clicked refuses the click instead.
void MainDlg::initPrintSetup(bool active, bool isPrinting) {
  if (!once) {
    once = true;
    LoadMachineTypeDefaults(&gMachineDefaults, 0);
    InitUISetupPara();
    gPatternRequest.resolutionIndex = 1;
    ClearFilePrintRequest();

    // The branding record as the configuration program left it. A file
    // shorter than the record reads zeros for the rest.
    QFile file("./config.txt");
    // A missing file is passed over in silence; only a file that exists but cannot be opened
    // raises the warning.
    if (file.exists()) {
      if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(this, tr("警告"), QString::fromUtf8("打开配置文件失败，无法加载上一次配置软件修改的结果"),
                             QMessageBox::Ok);
      } else {
        ConfigData record;
        const qint64 got = file.read(reinterpret_cast<char*>(record.bytes.data()), ConfigData::kSize);
        // The product name goes into the banner only when some bytes were read and the record's
        // start-name flag is 2.
        if (got > 0 && record.startNameFlag() == 2) ui->statebarlabel->setText(record.productName());
        file.close();
      }
    }

    struct Fill {
      QComboBox* box;
      const char* key;
      QStringList items;
    };
    const Fill fills[] = {
        {ui->printdircomboBox, uikey::kDirSettingCombox, {tr("双向"), tr("单向")}},
        {ui->printspeedcomboBox, uikey::kSpeedSettingCombox, {tr("低速"), tr("高速")}},
        {ui->softencomboBox, uikey::kSoftSettingCombox, {tr("关"), tr("低"), tr("中"), tr("高")}},
        {ui->print_mode, uikey::kPrintModelCombox, {tr("默认模式"), tr("均匀模式")}},
        {ui->softenmodecomboBox, uikey::kSoftModelCombox, {tr("默认"), tr("模式1"), tr("模式2"), tr("模式3")}},
        {ui->comboBox_HighPass, uikey::kHighIncrementCombox, {tr("否"), tr("是")}},
        {ui->wcsetcomboBox, uikey::kColorWhiteCombox,
         {tr("白彩都出"), tr("单出白"), tr("单出彩"), tr("单出光油"), tr("单出胶水")}},
        {ui->wcseqcomboBox, uikey::kColorWhiteOrderCombox, {tr("白彩"), tr("彩白")}},
        {ui->colorstripoutputcomboBox, uikey::kColorStripOutCombox, {tr("双头彩条"), tr("白墨彩条"), tr("彩墨彩条")}},
        {ui->colorstripcomboBox, uikey::kColorStripCombox, {tr("关"), tr("左边"), tr("右边"), tr("双边")}},
    };
    for (const Fill& f : fills) {
      f.box->clear();
      for (const QString& item : f.items) f.box->addItem(item);
      // Each box's items are pushed as a list, so the mirror offers the same choices.
      PushSetting(f.key, f.items);
    }
    ui->savesetuppushButton->hide();
    MainDialog::instance()->refreshUiBool(uikey::kPrintConfigSave, false, kSettingsPage);
  }

  // All of these follow active first; the printing state narrows them further below.
  for (QWidget* w : {static_cast<QWidget*>(ui->printterviewtabWidget), static_cast<QWidget*>(ui->settingTabWidget),
                     static_cast<QWidget*>(ui->addfilebtn), static_cast<QWidget*>(ui->delfilebtn),
                     static_cast<QWidget*>(ui->nozzletestbtn), static_cast<QWidget*>(ui->autocleanbtn),
                     static_cast<QWidget*>(ui->manualcleanbtn), static_cast<QWidget*>(ui->MoisturizinglineBtn),
                     static_cast<QWidget*>(ui->stopcleanbtn), static_cast<QWidget*>(ui->scraperbtn),
                     static_cast<QWidget*>(ui->flashbtn), static_cast<QWidget*>(ui->stopflashbtn),
                     static_cast<QWidget*>(ui->alignbtn), static_cast<QWidget*>(ui->setbtn)})
    w->setEnabled(active);
  setMotionButtonsEnabled(active);
  for (QWidget* w : {ui->startprintbtn, ui->pauseprintbtn, ui->continueprintbtn, ui->abortprintbtn})
    w->setEnabled(active);

  if (!active) {
    for (QWidget* w : {static_cast<QWidget*>(ui->startprintbtn), static_cast<QWidget*>(ui->delfilebtn),
                       static_cast<QWidget*>(ui->pauseprintbtn), static_cast<QWidget*>(ui->continueprintbtn),
                       static_cast<QWidget*>(ui->abortprintbtn), static_cast<QWidget*>(ui->nozzletestbtn),
                       static_cast<QWidget*>(ui->leftbtn), static_cast<QWidget*>(ui->rightbtn),
                       static_cast<QWidget*>(ui->spinBoxmove), static_cast<QWidget*>(ui->spinBoxpaper),
                       static_cast<QWidget*>(ui->stopcar), static_cast<QWidget*>(ui->homebtn),
                       static_cast<QWidget*>(ui->originposbtn), static_cast<QWidget*>(ui->bottombtn),
                       static_cast<QWidget*>(ui->upbtn), static_cast<QWidget*>(ui->stoppaper),
                       static_cast<QWidget*>(ui->getZ), static_cast<QWidget*>(ui->savaZ),
                       static_cast<QWidget*>(ui->ZValue)})
      w->hide();
    // The inactive case stops here, so no value is read back and the banner keeps its text.
    return;
  }

  ui->startprintbtn->show();
  ui->delfilebtn->show();
  // Pause, continue and abort are hidden on every active call, whether or not a job is printing.
  for (QWidget* w : {ui->pauseprintbtn, ui->continueprintbtn, ui->abortprintbtn}) w->hide();
  for (QWidget* w : {static_cast<QWidget*>(ui->nozzletestbtn), static_cast<QWidget*>(ui->leftbtn),
                     static_cast<QWidget*>(ui->rightbtn), static_cast<QWidget*>(ui->spinBoxmove),
                     static_cast<QWidget*>(ui->spinBoxpaper), static_cast<QWidget*>(ui->stopcar),
                     static_cast<QWidget*>(ui->homebtn), static_cast<QWidget*>(ui->originposbtn),
                     static_cast<QWidget*>(ui->bottombtn), static_cast<QWidget*>(ui->upbtn),
                     static_cast<QWidget*>(ui->stoppaper)})
    w->show();
  // While printing, the connection, file, maintenance and setting controls are disabled, and they
  // are enabled again once printing has ended.
  for (QWidget* w : {static_cast<QWidget*>(ui->conncetbtn), static_cast<QWidget*>(ui->addfilebtn),
                     static_cast<QWidget*>(ui->alignbtn), static_cast<QWidget*>(ui->setbtn),
                     static_cast<QWidget*>(ui->nozzletestbtn), static_cast<QWidget*>(ui->autocleanbtn),
                     static_cast<QWidget*>(ui->settingTabWidget), static_cast<QWidget*>(ui->manualcleanbtn),
                     static_cast<QWidget*>(ui->MoisturizinglineBtn), static_cast<QWidget*>(ui->stopcleanbtn),
                     static_cast<QWidget*>(ui->scraperbtn), static_cast<QWidget*>(ui->flashbtn),
                     static_cast<QWidget*>(ui->stopflashbtn)})
    w->setEnabled(!isPrinting);
  setMotionButtonsEnabled(!isPrinting);

  // The values, read afresh: each setting may run its control's handler.
  const uint8_t dir = Page([](auto& p) { return p.PrintDir; });
  // PrintDir 10 gives index 1, 20 gives index 2, and any other value gives index 0. The direction
  // handler writes index 0 back as 11.
  SetAndPush(ui->printdircomboBox, dir == 10 ? 1 : dir == 20 ? 2 : 0, uikey::kDirSettingCombox);
  const uint8_t spd = Page([](auto& p) { return p.PrintSpeed; });
  // Only codes 5 and 7, the two the box offers, move the box; any other code leaves it where it
  // is.
  if (spd == 5 || spd == 7) SetAndPush(ui->printspeedcomboBox, spd == 5 ? 0 : 1, uikey::kSpeedSettingCombox);
  refreshHeadChoice(true);
  LogPrintf("PcAlignPara.printsetup.d4cmode :%d\n", Page([](auto& p) { return p.d4cmode; }));
  // The soften level sits in bits 0 and 1, stored as 3 minus the index, so bits 01 give index 2.
  // The byte is read again for the mode because the level's handler may just have rewritten it.
  SetAndPush(ui->softencomboBox, 3 - (Page([](auto& p) { return p.chantable[0]; }) & 3), uikey::kSoftSettingCombox);
  // The soften mode sits in bits 6 and 7 of the same byte.
  SetAndPush(ui->softenmodecomboBox, (Page([](auto& p) { return p.chantable[0]; }) >> 6) & 3, uikey::kSoftModelCombox);
  const WhiteFuncSettings saved = SnapshotWhiteFunc();
  SetAndPush(ui->comboBox_HighPass, saved.HighPass == 1 ? 1 : 0, uikey::kHighIncrementCombox);
  SetAndPush(ui->print_mode, saved.printmode == 1 ? 1 : 0, uikey::kPrintModelCombox);
  SetAndPush(ui->colorstripoutputcomboBox, StripOutputIndex(Page([](auto& p) { return p.rev0; })),
             uikey::kColorStripOutCombox);
  SetAndPush(ui->colorstripcomboBox, Page([](auto& p) { return p.chantable[6]; }) & 3, uikey::kColorStripCombox);
  // The strip ink quantity sits in bits 6 and 7 of rev0, above the output bits.
  SetAndPush(ui->comboBox_StripInkQua, (Page([](auto& p) { return p.rev0; }) >> 6) & 3, uikey::kColorStripPerCombox);
  // The white settings come from the saved snapshot, not from PcAlignPara: their edits only
  // compare against it, and only the save writes them.
  ui->wcsetcomboBox->setCurrentIndex(saved.wcset);
  ui->wcseqcomboBox->setCurrentIndex(saved.wcseq);
  PushSetting(uikey::kColorWhiteCombox, ui->wcsetcomboBox->currentIndex());
  PushSetting(uikey::kColorWhiteOrderCombox, ui->wcseqcomboBox->currentIndex());
  const uint8_t colors = Page([](auto& p) { return p.colors; });
  // colors holds the strip width in its low nibble and the spacing in its high nibble, so 0x35
  // shows width 5 and spacing 3.
  ui->stripwidthdoubleSpinBox->setValue(colors & 0x0F);
  ui->stripspacingdoubleSpinBox->setValue(colors >> 4);
  PushSetting(uikey::kColorStripWidthSpinbox, colors & 0x0F);
  PushSetting(uikey::kColorStripDistCombox, colors >> 4);
  // Offsets are kept in hundredths of a millimetre, so a saved 150 shows as 1.5.
  ui->patternxoffsetdoubleSpinBox->setValue(saved.xoffset / 100.0);
  ui->patternyoffsetdoubleSpinBox->setValue(saved.yoffset / 100.0);
  PushSetting(uikey::kPatternXOffsetSpinbox, saved.xoffset / 100.0);
  PushSetting(uikey::kPatternYOffsetSpinbox, saved.yoffset / 100.0);

  ui->statebarlabel->setText(StatusBannerText(QStringLiteral("XP600 %1H ").arg(Zorn_GetMechHeadNum())));
}

void MainDlg::refreshPrintSetup() {
  const WhiteFuncSettings saved = SnapshotWhiteFunc();
  ui->print_mode->setCurrentIndex(saved.printmode);
  ui->wcsetcomboBox->setCurrentIndex(saved.wcset);
  ui->wcseqcomboBox->setCurrentIndex(saved.wcseq);
  PushSetting(uikey::kColorWhiteCombox, ui->wcsetcomboBox->currentIndex());
  PushSetting(uikey::kColorWhiteOrderCombox, ui->wcseqcomboBox->currentIndex());

  int channel;
  {
    SetupRecordGuard guard;
    channel = g_WhiteFuncTemp.channel;
  }
  // Channels 0, 9 and 10 hide the white choice and order, both here and in the mirror; every other
  // channel shows them.
  const bool white = !(channel == 0 || channel == 9 || channel == 10);
  for (QWidget* w : {static_cast<QWidget*>(ui->wcsetlabel), static_cast<QWidget*>(ui->wcsetlabel_2),
                     static_cast<QWidget*>(ui->wcsetcomboBox), static_cast<QWidget*>(ui->wcseqcomboBox)})
    w->setVisible(white);
  for (const char* key : {uikey::kColorWhiteLabel, uikey::kColorWhiteCombox, uikey::kColorWhiteOrderLabel, uikey::kColorWhiteOrderCombox})
    MainDialog::instance()->refreshUiBool(key, white, kSettingsPage);

  // Here the head part is fixed text, while initPrintSetup builds it from the mechanical head
  // count.
  ui->statebarlabel->setText(StatusBannerText(QStringLiteral(" XP600 2H ")));
}

void MainDlg::setMotionButtonsEnabled(bool enable) {
  for (QWidget* w : {static_cast<QWidget*>(ui->upbtn), static_cast<QWidget*>(ui->leftbtn),
                     static_cast<QWidget*>(ui->rightbtn), static_cast<QWidget*>(ui->bottombtn),
                     static_cast<QWidget*>(ui->homebtn), static_cast<QWidget*>(ui->originposbtn),
                     static_cast<QWidget*>(ui->getZ), static_cast<QWidget*>(ui->savaZ),
                     static_cast<QWidget*>(ui->ZValue), static_cast<QWidget*>(ui->stopcar),
                     static_cast<QWidget*>(ui->stoppaper), static_cast<QWidget*>(ui->spinBoxmove),
                     static_cast<QWidget*>(ui->spinBoxpaper)})
    w->setEnabled(enable);
  QJsonObject state;
  state.insert("enable", enable);
  // Each motion key in the mirror gets the same object, whose "enable" field holds the flag.
  for (const char* key : {uikey::kCarMoveLeft, uikey::kCarMoveRight, uikey::kCarMoveForward, uikey::kCarMoveBackward,
                          uikey::kCarMoveHome, uikey::kCarMoveOriginal, uikey::kMaintNozzleTest})
    PushSetting(key, state);
}

void MainDlg::removeFolderFiles(const QString& folder) {
  const QDir dir(folder);
  // Files and symbolic links directly in the folder are removed, hidden and system ones included.
  // Subfolders are listed but neither removed nor entered, and failed removals are ignored.
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Drives | QDir::System |
                                                      QDir::Hidden | QDir::NoDotAndDotDot,
                                                  QDir::Unsorted)) {
    if (entry.isFile() || entry.isSymLink()) QFile::remove(entry.absoluteFilePath());
  }
}

// --- edits ---------------------------------------------------------------

void MainDlg::on_selectheadcomboBox1_currentIndexChanged(int index) {
  // Nothing is stored until m_headChoiceReady is set. Index 0 stores d4cmode 2, index 1 stores 1
  // and index 2 stores 0. Any other index leaves d4cmode as it is but still refreshes the save
  // button.
  if (!m_headChoiceReady) return;
  {
    SetupRecordGuard guard;
    switch (index) {
      case 0: PcAlignPara.d4cmode = 2; break;
      case 1: PcAlignPara.d4cmode = 1; break;
      case 2: PcAlignPara.d4cmode = 0; break;
      default: break;
    }
  }
  ShowSaveButton(ui, IsPrintSetupChanged() != 0);
}

void MainDlg::on_printspeedcomboBox_currentIndexChanged(int index) {
  // An index outside the table (a forwarded value, or no item) stores nothing.
  if (index < 0 || index >= 8) {
    LogPrintf("print speed index %d ignored\n", index);
    return;
  }
  {
    SetupRecordGuard guard;
    PcAlignPara.PrintSpeed = kSpeedCodes[index];
  }
  // On a board with per-speed records, a changed speed loads that speed's four bytes into
  // res1Bidi, so index 1 copies MulParas bytes 84 to 87. Back at the saved speed, the last-saved
  // HeadSpacing[1] values are restored into both res1Bidi and the current row, replacing any
  // unsaved voltage edits.
  if (HasPerSpeedVoltages()) {
    SetupRecordGuard guard;
    HeadSpacingRow& cur = UI_CurSetting.HeadSpacing[1];
    if (IsPrintSpeedChanged()) {
      // Index 0 takes the record of speed code 5, index 1 that of code 7.
      std::memcpy(PcAlignPara.res1Bidi, UI_CurSetting.MulParas + kMulParasLowSpeed + 4 * index, 4);
    } else {
      const HeadSpacingRow& bak = UI_BakSetting.HeadSpacing[1];
      const uint8_t values[4] = {bak.H, bak.L, bak.vsd3, bak.vsd4};
      std::memcpy(PcAlignPara.res1Bidi, values, 4);
      cur.H = values[0];
      cur.L = values[1];
      cur.vsd3 = values[2];
      cur.vsd4 = values[3];
    }
  }
  ShowSaveButton(ui, IsPrintSetupChanged() != 0);
}

void MainDlg::on_printdircomboBox_currentIndexChanged(int index) {
  {
    SetupRecordGuard guard;
    // Index 1 stores 10 and index 2 stores 20; any other index, including -1, stores 11.
    PcAlignPara.PrintDir = index == 1 ? 10 : index == 2 ? 20 : 11;
  }
  ShowSaveButton(ui, IsPrintSetupChanged() != 0);
}

void MainDlg::on_softencomboBox_currentIndexChanged(int index) {
  // Indexes 0 to 3 store 3 - index in bits 0 and 1, so index 1 stores 2. Any other index also
  // stores 2.
  const uint8_t level = index >= 0 && index <= 3 ? static_cast<uint8_t>(3 - index) : 2;
  {
    SetupRecordGuard guard;
    PcAlignPara.chantable[0] = static_cast<uint8_t>((PcAlignPara.chantable[0] & ~0x03) | level);
  }
  ShowSaveButton(ui, IsPrintSetupChanged() != 0);
}

void MainDlg::on_softenmodecomboBox_currentIndexChanged(int index) {
  // Indexes 0 to 3 go into bits 6 and 7; any other index stores mode 0 there.
  const uint8_t mode = index >= 0 && index <= 3 ? static_cast<uint8_t>(index) : 0;
  {
    SetupRecordGuard guard;
    PcAlignPara.chantable[0] = static_cast<uint8_t>((PcAlignPara.chantable[0] & ~0xC0) | mode << 6);
  }
  ShowSaveButton(ui, IsPrintSetupChanged() != 0);
}

void MainDlg::on_colorstripcomboBox_currentIndexChanged(int index) {
  // Only indexes 0 to 3 replace bits 0 and 1 of chantable[6]. Any other index leaves the byte
  // alone, but the button is still refreshed.
  if (index >= 0 && index <= 3) {
    SetupRecordGuard guard;
    PcAlignPara.chantable[6] = static_cast<uint8_t>((PcAlignPara.chantable[6] & ~0x03) | index);
  }
  ShowSaveButton(ui, IsPrintSetupChanged() != 0);
}

void MainDlg::on_colorstripoutputcomboBox_currentIndexChanged(int index) {
  // No item (-1) leaves the byte alone: shifted in whole it would also set
  // the ink-quantity bits.
  if (index >= 0 && index <= 3) {
    SetupRecordGuard guard;
    PcAlignPara.rev0 = static_cast<uint8_t>((PcAlignPara.rev0 & ~0x30) | index << 4);
  }
  ShowSaveButton(ui, IsPrintSetupChanged() != 0);
}

void MainDlg::on_comboBox_StripInkQua_currentIndexChanged(int index) {
  if (index >= 0 && index <= 3) {
    SetupRecordGuard guard;
    // The ink quantity replaces bits 6 and 7 of rev0, leaving the output bits 4 and 5 untouched.
    PcAlignPara.rev0 = static_cast<uint8_t>((PcAlignPara.rev0 & ~0xC0) | index << 6);
  }
  ShowSaveButton(ui, IsPrintSetupChanged() != 0);
}

void MainDlg::on_stripwidthdoubleSpinBox_valueChanged(double value) {
  // The value is truncated to an integer and only its low four bits are kept, so 17.0 stores 1.
  const uint8_t width = static_cast<uint8_t>(static_cast<int>(value) & 0x0F);
  {
    SetupRecordGuard guard;
    PcAlignPara.colors = static_cast<uint8_t>((PcAlignPara.colors & 0xF0) | width);
  }
  ShowSaveButton(ui, IsPrintSetupChanged() != 0);
}

void MainDlg::on_stripspacingdoubleSpinBox_valueChanged(double value) {
  const uint8_t spacing = static_cast<uint8_t>(static_cast<int>(value) & 0x0F);
  {
    SetupRecordGuard guard;
    // The spacing takes the high nibble, keeping the width in the low one; 3.0 over width 5 gives
    // 0x35.
    PcAlignPara.colors = static_cast<uint8_t>((PcAlignPara.colors & 0x0F) | spacing << 4);
  }
  ShowSaveButton(ui, IsPrintSetupChanged() != 0);
}

void MainDlg::on_print_mode_currentIndexChanged(int index) {
  // Only this box is compared with the saved value here; nothing is stored until the save.
  ShowSaveButton(ui, index != SnapshotWhiteFunc().printmode);
}

void MainDlg::on_comboBox_HighPass_currentIndexChanged(int index) {
  ShowSaveButton(ui, index != SnapshotWhiteFunc().HighPass);
}

void MainDlg::on_wcsetcomboBox_currentIndexChanged(int index) {
  ShowSaveButton(ui, index != SnapshotWhiteFunc().wcset);
}

void MainDlg::on_wcseqcomboBox_currentIndexChanged(int index) {
  ShowSaveButton(ui, index != SnapshotWhiteFunc().wcseq);
}

void MainDlg::on_patternxoffsetdoubleSpinBox_valueChanged(double value) {
  // The comparison is made in hundredths, so 0.294 mm rounds to 29 and matches a saved 29.
  ShowSaveButton(ui, Hundredths(value) != SnapshotWhiteFunc().xoffset);
}

void MainDlg::on_patternyoffsetdoubleSpinBox_valueChanged(double value) {
  ShowSaveButton(ui, Hundredths(value) != SnapshotWhiteFunc().yoffset);
}

void MainDlg::on_doubleSpinBox_softenPercent_valueChanged(double value) {
  // The spin box value is compared directly with the board's current soften percent.
  ShowSaveButton(ui, value != Zorn_GetSoftPercent());
}

// The flag is true only for index 0.
void MainDlg::on_printsinglecomboBox_currentIndexChanged(int index) { m_printSingleFlag = index == 0; }

void MainDlg::on_PrintType1checkBox_clicked(bool) {
  // A checked box stores 0 and an unchecked one stores 1. The value goes into memory first and
  // then into the settings file; a failed write is only logged, and the memory value stays.
  const uint32_t value = ui->PrintType1checkBox->isChecked() ? 0 : 1;
  g_SettingsBlock.NoStepAndRepeat = value;
  if (!WriteAppSettings({{"config", "NoStepAndRepeat", static_cast<int>(value)}}))
    LogPrintf("NoStepAndRepeat not written to %s\n", kAppSettingsFile);
}

void MainDlg::on_PrintType1checkBox_2_clicked() {
  const uint32_t value = ui->PrintType1checkBox_2->isChecked() ? 1 : 0;
  // With itemDelete at 1, printStateSlot removes finished entries from the print list.
  g_SettingsBlock.itemDelete = value;
  if (!WriteAppSettings({{"config", "itemDelete", static_cast<int>(value)}}))
    LogPrintf("itemDelete not written to %s\n", kAppSettingsFile);
  LogPrintf("cascasca = %d\n", value);
}

void MainDlg::on_PrintType2checkBox_clicked(bool) {}

// --- save ----------------------------------------------------------------

void MainDlg::on_savesetuppushButton_clicked() {
  {
    SetupRecordGuard guard;
    // The white settings are written and saved before the idle confirmation, so a refused
    // confirmation still keeps them while nothing is sent to the board.
    g_WhiteFuncTemp.printmode = ui->print_mode->currentIndex();
    g_WhiteFuncTemp.wcset = ui->wcsetcomboBox->currentIndex();
    g_WhiteFuncTemp.wcseq = ui->wcseqcomboBox->currentIndex();
    g_WhiteFuncTemp.xoffset = Hundredths(ui->patternxoffsetdoubleSpinBox->value());
    g_WhiteFuncTemp.yoffset = Hundredths(ui->patternyoffsetdoubleSpinBox->value());
    g_WhiteFuncTemp.HighPass = ui->comboBox_HighPass->currentIndex();
  }
  SaveWhiteFuncConfig();

  if (!ConfirmPrintCfgIdle(tr("请确认机器没有进行列印作业"))) return;

  bool sent = true;
  if (HasPerSpeedVoltages()) {
    // A per-speed record whose send failed stays pending, so the next save
    // sends it again.
    if (IsPrintSpeedChanged()) {
      SetupRecordGuard guard;
      const HeadSpacingRow& row = UI_CurSetting.HeadSpacing[1];
      // The record for the current speed is written at offset 84 for code 7 and at 80 for any
      // other code.
      const int at = UI_CurSetting.PrintSpeed == 7 ? kMulParasHighSpeed : kMulParasLowSpeed;
      const uint8_t values[4] = {row.H, row.L, row.vsd3, row.vsd4};
      bool changed = false;
      for (int i = 0; i < 4; ++i) {
        if (UI_CurSetting.MulParas[at + i] != values[i]) {
          UI_CurSetting.MulParas[at + i] = values[i];
          changed = true;
        }
      }
      // Only a byte that differs marks the save as pending. A flag left pending by an earlier
      // failed send stays set and triggers the send below.
      if (changed) SetSave2Pending(1);
    }
    if (GetSave2Pending() == 1) {
      // Only a result of 1 from the board clears the pending flag.
      if (RunBoardAction("save per-speed voltages", [] { return UL_UpdateParaMode(UPDATE_PARA_MULPARAS_2); }) == 1)
        SetSave2Pending(0);
      else
        sent = false;
    }
    SetupRecordGuard guard;
    HeadSpacingRow& row = UI_CurSetting.HeadSpacing[1];
    // The current row takes res1Bidi, the bytes the speed edit loaded or restored.
    row.H = PcAlignPara.res1Bidi[0];
    row.L = PcAlignPara.res1Bidi[1];
    row.vsd3 = PcAlignPara.res1Bidi[2];
    row.vsd4 = PcAlignPara.res1Bidi[3];
  }

  {
    SetupRecordGuard guard;
    // PcAlignPara's values are copied into UI_CurSetting before the send, with seven chantable
    // bytes and the soften percent truncated to an integer.
    UI_CurSetting.PrintDir = PcAlignPara.PrintDir;
    UI_CurSetting.PrintSpeed = PcAlignPara.PrintSpeed;
    UI_CurSetting.LinePass = PcAlignPara.LinePass;
    UI_CurSetting.Resolution = PcAlignPara.Resolution;
    UI_CurSetting.d4c = PcAlignPara.d4cmode;
    UI_CurSetting.headnum = PcAlignPara.headnum;
    UI_CurSetting.colors = PcAlignPara.colors;
    UI_CurSetting.rev0 = PcAlignPara.rev0;
    UI_CurSetting.rev1 = PcAlignPara.rev1;
    std::memcpy(UI_CurSetting.chantable, PcAlignPara.chantable, 7);
    UI_CurSetting.SoftPercent = static_cast<uint16_t>(static_cast<int>(ui->doubleSpinBox_softenPercent->value()));
  }

  // The last-saved copy follows only what the board took.
  if (RunBoardAction("save print set-up", [] { return UL_UpdateParaMode(UPDATE_PARA_SETTINGS); }) == 1) {
    SetupRecordGuard guard;
    UISetupPara& bak = UI_BakSetting;
    const UISetupPara& cur = UI_CurSetting;
    bak.PrintDir = cur.PrintDir;
    bak.PrintSpeed = cur.PrintSpeed;
    bak.LinePass = cur.LinePass;
    bak.Resolution = cur.Resolution;
    bak.headnum = cur.headnum;
    bak.d4c = cur.d4c;
    bak.colors = cur.colors;
    // Only chantable entries 0, 1, 6 and 7 are copied into the last-saved copy.
    for (int entry : {0, 1, 6, 7}) bak.chantable[entry] = cur.chantable[entry];
    bak.rev0 = cur.rev0;
    bak.rev1 = cur.rev1;
    if (HasPerSpeedVoltages()) {
      bak.HeadSpacing[1].H = cur.HeadSpacing[1].H;
      bak.HeadSpacing[1].L = cur.HeadSpacing[1].L;
      bak.HeadSpacing[1].vsd3 = cur.HeadSpacing[1].vsd3;
      bak.HeadSpacing[1].vsd4 = cur.HeadSpacing[1].vsd4;
    }
  } else {
    sent = false;
  }

  // One message covers both sends, and a failure of either one shows the failure text.
  ShowMessageBox(sent ? tr("保存成功") : tr("保存失败"), "");
  ShowSaveButton(ui, IsPrintSetupChanged() != 0);
}
