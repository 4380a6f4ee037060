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
// complete file is not rewritten. Text that is not a JSON object, or an
// object whose "config" or "ipconfig" is not an object, is kept as
// LumoraSetting.json.bak before the defaults replace it; the result then
// names both files. A file that cannot be read is left alone and the
// defaults are used.
AppSettingsReset LoadAppSettings();

struct AppSettingChange {
  QString object;  // "config" or "ipconfig"
  QString key;
  QJsonValue value;
};

// The one writer of the file: the given keys change, every other key stays,
// keys the file lacks get their defaults, and the file is replaced whole.
// False, with the file unchanged, when it cannot be read or written.
bool WriteAppSettings(const QList<AppSettingChange>& changes);

extern const char kAppSettingsFile[];
