/*
 * Builds the header row for one module of the cleaning sequence list. The constructor sets up the
 * form, writes the module's number counted from 1, and looks up a translatable name by the
 * module's id. Names come from two tables: a low run for ids 0 to 20, and a suction run for ids 32
 * to 37. ModuleName maps an id into whichever table covers it and returns null otherwise, so the
 * form's text stays.
 */
#include "ui/cleaning/clean_father_item.h"

#include <QtGlobal>
#include <iterator>

#include "ui_clean_father_item.h"

namespace {
// Module names by id: 0 to 20, then the six suction sequences 32 to 37.
// The ids in between and above have no name.
const char* const kLowNames[] = {
    QT_TRANSLATE_NOOP("CleanFatherItem", "清洗喷头1"),  QT_TRANSLATE_NOOP("CleanFatherItem", "清洗喷头2"),
    QT_TRANSLATE_NOOP("CleanFatherItem", "清洗喷头ALL"), QT_TRANSLATE_NOOP("CleanFatherItem", "刮喷头1"),
    QT_TRANSLATE_NOOP("CleanFatherItem", "刮喷头2"),    QT_TRANSLATE_NOOP("CleanFatherItem", "刮喷头ALL"),
    QT_TRANSLATE_NOOP("CleanFatherItem", "所有外设回HOME"), QT_TRANSLATE_NOOP("CleanFatherItem", "清洗喷头3"),
    QT_TRANSLATE_NOOP("CleanFatherItem", "清洗喷头4"),  QT_TRANSLATE_NOOP("CleanFatherItem", "刮喷头3"),
    QT_TRANSLATE_NOOP("CleanFatherItem", "刮喷头4"),    QT_TRANSLATE_NOOP("CleanFatherItem", "清洗喷头5"),
    QT_TRANSLATE_NOOP("CleanFatherItem", "清洗喷头6"),  QT_TRANSLATE_NOOP("CleanFatherItem", "清洗喷头7"),
    QT_TRANSLATE_NOOP("CleanFatherItem", "清洗喷头8"),  QT_TRANSLATE_NOOP("CleanFatherItem", "刮喷头5"),
    QT_TRANSLATE_NOOP("CleanFatherItem", "刮喷头6"),    QT_TRANSLATE_NOOP("CleanFatherItem", "刮喷头7"),
    QT_TRANSLATE_NOOP("CleanFatherItem", "刮喷头8"),    QT_TRANSLATE_NOOP("CleanFatherItem", "弱清洗喷头"),
    QT_TRANSLATE_NOOP("CleanFatherItem", "强清洗喷头"),
};
// The suction table's first entry belongs to this id, so id 32 gives kSuctionNames[0] and id 37
// gives its sixth entry.
constexpr int kFirstSuctionId = 32;
const char* const kSuctionNames[] = {
    QT_TRANSLATE_NOOP("CleanFatherItem", "吸墨时序1"), QT_TRANSLATE_NOOP("CleanFatherItem", "吸墨时序2"),
    QT_TRANSLATE_NOOP("CleanFatherItem", "吸墨时序3"), QT_TRANSLATE_NOOP("CleanFatherItem", "吸墨时序4"),
    QT_TRANSLATE_NOOP("CleanFatherItem", "吸墨时序5"), QT_TRANSLATE_NOOP("CleanFatherItem", "吸墨时序6"),
};

// Tries the low table first, then shifts the id down by kFirstSuctionId and tries the suction
// table. For example, id 34 fails the first range (21 entries) and becomes suction index 2.
// Negative ids, ids 21 to 31 and ids above 37 all give null.
const char* ModuleName(int id) {
  if (id >= 0 && id < int(std::size(kLowNames))) return kLowNames[id];
  const int suction = id - kFirstSuctionId;
  if (suction >= 0 && suction < int(std::size(kSuctionNames))) return kSuctionNames[suction];
  return nullptr;
}
}  // namespace

CleanFatherItem::CleanFatherItem(int funcIndex, int funcId, QWidget* parent)
    : QWidget(parent), m_funcIndex(funcIndex), m_funcId(funcId), ui(new Ui::CleanFatherItem) {
  ui->setupUi(this);
  // The label shows funcIndex + 1, so the module at index 0 reads as number 1.
  ui->labelOrder->setText(tr("时序模块%1:").arg(funcIndex + 1));
  // An id without a name keeps the form's placeholder.
  if (const char* name = ModuleName(funcId)) ui->labelname->setText(tr(name));
}

CleanFatherItem::~CleanFatherItem() { delete ui; }
