#include "app/app_settings.h"

#include <QFileInfo>
#include <QJsonObject>
#include <cmath>
#include <cstring>

#include "app/ip_line_edit.h"
#include "app/json_file.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/settings/log.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/setup_record.h"

const char kAppSettingsFile[] = "./LumoraSetting.json";

namespace {
const char kDefaultIp[] = "127.0.0.1";
constexpr int kDefaultPort = 9100;

QJsonObject DefaultConfig() {
  return QJsonObject{{"DPI", 360},   {"Hori_L_R_Flag", 0}, {"Hori_Bidi_Double", 0},
                     {"Hori_Double", 0}, {"itemDelete", 0}, {"UVMode", 0}};
}
QJsonObject DefaultIpConfig() { return QJsonObject{{"IP", kDefaultIp}, {"Port", kDefaultPort}}; }

// Adds what `defaults` has and `object` lacks; true when something was added.
bool AddMissing(QJsonObject& object, const QJsonObject& defaults) {
  bool added = false;
  for (auto it = defaults.begin(); it != defaults.end(); ++it) {
    if (object.contains(it.key())) continue;
    object.insert(it.key(), it.value());
    added = true;
  }
  return added;
}

// True when the file holds DPI, the three Hori_ keys, IP and Port.
bool IsComplete(const QJsonObject& root) {
  const QJsonObject config = root.value("config").toObject();
  const QJsonObject ip = root.value("ipconfig").toObject();
  for (const char* key : {"DPI", "Hori_L_R_Flag", "Hori_Bidi_Double", "Hori_Double"})
    if (!config.contains(key)) return false;
  return ip.contains("IP") && ip.contains("Port");
}

// True when "config" or "ipconfig" is there but is no object: the defaults
// would replace what it holds.
bool HasMemberOfWrongType(const QJsonObject& root) {
  for (const char* name : {"config", "ipconfig"})
    if (root.contains(name) && !root.value(name).isObject()) return true;
  return false;
}

// The file's object with every default key it lacks added. Text that is
// not an object, or an object whose "config" or "ipconfig" is of another
// type, is first kept as the .bak file (`*keptAsBak` true). False when the
// file cannot be read, or its text cannot be kept.
bool LoadDocument(QJsonObject* root, bool* changed, bool* keptAsBak) {
  *keptAsBak = false;
  QByteArray bytes;
  const FileReadResult read = ReadWholeFile(kAppSettingsFile, &bytes);
  if (read == FileReadResult::Failed) {
    LogPrintf("LumoraSetting.json: the file cannot be read; defaults used, file left\n");
    return false;
  }
  bool isObject = false;
  *root = read == FileReadResult::Read ? ParseJsonObject(bytes, &isObject) : QJsonObject();
  if (read == FileReadResult::Read && (!isObject || HasMemberOfWrongType(*root))) {
    LogPrintf(isObject ? "LumoraSetting.json: config or ipconfig is not an object; kept as LumoraSetting.json.bak\n"
                       : "LumoraSetting.json: not a JSON object; kept as LumoraSetting.json.bak\n");
    if (!ReplaceFileAtomically(QString(kAppSettingsFile) + ".bak", bytes)) return false;
    *keptAsBak = true;
  }
  *changed = read != FileReadResult::Read || !IsComplete(*root);
  for (const auto& [name, defaults] : {std::pair{"config", DefaultConfig()},
                                       std::pair{"ipconfig", DefaultIpConfig()}}) {
    QJsonObject member = root->value(name).toObject();
    if (*changed) AddMissing(member, defaults);
    root->insert(name, member);
  }
  return true;
}

// The JSON number when it is whole, else 0.
int32_t WholeNumber(const QJsonValue& value) {
  if (!value.isDouble()) return 0;
  const double d = value.toDouble();
  if (d != std::floor(d) || d < INT32_MIN || d > INT32_MAX) return 0;
  return static_cast<int32_t>(d);
}

void FillSettings(const QJsonObject& root) {
  const QJsonObject config = root.value("config").toObject();
  const QJsonObject ipconfig = root.value("ipconfig").toObject();

  QByteArray ip = ipconfig.value("IP").toString().toLatin1();
  if (ip.size() > 19 || !IsDottedIPv4(QString::fromLatin1(ip))) {
    LogPrintf("LumoraSetting.json: IP \"%s\" is not a dotted IPv4 address; %s used\n",
              ip.left(40).constData(), kDefaultIp);
    ip = kDefaultIp;
  }
  int32_t port = WholeNumber(ipconfig.value("Port"));
  if (port < 1 || port > 65535) {
    LogPrintf("LumoraSetting.json: Port is not a number from 1 to 65535; %d used\n", kDefaultPort);
    port = kDefaultPort;
  }
  const int32_t dpi = WholeNumber(config.value("DPI"));

  SetupRecordGuard guard;
  SettingsBlock& s = g_SettingsBlock;
  s.DpiFlag = dpi == 300 ? 0 : 1;
  s.DPI = dpi == 300 ? 300 : 360;
  s.Hori_L_R_Flag = WholeNumber(config.value("Hori_L_R_Flag")) == 1;
  s.Hori_Bidi_Double = WholeNumber(config.value("Hori_Bidi_Double")) == 1;
  s.Hori_Double = WholeNumber(config.value("Hori_Double")) == 1;
  std::memset(s.IP, 0, sizeof s.IP);
  std::memcpy(s.IP, ip.constData(), static_cast<size_t>(ip.size()));
  s.Port = static_cast<uint32_t>(port);
  gPrnDataPort = static_cast<uint16_t>(port);
  s.itemDelete = static_cast<uint32_t>(WholeNumber(config.value("itemDelete")));
  s.UVMode = static_cast<uint32_t>(WholeNumber(config.value("UVMode")));
  s.NoStepAndRepeat = static_cast<uint32_t>(WholeNumber(config.value("NoStepAndRepeat")));
}
}  // namespace

AppSettingsReset LoadAppSettings() {
  QJsonObject root;
  bool changed = false;
  bool keptAsBak = false;
  AppSettingsReset reset;
  if (!LoadDocument(&root, &changed, &keptAsBak)) {
    root = QJsonObject{{"config", DefaultConfig()}, {"ipconfig", DefaultIpConfig()}};
  } else if (changed && !ReplaceFileAtomically(kAppSettingsFile, IndentedJson(root))) {
    LogPrintf("LumoraSetting.json: the file cannot be written\n");
  } else if (keptAsBak) {
    reset.file = QFileInfo(kAppSettingsFile).absoluteFilePath();
    reset.backup = reset.file + ".bak";
  }
  FillSettings(root);
  return reset;
}

bool WriteAppSettings(const QList<AppSettingChange>& changes) {
  QJsonObject root;
  bool changed = false;
  bool keptAsBak = false;
  if (!LoadDocument(&root, &changed, &keptAsBak)) return false;
  for (const AppSettingChange& change : changes) {
    QJsonObject member = root.value(change.object).toObject();
    member.insert(change.key, change.value);
    root.insert(change.object, member);
  }
  if (!ReplaceFileAtomically(kAppSettingsFile, IndentedJson(root))) {
    LogPrintf("LumoraSetting.json: the file cannot be written\n");
    return false;
  }
  return true;
}
