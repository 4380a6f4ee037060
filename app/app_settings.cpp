#include "app/app_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/ip_line_edit.h"
#include "app/json_file.h"
#include "app/write_notice.h"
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

// Where a settings file that the defaults replace is kept: the first of
// LumoraSetting.json.bak, .bak.1, .bak.2, ... that names nothing yet, so
// that an earlier reset's copy is never overwritten. Empty when every name
// is taken.
constexpr int kMaxBackups = 1000;
QString FreeBackupName() {
  const QString base = QString(kAppSettingsFile) + ".bak";
  for (int n = 0; n < kMaxBackups; ++n) {
    const QFileInfo info(n == 0 ? base : base + "." + QString::number(n));
    if (!info.exists() && !info.isSymLink()) return info.filePath();
  }
  return {};
}

// The file's object with every default key it lacks added (`*changed`
// true when the file is to be written). Before the defaults replace what
// it holds, the old file is kept under a free backup name (`*keptAs`): a
// file that cannot be read (a folder of that name among them) is moved
// there, text that is not an object, or an object whose "config" or
// "ipconfig" is of another type, is copied there. False, `*error` the
// reason, when the old file cannot be kept; it is then left as it is.
bool LoadDocument(QJsonObject* root, bool* changed, QString* keptAs, std::string* error) {
  keptAs->clear();
  QByteArray bytes;
  FileReadResult read = ReadWholeFile(kAppSettingsFile, &bytes);
  if (read == FileReadResult::Failed) {
    const QString backup = FreeBackupName();
    if (backup.isEmpty() ||
        std::rename(QFile::encodeName(kAppSettingsFile).constData(), QFile::encodeName(backup).constData()) != 0) {
      *error = backup.isEmpty() ? "no free backup name" : std::strerror(errno);
      LogPrintf("LumoraSetting.json: the file cannot be read, nor moved aside (%s); defaults used, file left\n",
                *error);
      return false;
    }
    LogPrintf("LumoraSetting.json: the file cannot be read; moved to %s\n", backup.toStdString());
    *keptAs = backup;
    read = FileReadResult::Missing;
  }
  bool isObject = false;
  *root = read == FileReadResult::Read ? ParseJsonObject(bytes, &isObject) : QJsonObject();
  if (read == FileReadResult::Read && (!isObject || HasMemberOfWrongType(*root))) {
    const QString backup = FreeBackupName();
    LogPrintf(isObject ? "LumoraSetting.json: config or ipconfig is not an object; kept as %s\n"
                       : "LumoraSetting.json: not a JSON object; kept as %s\n",
              backup.toStdString());
    if (backup.isEmpty()) *error = "no free backup name";
    if (backup.isEmpty() || !ReplaceFileAtomically(backup, bytes, error)) return false;
    *keptAs = backup;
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

// A settings write that failed: logged, and told once per run.
void TellNotSaved(const std::string& error) {
  LogPrintf("LumoraSetting.json: the file cannot be written (%s)\n", error);
  TellWriteFailure(WriteNoticeKind::Settings, QFileInfo(kAppSettingsFile).absoluteFilePath(),
                   QString::fromStdString(error));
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
  QString keptAs;
  std::string error;
  AppSettingsReset reset;
  if (!LoadDocument(&root, &changed, &keptAs, &error)) {
    root = QJsonObject{{"config", DefaultConfig()}, {"ipconfig", DefaultIpConfig()}};
    TellNotSaved(error);
  } else if (changed && !ReplaceFileAtomically(kAppSettingsFile, IndentedJson(root), &error)) {
    TellNotSaved(error);
  }
  // Where the old file went, also when the defaults could not be written
  // after it was moved aside.
  if (!keptAs.isEmpty()) {
    reset.file = QFileInfo(kAppSettingsFile).absoluteFilePath();
    reset.backup = QFileInfo(keptAs).absoluteFilePath();
  }
  FillSettings(root);
  return reset;
}

bool WriteAppSettings(const QList<AppSettingChange>& changes) {
  QJsonObject root;
  bool changed = false;
  QString keptAs;
  std::string error;
  bool written = LoadDocument(&root, &changed, &keptAs, &error);
  if (written) {
    for (const AppSettingChange& change : changes) {
      QJsonObject member = root.value(change.object).toObject();
      member.insert(change.key, change.value);
      root.insert(change.object, member);
    }
    written = ReplaceFileAtomically(kAppSettingsFile, IndentedJson(root), &error);
  }
  if (!written) TellNotSaved(error);
  return written;
}
