/*
 * Fills the device information page from three sources: a snapshot of the set-up records taken
 * under SetupRecordGuard, the nozzle-masking file read into makeup_, and board queries run through
 * RunBoardAction. refresh writes the record values first and then asks the board all three
 * questions, while showBoardInfo and showFeatureBits each ask one. askBoard collects the replies
 * in a shared BoardAnswers on the worker and applies them only after RunBoardAction returns. It
 * skips them if the page is gone or the action did not run. The apply methods ignore any reply
 * whose result is not kApiNetDone.
 */
#include "ui/device/equipment_details_widget.h"

#include <QDebug>
#include <QPointer>
#include <cstring>
#include <memory>

#include "app/board_action.h"
#include "engine/link/link.h"
#include "engine/link/second_channel.h"
#include "engine/settings/board_reply.h"
#include "engine/settings/le_bytes.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/setup_record.h"
#include "ui/device/device_info_text.h"
#include "ui/device/equipment_details_form.h"

using namespace deviceinfo;

namespace {
// The board-information block is 33 little-endian words; info[100] in BoardAnswers is large enough
// to hold it.
constexpr int kBoardInfoBytes = 66;
// The parameter item askBoard requests when cleanSet is true; only a reply of 1 shows
// suportCleanSetLabel.
constexpr int kCleanSetItem = 109;

// A null text leaves the label as it was, so an unrecognised code keeps the earlier value rather
// than blanking it.
void SetIf(QLabel* label, const char* source) {
  if (source) label->setText(equipmentDetailsWidget::tr(source));
}
}  // namespace

// What the worker brings back from the board; shared with the worker so a
// page destroyed meanwhile leaves it nothing dangling to write to.
struct equipmentDetailsWidget::BoardAnswers {
  // Zero defaults stand for every query askBoard was not told to make.
  int cleanSet = 0;
  int infoResult = 0;
  uint8_t info[100] = {};
  int featureResult = 0;
  uint16_t featureHigh = 0, featureLow = 0;
};

equipmentDetailsWidget::equipmentDetailsWidget(QWidget* parent)
    : QDialog(parent), ui(new Ui_equipmentDetailsWidget), makeup_(kMakeupRecordSize, 0) {
  ui->setupUi(this);
  // These labels appear only when a board answer calls for them.
  ui->suportCleanSetLabel->hide();
  ui->suportUVLabel->hide();
  ui->suportCloseSpirt->hide();
  ui->suportHomeBackSpirtLabel->hide();
  ui->suportPrintSpirt->hide();
  ui->suportWhiteInk->hide();
}

equipmentDetailsWidget::~equipmentDetailsWidget() { delete ui; }

void equipmentDetailsWidget::refresh() {
  // The record values are written first, so they show even if the board never answers.
  showRecordValues();
  askBoard(true, true, true);
}

void equipmentDetailsWidget::showBoardInfo() { askBoard(false, true, false); }

void equipmentDetailsWidget::showFeatureBits() { askBoard(false, false, true); }

bool equipmentDetailsWidget::readMakeupFile() {
  // Clearing first means a failed or short read leaves zeros, not the previous file's content.
  std::fill(makeup_.begin(), makeup_.end(), 0);
  return Zorn_ReadCheckedFile(kMakeupFile, makeup_.data(), static_cast<uint32_t>(makeup_.size())) == 1;
}

bool equipmentDetailsWidget::hasMaskedNozzles() const { return HasMaskedNozzles(makeup_.data()); }

void equipmentDetailsWidget::showRecordValues() {
  // One consistent copy of everything the records give: the link thread
  // replaces them after every parameter reply.
  uint8_t pc[sizeof(PcAlignParaRecord)];
  uint8_t cur[sizeof(UISetupPara)];
  char carCode[5], mainCode[5];
  // -1 stands for "no current machine row"; the label is written only for a value of 0 or more.
  int architecture = -1;
  VoltageInputs volt;
  {
    // The guard is held until the closing brace, so every copy comes from the same state of the
    // records.
    SetupRecordGuard guard;
    std::memcpy(pc, &PcAlignPara, sizeof pc);
    std::memcpy(cur, &UI_CurSetting, sizeof cur);
    std::memcpy(carCode, gCarCodeText, sizeof carCode);
    std::memcpy(mainCode, gMainCodeText, sizeof mainCode);
    if (gCurMachineRow) architecture = gCurMachineRow->pid;
    volt.boardWaveLetter = gWaveType.load();
    volt.boardPrint = gBoardPrintMode.load();
    volt.waveInfoValid = gWaveInfoValid.load() == 1;
    if (volt.waveInfoValid) {
      // A name that fills its whole slot has no terminator, so strnlen caps its length at
      // kWaveSlotBytes.
      char listed[kWaveListMax][kWaveSlotBytes] = {};
      const int n = ListWaveInfo(listed, kWaveListMax);
      for (int i = 0; i < n; ++i) volt.waveNames.emplace_back(listed[i], strnlen(listed[i], kWaveSlotBytes));
    }
  }
  // Each code is copied as 5 bytes; zeroing byte 4 limits each text to at most four characters.
  carCode[4] = mainCode[4] = 0;

  ui->communicationModeLabel->setText(QStringLiteral("NET"));
  ui->dirverCodeLabel->setText(DriverCodeText(carCode, mainCode));
  ui->idInfoLabel->setText(IdText(Zorn_GetBoardTag(), Zorn_GetBoardCode()));
  if (architecture >= 0) ui->vehicleStructureParametersLabel->setText(QString::number(architecture));
  const uint8_t flags = cur[kCurBoardFlags];
  SetIf(ui->waveFormLabel, WaveFormalText(flags));
  SetIf(ui->pareFormLabel, ParaFormalText(flags));
  const uint8_t* chan = pc + kPcChanTable;
  ui->inkOrderLAabel->setText(InkOrderText(chan + 2));
  SetIf(ui->dirLabel, DirectionText(pc[kPcDirection]));
  SetIf(ui->speedLabel, SpeedText(pc[kPcSpeed]));
  SetIf(ui->headLabel, HeadChoiceText(pc[kPcHeadChoice]));
  SetIf(ui->featherLabel, FeatherStrengthText(chan[0]));
  SetIf(ui->featherModelLabel, FeatherModeText(chan[0]));
  SetIf(ui->printModelLabel, PrintModeText(pc[kPcPrintMode]));
  SetIf(ui->paperTpyeLabel, PaperTypeText(pc[kPcPaper]));
  // Reads passes 1 to 4 only; pass 3, for example, is the word at bytes kPcStepParams+6 and +7.
  auto step = [&](int pass) { return GetLe16(pc + kPcStepParams + 2 * pass); };
  ui->stepValueLabel->setText(StepText(step(1), step(2), step(3), step(4)));
  // Reinterprets the stored word as signed, so 0xFFFF is shown as -1.
  auto s16 = [&](size_t at, int i) { return static_cast<int16_t>(GetLe16(pc + at + 2 * i)); };
  ui->horizDisLabel->setText(HorizontalText({s16(kPcHorizontal, 0), s16(kPcHorizontal, 1), s16(kPcHorizontal, 2)}));
  ui->verticalDisLabel->setText(VerticalText(
      {static_cast<int8_t>(pc[kPcVertical8]), static_cast<int8_t>(pc[kPcVertical8 + 1]),
       static_cast<int8_t>(pc[kPcVertical8 + 2])},
      {s16(kPcVertical, 0), s16(kPcVertical, 1), s16(kPcVertical, 2)}));
  ui->twoWayLabel->setText(QString::number(pc[kPcBidi]));
  ui->voltageAdjustLabel->setText(QString::number(GetLe16(pc + kPcVoltAdjust)));
  // The voltage inputs are completed from the copied records; an empty result from VoltageTypeName
  // leaves the label unchanged.
  volt.voltSetup = GetLe16(pc + kPcVoltSetup);
  volt.chanByte6 = chan[6];
  volt.paraVersion = GetLe16(cur + kCurParaVersion);
  if (const auto name = VoltageTypeName(volt)) ui->voltageTypeLabel->setText(QString::fromStdString(*name));
  // The masking label is written only when readMakeupFile reports a successful read.
  if (readMakeupFile()) SetIf(ui->ShielNoizzeLabel, MaskingText(hasMaskedNozzles()));
}

void equipmentDetailsWidget::askBoard(bool cleanSet, bool boardInfo, bool features) {
  // The worker's lambda holds its own reference, so the answers outlive whichever side finishes
  // last.
  auto answers = std::make_shared<BoardAnswers>();
  // The QPointer becomes null if the page is destroyed while the action runs.
  QPointer<equipmentDetailsWidget> self(this);
  // The worker only talks to the board and fills `answers`.
  const int ran = RunBoardAction("device information", [answers, cleanSet, boardInfo, features] {
    if (cleanSet)
      answers->cleanSet = API_NetItemRequest(kCleanSetItem, kApiItemKindPara, nullptr, 0, nullptr, 0, nullptr);
    if (boardInfo) answers->infoResult = API_NetGetBoardInfo(answers->info);
    if (features) answers->featureResult = API_NetGetFeatureWords(&answers->featureHigh, &answers->featureLow);
    // The lambda always returns 1, so any other value of ran comes from RunBoardAction itself.
    return 1;
  });
  if (!self || ran != 1) return;  // destroyed meanwhile, or another action was running
  // Only a reply of exactly 1 shows the label; a failure or any other value hides it.
  if (cleanSet) ui->suportCleanSetLabel->setVisible(answers->cleanSet == 1);
  if (boardInfo) applyBoardInfo(answers->infoResult, answers->info);
  if (features) applyFeatureBits(answers->featureResult, answers->featureHigh, answers->featureLow);
}

void equipmentDetailsWidget::applyBoardInfo(int result, const uint8_t* block) {
  // On failure the reply is only logged, and every board label keeps its earlier text.
  if (result != kApiNetDone) {
    qDebug() << "erro:" << result;
    return;
  }
  // Word i is read from bytes 2i and 2i+1; for example, w(24) is read from bytes 48 and 49.
  auto w = [block](int i) { return GetLe16(block + 2 * i); };
  static_assert(kBoardInfoBytes == 33 * 2, "33 words");
  // A null text from HeadTypeText leaves the head-type label unchanged.
  if (const char* head = HeadTypeText(w(0))) ui->headTypeLabel->setText(QString::fromLatin1(head));
  ui->headCountLabel->setText(QString::number(w(1)));
  ui->printWidthLabel->setText(QString::number(w(3)));
  SetIf(ui->motorTypeLabel, MotorTypeText(w(6)));
  ui->mainBoardCpuLabel->setText(VersionText(w(9), w(10), w(11)));
  ui->mainBoardFPGALabel->setText(VersionText(w(12), w(13), w(14)));
  ui->CarCpuLabel->setText(VersionText(w(17), w(18), w(19)));
  ui->carFPGALabel->setText(VersionText(w(20), w(21), w(32)));  // the third number is the block's last word
  ui->ipAddressLabel->setText(IpText(w(24), w(25), w(26), w(27)));
  ui->paraVisionLabel->setText(QString::number(w(29)));
}

void equipmentDetailsWidget::applyFeatureBits(int result, uint16_t high, uint16_t low) {
  if (result != kApiNetDone) {
    qDebug() << "erro:" << result;
    return;
  }
  // high becomes the upper 16 bits; high 0x0001 and low 0x0002 give 0x00010002. The cast to 32
  // bits comes before the shift.
  const FeatureLabels shown = FeatureLabelsFor(static_cast<uint32_t>(high) << 16 | low);
  // Only these four labels depend on the feature bits.
  ui->suportHomeBackSpirtLabel->setVisible(shown.homeBackSpit);
  ui->suportPrintSpirt->setVisible(shown.printSpit);
  ui->suportUVLabel->setVisible(shown.uv);
  ui->suportCloseSpirt->setVisible(shown.closeSpit);
}
