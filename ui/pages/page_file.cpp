#include "ui/pages/page_file.h"

#include <QDebug>
#include <QFile>

#include "ui/pages/json_reader.h"

bool LoadHiddenParams(std::string path, std::vector<std::string>& hiddenKeys) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = file.readAll();
  std::string error;
  const JsonValue root = JsonValue::parse(text, &error);
  if (!root.isValid()) {
    qDebug("load para err %s", error.c_str());
    return false;
  }
  qDebug("load para successful");
  file.close();

  hiddenKeys.clear();
  // A missing or non-array "Params" reads as an empty list; elements with a
  // non-string "Uid" or a non-boolean "Visiable" are skipped one by one.
  const JsonValue params = root.member("Params");
  const int count = params.isArray() ? params.size() : 0;
  for (int i = 0; i < count; ++i) {
    const JsonValue element = params.at(i);
    const JsonValue uid = element.member("Uid");
    const JsonValue visible = element.member("Visiable");
    if (!uid.isString() || !visible.isBool() || visible.toBool()) continue;
    hiddenKeys.push_back(uid.toString().toStdString());
  }
  return true;
}
