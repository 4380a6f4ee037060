// ./LumoraSetting.json as an editor or an older version may leave it: read
// at start-up, then one key changed through the file's one writer and the
// file read again. Input: the key to change, its new value (a number or a
// text), then the file.
//  - start-up always ends with usable settings (a dotted address, a port
//    from 1 to 65535, DPI 300 or 360) and a file that is a JSON object;
//    text that was not an object is kept byte for byte as the .bak file;
//  - the write changes that key and no other member;
//  - the next start-up takes the new value when it is a usable one.
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <cstring>

#include "app/app_settings.h"
#include "app/ip_line_edit.h"
#include "app/json_file.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/setup_record.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/window_support.h"

namespace {

struct Key {
  const char* object;
  const char* key;
};
const Key kKeys[] = {{"config", "DPI"},         {"config", "Hori_L_R_Flag"}, {"config", "Hori_Bidi_Double"},
                     {"config", "Hori_Double"}, {"config", "itemDelete"},    {"config", "UVMode"},
                     {"config", "NoStepAndRepeat"}, {"ipconfig", "IP"},      {"ipconfig", "Port"}};

SettingsBlock Snapshot() {
  SetupRecordGuard guard;
  return g_SettingsBlock;
}

void CheckUsable(const SettingsBlock& s) {
  fuzz::Check(std::memchr(s.IP, 0, sizeof s.IP) != nullptr, "the address is terminated");
  fuzz::Check(IsDottedIPv4(QString::fromLatin1(s.IP)), "the address is a dotted IPv4 address");
  fuzz::Check(s.Port >= 1 && s.Port <= 65535, "the port is usable");
  fuzz::Check(s.DPI == 300 || s.DPI == 360, "DPI is 300 or 360");
}

QJsonObject FileObject(bool* isObject) {
  return ParseJsonObject(fuzz::ReadWorkFile(kAppSettingsFile), isObject);
}

}  // namespace

LUMORA_FUZZ_TARGET(app_settings)(const uint8_t* data, size_t size) {
  fuzz::EnsureApplication();
  fuzz::Input in(data, size);
  const uint8_t which = in.U8();
  const Key& key = kKeys[which % (sizeof kKeys / sizeof kKeys[0])];
  const uint8_t textLength = in.U8();
  const int32_t number = static_cast<int32_t>(in.U32());
  const std::vector<uint8_t> textBytes = in.Bytes(textLength >> 1);
  const std::vector<uint8_t> file = in.Rest();
  const QJsonValue value = (textLength & 1)
                               ? QJsonValue(QString::fromUtf8(reinterpret_cast<const char*>(textBytes.data()),
                                                              static_cast<int>(textBytes.size())))
                               : QJsonValue(number);
  const QByteArray original(reinterpret_cast<const char*>(file.data()), static_cast<int>(file.size()));

  fuzz::ScratchFolder folder;
  fuzz::WriteWorkFile(kAppSettingsFile, original);
  bool wasObject = false;
  ParseJsonObject(original, &wasObject);

  const AppSettingsReset reset = LoadAppSettings();
  CheckUsable(Snapshot());
  bool isObject = false;
  const QJsonObject before = FileObject(&isObject);
  fuzz::Check(isObject, "after start-up the file is a JSON object");
  if (!wasObject) {
    fuzz::Check(fuzz::ReadWorkFile(QString(kAppSettingsFile) + ".bak") == original,
                "a file that was no object is kept whole");
    fuzz::Check(reset.happened(), "a file that was no object is told as reset");
  }
  if (reset.happened()) {
    fuzz::Check(reset.backup == reset.file + ".bak", "the reset names its copy");
    fuzz::Check(fuzz::ReadWorkFile(QString(kAppSettingsFile) + ".bak") == original,
                "a file the defaults replaced is kept whole");
  }

  fuzz::Check(WriteAppSettings({{key.object, key.key, value}}), "the write succeeds");
  const QJsonObject after = FileObject(&isObject);
  fuzz::Check(isObject, "after the write the file is a JSON object");
  fuzz::Check(after.keys() == before.keys(), "the write keeps the file's objects");
  for (auto it = before.begin(); it != before.end(); ++it) {
    if (it.key() != key.object) {
      fuzz::Check(after.value(it.key()) == it.value(), "other objects stay as they were");
      continue;
    }
    QJsonObject expected = it.value().toObject();
    expected.insert(key.key, value);
    fuzz::Check(after.value(it.key()).toObject() == expected, "only the given key changes");
  }

  LoadAppSettings();
  const SettingsBlock s = Snapshot();
  CheckUsable(s);
  if (std::strcmp(key.key, "Port") == 0 && value.isDouble() && number >= 1 && number <= 65535)
    fuzz::Check(s.Port == static_cast<uint32_t>(number), "the new port is taken");
  if (std::strcmp(key.key, "IP") == 0 && value.isString() && value.toString().size() <= 19 &&
      IsDottedIPv4(value.toString()))
    fuzz::Check(value.toString() == QString::fromLatin1(s.IP), "the new address is taken");
  if (std::strcmp(key.key, "DPI") == 0 && value.isDouble())
    fuzz::Check(s.DPI == (number == 300 ? 300 : 360), "the new DPI is taken");
  return 0;
}
