// Shared set-up of the machine-settings tests: the settings tests' own, with
// the keypad and the settings save scaled down and a board on 127.45.k.25.
// The frames the board received are read back as the wire tables lay them
// out.
#pragma once
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/ui/setup/setup_fixture.h"

namespace savetest {

constexpr uint8_t kUpdatePara = 7;  // wire code of UPDATE_PARA

inline int Le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
inline std::vector<uint8_t> Bytes(const std::vector<uint8_t>& b, size_t from, size_t count) {
  return std::vector<uint8_t>(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + count));
}

// Sub-keys of the UPDATE_PARA frames (frame bytes 4 and 5).
struct SubKeys {
  uint8_t a, b;
};
constexpr SubKeys kHeadParaKeys{205, 254};    // sub-mode 3
constexpr SubKeys kMachineLenKeys{186, 102};  // sub-modes 8 and 9
constexpr SubKeys kMulHeadKeys{221, 172};     // sub-mode 20
constexpr SubKeys kSpitKeys{236, 83};         // sub-mode 40
inline bool HasKeys(const simboard::Frame& f, SubKeys k) {
  return f.code() == kUpdatePara && f.head[4] == k.a && f.head[5] == k.b;
}

class SaveFixture : public setuptest::SetupFixture {
 public:
  SaveFixture() : SetupFixture("127.45", kLog | kKeyPad | kSettingsSave) {}

  // A board at 127.45.k.25; the frames since InStep count from its start.
  simboard::SimBoard& StartBoard(int k) {
    mark = 0;
    return SetupFixture::StartBoard(k);
  }
  QComboBox* Combo(const char* name) { return W<QComboBox>(name); }
  QLineEdit* Edit(const char* name) { return W<QLineEdit>(name); }
  void Save() { W<QPushButton>("saveadvancedpushButton")->click(); }
  // The voltage-type list offered (empty: no entry chosen).
  void OfferVoltageTypes(const QStringList& entries, int current) {
    QComboBox* c = Combo("voltagetypecomboBox");
    c->clear();
    c->addItems(entries);
    c->setCurrentIndex(current);
  }

  // Fresh records, a board, a newer firmware, the dialog with valid colour orders and no
  // voltage entry chosen, and one save through, so that every group is in
  // step with its backup; the frames and boxes so far are put aside.
  void InStep(int k) {
    dlg.reset();
    ResetSettingsForTest();
    ResetBoardReplyForTest();
    ResetWhiteFuncForTest();
    boxes.clear();
    StartBoard(k);
    {
      SetupRecordGuard guard;
      UI_CurSetting.CarVersion = 400;
      UI_CurSetting.SpitPresent = 1;
      PcAlignPara.VoltageSetup = 0x4512;  // type byte 'E'
      PcAlignPara.voltageWave = 0x0321;
    }
    Build();
    OfferVoltageTypes({}, -1);
    Edit("inkorderlineEdit_Double")->setText("KKCCMMYYCCMM");
    Edit("inkorderlineEdit")->setText("KCMYcm");
    Save();
    EXPECT_EQ(boxes, QStringList{"保存成功"});
    boxes.clear();
    WaitForIdleLink();
    mark = board->Frames().size();
  }
  // Frames since InStep (or since the board started).
  std::vector<simboard::Frame> NewFrames() const {
    const auto all = board->Frames();
    return std::vector<simboard::Frame>(all.begin() + static_cast<long>(mark), all.end());
  }
  // The new frames with these sub-keys, a resend of the same frame on the
  // same connection counted once.
  std::vector<simboard::Frame> Sent(SubKeys keys) const {
    std::vector<simboard::Frame> out;
    for (const auto& f : NewFrames()) {
      if (!HasKeys(f, keys)) continue;
      if (!out.empty() && out.back().connection == f.connection && out.back().head == f.head) continue;
      out.push_back(f);
    }
    return out;
  }
  std::vector<simboard::Frame> WithCode(uint8_t code) const {
    std::vector<simboard::Frame> out;
    for (const auto& f : NewFrames())
      if (f.code() == code) out.push_back(f);
    return out;
  }
  // Waits until `count` new frames of `code` arrived.
  void WaitForCode(uint8_t code, size_t count) {
    const size_t from = mark;
    EXPECT_TRUE(board->WaitFor(
        [=](const std::vector<simboard::Frame>& fs) {
          size_t n = 0;
          for (size_t i = from; i < fs.size(); ++i) n += fs[i].code() == code ? 1 : 0;
          return n >= count;
        },
        testenv::kLiveness))
        << "code " << int(code);
  }

  static std::string WhiteFilePath() { return testenv::TempDir() + "/Prnlog/WhiteFunc_XP_1H2H.json"; }
  static QJsonObject WhiteFile() {
    QFile f(QString::fromStdString(WhiteFilePath()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
  }
  static std::string Log() { return testenv::ReadFile(testenv::TempDir() + "/Prnlog/lumora.log"); }

  size_t mark = 0;
};

}  // namespace savetest
