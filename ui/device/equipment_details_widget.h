// The read-only device information page: what the PC knows about the
// connected printer, from the set-up records, the nozzle-masking file and
// three questions to the board over the second channel.
//
// The board questions run through RunBoardAction, so the window keeps
// painting while the board answers (or stays silent); their answers are
// applied on the GUI thread afterwards, and a page destroyed in the
// meantime receives nothing.
#pragma once
#include <QDialog>
#include <cstdint>
#include <vector>

class Ui_equipmentDetailsWidget;

class equipmentDetailsWidget : public QDialog {
  Q_OBJECT
 public:
  explicit equipmentDetailsWidget(QWidget* parent = nullptr);
  ~equipmentDetailsWidget() override;
  equipmentDetailsWidget(const equipmentDetailsWidget&) = delete;
  equipmentDetailsWidget& operator=(const equipmentDetailsWidget&) = delete;

  // Writes every label it has a value for: the record-fed ones at once,
  // then the board's answers (item 109, query 46, query 0, in that order).
  void refresh();
  // The board-information block (query 46) into the ten board labels.
  void showBoardInfo();
  // The feature words (query 0) into four feature labels.
  void showFeatureBits();
  // Reads the nozzle-masking record into the page's buffer (cleared first):
  // true when it was read and its sum holds.
  bool readMakeupFile();
  // Whether any byte of the buffer's mask rows equals 1.
  bool hasMaskedNozzles() const;

 private:
  struct BoardAnswers;
  void showRecordValues();
  void askBoard(bool cleanSet, bool boardInfo, bool features);
  void applyBoardInfo(int result, const uint8_t* block);
  void applyFeatureBits(int result, uint16_t high, uint16_t low);

  Ui_equipmentDetailsWidget* ui;
  std::vector<uint8_t> makeup_;
};
