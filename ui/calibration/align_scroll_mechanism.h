// The mechanism page: two faces in one stacked widget.
//
// Page 0, the mechanism tests: each button asks the pattern printer for one
// test pattern with the count of the spin box; the operator judges the print
// on the machine. The guarded tests first make sure printcfg.cfg does not
// claim a running job, asking the operator when it does. Nothing is stored
// and nothing is mirrored.
//
// Page 1, nozzle masking: single nozzles are marked as masked per channel
// and head in a record held by the page, listed, tested, and kept in
// c:\Prnlog\MakeupFileDual_Four.cfg when the operator saves. The file is
// read once per process, by the first load of any instance.
//
// The calibration dialog shows page 0 of its instance; the settings dialog
// switches its own instance to page 1. GUI thread only.
#pragma once
#include <QDialog>
#include <QString>
#include <cstddef>
#include <cstdint>

class QAbstractButton;
class QButtonGroup;

namespace Ui {
class AlignScrollMechanism;
}

// The nozzle marks as the file holds them, 16,409 bytes without a header:
// one 2,048-byte block per channel (Y2, Y1, M2, M1, C2, C1, K2, K1), each
// holding four 400-byte head slots (slot 0 right head, 1 left head, 2 and 3
// unused) and 448 spare bytes; then 23 spare bytes and the 16-bit sum
// (little-endian) over everything before it. A nozzle byte is 1 when the
// nozzle is masked, 0 when it is in use.
constexpr int kMaskChannels = 8;
constexpr int kMaskNozzles = 400;
constexpr size_t kMaskChannelBlock = 2048;
constexpr size_t kMaskHeadSlot = 400;
struct NozzleMaskRecord {
  uint8_t channel[kMaskChannels][kMaskChannelBlock];
  uint8_t spare[23];
  uint8_t sum[2];
};
static_assert(sizeof(NozzleMaskRecord) == 16409, "the nozzle-masking file is a 16,409-byte record");

// Set by the first load of any instance, never cleared: later loads keep
// the record in memory (with its unsaved edits) and read no file.
extern bool gNozzleMaskLoaded;

class AlignScrollMechanism final : public QDialog {
  Q_OBJECT
 public:
  explicit AlignScrollMechanism(QWidget* parent = nullptr);
  ~AlignScrollMechanism() override;
  AlignScrollMechanism(const AlignScrollMechanism&) = delete;
  AlignScrollMechanism& operator=(const AlignScrollMechanism&) = delete;

  // Shows page `index` of the stacked widget (0 tests, 1 nozzle masking).
  void SetCurrentPage(int index);
  // The nozzle marks from the file, on the first call in the process only;
  // then the right head and channel Y2 are shown. The argument is not used.
  void LoadNozzleMaskFile(int unused = 0);

  // The page-based dialog's test commands. The first three store `count`
  // and run the button, which takes the spin box's count instead; the
  // advanced bidirectional test prints with `count` (low 8 bits).
  void HoriLineTest(int count);
  void VertSurfaceTest(int count);
  void VertTest1(int count);
  void AdvBihiTest(int count);

 private slots:
  void on_horilinepushButton_clicked();
  void on_vertsurfacepushButton_clicked();
  void on_verttest1pushButton_clicked();
  void Radiochange(QAbstractButton* button);
  void on_selectheadcomboBox_currentIndexChanged(int index);
  void on_Y2checkBox_stateChanged(int state);
  void on_Y1checkBox_stateChanged(int state);
  void on_M2checkBox_stateChanged(int state);
  void on_M1checkBox_stateChanged(int state);
  void on_C2checkBox_stateChanged(int state);
  void on_C1checkBox_stateChanged(int state);
  void on_K2checkBox_stateChanged(int state);
  void on_K1checkBox_stateChanged(int state);
  void on_addpushButton_clicked();
  void on_addallpushButton_clicked();
  void on_deletepushButton_clicked();
  void on_deleteallpushButton_clicked();
  void on_makeuptestpushButton_clicked();
  void on_savemakeuppushButton_clicked();
  void on_advBihipushButton_clicked();
  void on_MechTestpushButton_clicked();

 private:
  // A test button's request with the spin box's count; `guarded` asks
  // about a job first when printcfg.cfg says one runs.
  void RunCountedTest(uint8_t pattern, bool guarded);
  // The 400 nozzle bytes of `channel` at the chosen head.
  uint8_t* HeadSlot(int channel);
  // Add / delete: the selected nozzles, or all of them after a question.
  void MoveSelected(bool mask);
  void MoveAll(bool mask);
  void FillNozzleLists();
  void RefreshChannelState();
  void SetChannelMask(bool masked, int channel);
  void InsertSortedMasked(const QString& text);
  void InsertSortedUnmasked(const QString& text);

  Ui::AlignScrollMechanism* ui;
  QButtonGroup* m_channelGroup;
  NozzleMaskRecord m_nozzleMask;
  int m_curChannel = 0;
  // Per channel: every nozzle at the current head masked. Kept for the
  // page's own bookkeeping; no widget shows it.
  bool m_channelFullyMasked[kMaskChannels] = {};
};
