/*
 * Sets the application's style sheet from one file's UTF-8 text or from the joined files of the
 * resource folder ":/qss". JoinStyleSheets reads the named files in the order given and skips any
 * that will not open. Files whose names begin with "_" go after all the others.
 */
#include "app/style_sheets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

void LoadStyleSheetFile(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
  file.close();
}

void LoadStyleSheetFolder() {
  const QStringList names = QDir(":/qss").entryList(QDir::Files, QDir::NoSort);
  qApp->setStyleSheet(JoinStyleSheets(names, ":/qss"));
}

QString JoinStyleSheets(const QStringList& names, const QString& folder) {
  QString dir = folder;
  // The slash is added only when missing, so ":/qss" and ":/qss/" both give ":/qss/name".
  if (!dir.endsWith('/')) dir += '/';
  QString main;
  QString trailing;
  for (const QString& name : names) {
    QFile file(dir + name);
    if (!file.open(QIODevice::ReadOnly)) continue;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    (name.startsWith('_') ? trailing : main) += stream.readAll();
    file.close();
  }
  return main + trailing;
}
