// Shared set-up of the lamp, moisturising and print-clean tests: the settings
// tests' own, on loopback addresses 127.47.k.25 (k below 100 for the lamp
// tests, from 100 on for the others), with the second channel and keypad.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/link/frames.h"
#include "engine/link/reply_parser.h"
#include "tests/ui/setup/setup_fixture.h"

namespace setupboard {

using Bytes = std::vector<uint8_t>;

// Bytes of a record or frame from `at` on.
inline Bytes Slice(const uint8_t* p, size_t at, size_t count) { return Bytes(p + at, p + at + count); }
inline Bytes Slice(const Bytes& b, size_t at, size_t count) {
  return b.size() < at + count ? Bytes() : Slice(b.data(), at, count);
}
inline Bytes CurBytes(size_t at, size_t count) {
  SetupRecordGuard guard;
  return Slice(reinterpret_cast<const uint8_t*>(&UI_CurSetting), at, count);
}
inline Bytes PageBytes(size_t at, size_t count) {
  SetupRecordGuard guard;
  return Slice(reinterpret_cast<const uint8_t*>(&PcAlignPara), at, count);
}
inline Bytes CarDefBytes(size_t at, size_t count) {
  SetupRecordGuard guard;
  return Slice(CarDefConfig, at, count);
}
inline void PutCur(size_t at, const Bytes& b) {
  SetupRecordGuard guard;
  std::memcpy(reinterpret_cast<uint8_t*>(&UI_CurSetting) + at, b.data(), b.size());
}

class BoardFixture : public setuptest::SetupFixture {
 public:
  BoardFixture() : SetupFixture("127.47", kLog | kKeyPad | kSecondChannel | kForgetBuild) {}
  void SetUp() override {
    SetupFixture::SetUp();
    gPrintCleanSupported = 0;
    MoistureAvailable = 0;
    gExternalRelayOn = 0;
  }

  // A silent board waits the full reply time: only the pauses stay short.
  void ShortenReplyWaits() { ScaleLinkTimingForTests(0.01 * testenv::SlowFactor()); }

  // The page-based dialog's pushes since Build, as "key=value".
  static QStringList Pushes() {
    QStringList out;
    for (const auto& p : MainDialog::instance()->pushesForTests())
      out << QString::fromStdString(p.key + "=" + p.page + ":") + p.value.toString();
    return out;
  }
};

}  // namespace setupboard
