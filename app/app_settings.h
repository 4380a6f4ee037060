// The application settings file ./LumoraSetting.json: object "config"
// (DPI, Hori_L_R_Flag, Hori_Bidi_Double, Hori_Double, UVMode, itemDelete,
// NoStepAndRepeat) and object "ipconfig" (IP, Port). Its values live in the
// engine's g_SettingsBlock (and the port also in gPrnDataPort).
#pragma once
#include <QJsonValue>
#include <QList>
#include <QString>

// What start-up tells the operator about the file: empty when nothing of
// it was lost.
struct AppSettingsReset {
  QString file;    // the settings file that was replaced by the defaults
  QString backup;  // where its old text is kept
  bool happened() const { return !file.isEmpty(); }
};

// Start-up: reads the file into the settings. Missing keys get their
// defaults and are added to the file; keys present keep their values; a
// complete file is not rewritten. Before the defaults replace what the file
// holds, it is kept under the first free name of LumoraSetting.json.bak,
// .bak.1, .bak.2, ...: text that is not a JSON object, or an object whose
// "config" or "ipconfig" is not an object, is copied there; a file that
// cannot be read (a folder of that name among them) is moved there. The
// result then names both. When the old file cannot be kept, the defaults
// are used and the file is left; a file that cannot be written stays as it
// was; either way the operator is told (once per run).
AppSettingsReset LoadAppSettings();

struct AppSettingChange {
  QString object;  // "config" or "ipconfig"
  QString key;
  QJsonValue value;
};

// The one writer of the file: the given keys change, every other key stays,
// keys the file lacks get their defaults, and the file is replaced whole.
// False, with the file unchanged, when it cannot be written; the operator
// is told of the first such failure of the run.
bool WriteAppSettings(const QList<AppSettingChange>& changes);

extern const char kAppSettingsFile[];
