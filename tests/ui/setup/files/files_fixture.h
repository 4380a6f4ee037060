// Shared set-up of the parameter-file tests: the settings tests' own, with
// the keypad, the settings save and the second channel, a board on
// 127.48.k.25, boxes answered from a script (titles kept), and file dialogs
// driven as the operator does.
#pragma once
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/gui/modal_driver.h"
#include "tests/support/gui/named_child.h"
#include "tests/ui/setup/setup_fixture.h"

namespace filestest {

using Bytes = std::vector<uint8_t>;

// The sum that guards the parameter files, computed as the file layout
// describes it: start 0x7800 - 255 x the kind's low byte, 16-bit
// little-endian words (a last odd byte alone), carries folded back.
inline uint16_t RefSum(const uint8_t* p, size_t n, uint16_t kind) {
  uint32_t acc = static_cast<uint16_t>(0x7800 - 255 * (kind & 0xFF));
  size_t i = 0;
  for (; i + 1 < n; i += 2) acc += static_cast<uint32_t>(p[i] | p[i + 1] << 8);
  if (i < n) acc += p[i];
  while (acc > 0xFFFF) acc = (acc >> 16) + (acc & 0xFFFF);
  return static_cast<uint16_t>(acc);
}
inline void Put16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void PutWords(Bytes& b, size_t at, const std::vector<uint16_t>& words) {
  for (size_t i = 0; i < words.size(); ++i) Put16(b, at + 2 * i, words[i]);
}
inline Bytes Slice(const Bytes& b, size_t from, size_t count) {
  return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + count));
}
inline int Le16(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }

// The file signatures, as the file layouts give them.
const std::vector<uint16_t> kSigA = {988, 8721, 766, 1, 4562, 47, 758, 8765};
const std::vector<uint16_t> kSigB = {34565, 56, 563, 8765, 3536, 34, 356, 289};
const std::vector<uint16_t> kSigD = {34565, 56, 563, 8765, 3536, 34, 356, 999};
const std::vector<uint16_t> kSigC = {111, 8721, 766, 1, 4562, 47, 758, 8765};

class FilesFixture : public setuptest::SetupFixture {
 public:
  FilesFixture() : SetupFixture("127.48", kLog | kKeyPad | kSettingsSave | kSecondChannel | kForgetBuild | kAnyTitle) {}
  void SetUp() override {
    SetupFixture::SetUp();
    g_DevNewPara = DevNewParaBlock{};
    std::memset(gLegacySpitPara, 0, sizeof gLegacySpitPara);
  }
  void TearDown() override {
    driver.reset();
    SetupFixture::TearDown();
  }

  // The next file dialog: its caption and filter are noted, then `name`
  // (in the working folder) is typed and accepted; empty cancels. A driver
  // of its own each time: the next dialog may sit at the same address.
  void PickFile(const QString& name) {
    driver = std::make_unique<testgui::ModalDriver>();
    const QString path = name.isEmpty() ? name : QString::fromStdString(Path(name.toStdString()));
    driver->Then([this, path](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
      dialogCaptions << dialog->windowTitle();
      dialogFilters << dialog->nameFilters().join(";;");
      if (path.isEmpty()) {
        dialog->reject();
        return;
      }
      auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(edit, nullptr);
      edit->setText(path);
      QMetaObject::invokeMethod(dialog, "accept");
    });
  }

  static std::string Path(const std::string& name) { return testenv::TempDir() + "/" + name; }
  static Bytes ReadBytes(const std::string& name) {
    const std::string s = testenv::ReadFile(Path(name));
    return Bytes(s.begin(), s.end());
  }
  static void WriteBytes(const std::string& name, const Bytes& b) {
    testenv::WriteFile(Path(name), std::string(b.begin(), b.end()));
  }

  // Keypad command 11 frames as (group, code, value): frame bytes 22, 38, 18.
  struct Key {
    int group, code, value;
    bool operator==(const Key& o) const { return group == o.group && code == o.code && value == o.value; }
    bool operator<(const Key& o) const {
      return group != o.group ? group < o.group : code != o.code ? code < o.code : value < o.value;
    }
  };
  // Sorted: each command goes out on a link of its own, so the board may
  // take them in another order than they were sent.
  std::vector<Key> LampKeys() const {
    std::vector<Key> out;
    for (const auto& f : board->FramesWithCode(11)) out.push_back({Le16(f.head, 22), Le16(f.head, 38), Le16(f.head, 18)});
    std::sort(out.begin(), out.end());
    return out;
  }

  std::unique_ptr<testgui::ModalDriver> driver;
  QStringList dialogCaptions, dialogFilters;
};

inline std::ostream& operator<<(std::ostream& os, const FilesFixture::Key& k) {
  return os << "{0x" << std::hex << k.group << ", 0x" << k.code << ", 0x" << k.value << std::dec << "}";
}

}  // namespace filestest
