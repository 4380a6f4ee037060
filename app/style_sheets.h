// The application style sheet, from one file or from every file of a folder.
#pragma once
#include <QString>
#include <QStringList>

// An unreadable file gives an empty style sheet.
void LoadStyleSheetFile(const QString& path);
// Every file of ":/qss", those whose names begin with "_" last.
void LoadStyleSheetFolder();
QString JoinStyleSheets(const QStringList& names, const QString& folder);
