#include "ui/cleaning/clean_child_item.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QSignalBlocker>
#include <cstring>

#include "engine/settings/log.h"
#include "ui_clean_child_item.h"

namespace {
enum class Kind : uint8_t { Number, Choice, Heads };

// What each control of the panels stands for: the step type whose panel
// holds it, the parameter (1 = p1 .. 3 = p3) and, for a number box, the
// factor between the stored byte and the shown value. A Heads entry names
// the eight boxes "<name>0" to "<name>7", box N being bit N of the byte.
struct Binding {
  const char* name;
  uint8_t type;
  uint8_t field;
  Kind kind;
  int scale;
};

constexpr Binding kBindings[] = {
    {"doubleSpinBoxNULLTASKtime", NULLTASK, 1, Kind::Number, 100},
    {"doubleSpinBoxINKTASKtime", INKTASK, 1, Kind::Number, 100},
    {"doubleSpinBoxINKTASKforce", INKTASK, 2, Kind::Number, 1},
    {"comboBoxWIPETASKpos", WIPETASK, 1, Kind::Choice, 1},
    {"doubleSpinBoxWIPETASKspeed", WIPETASK, 2, Kind::Number, 1},
    {"comboBoxCAPTASKpos", CAPTASK, 1, Kind::Choice, 1},
    {"doubleSpinBoxCAPTASKspeed", CAPTASK, 2, Kind::Number, 1},
    {"doubleSpinBoxSPITTASKfreq", SPITTASK, 1, Kind::Number, 200},
    {"doubleSpinBoxSPITTASKtimes", SPITTASK, 2, Kind::Number, 1},
    {"doubleSpinBoxSPITTASKloops", SPITTASK, 3, Kind::Number, 1},
    {"comboBoxCARMOVEpos", CARMOVE, 1, Kind::Choice, 1},
    {"doubleSpinBoxCARMOVEspeed", CARMOVE, 2, Kind::Number, 1},
    {"comboBoxBGTASKselect", BGTASK, 1, Kind::Choice, 1},
    {"comboBoxBGTASKstatus", BGTASK, 2, Kind::Choice, 1},
    {"checkBoxINKSEL", INKSEL, 1, Kind::Heads, 1},
    {"checkBoxWIPEPULL", WIPEPULL, 1, Kind::Heads, 1},
    {"comboBoxUPDOWNpos", UPDOWN, 1, Kind::Choice, 1},
    {"doubleSpinBoxUPDOWNspeed", UPDOWN, 2, Kind::Number, 1},
    {"comboBoxCARMOVEWIDTHOUTpos", CARMOVEWIDTHOUT, 1, Kind::Choice, 1},
    {"doubleSpinBoxCARMOVEWIDTHOUTspeed", CARMOVEWIDTHOUT, 2, Kind::Number, 1},
    {"checkBoxHEAD", HEAD, 1, Kind::Heads, 1},
    {"comboBoxWIPERMOVEWITHOUTpos", WIPERMOVEWITHOUT, 1, Kind::Choice, 1},
    {"doubleSpinBoxWIPERMOVEWITHOUTspeed", WIPERMOVEWITHOUT, 2, Kind::Number, 1},
};

// The entry of a control, by its object name; the bit of a head box.
const Binding& BindingOf(const QObject* control, int* bit = nullptr) {
  const QByteArray name = control->objectName().toLatin1();
  for (const Binding& b : kBindings) {
    if (b.kind == Kind::Heads) {
      if (name.size() == int(std::strlen(b.name)) + 1 && name.startsWith(b.name)) {
        if (bit) *bit = name.back() - '0';
        return b;
      }
    } else if (name == b.name) {
      return b;
    }
  }
  // Only the controls of the table reach the slots that call this.
  Q_UNREACHABLE();
}

uint8_t& Field(CleanStep& step, int field) {
  switch (field) {
    case 1: return step.p1;
    case 2: return step.p2;
    default: return step.p3;
  }
}

// Whether the sequence stores this parameter of the type: WIPETASK,
// CAPTASK, BGTASK, UPDOWN and WIPERMOVEWITHOUT keep p1 only, so their
// second control could not keep what the operator sets in it.
bool Stored(const Binding& b) { return b.field < CleanStepLength(b.type); }
}  // namespace

CleanChildItem::CleanChildItem(int funcIndex, int stepIndex, const CleanStep* step, QWidget* parent)
    : QWidget(parent), ui(new Ui::CleanChildItem) {
  ui->setupUi(this);
  setMaximumHeight(70);
  m_funcIndex = funcIndex;
  m_stepIndex = stepIndex;
  m_step = *step;
  ui->labelOrder->setText(tr("时序%1").arg(stepIndex + 1));
  for (QGroupBox* panel : findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly)) panel->hide();
  if (m_step.opcode <= kCleanStepLastType) {
    FillPanel();
    findChild<QGroupBox*>(QStringLiteral("groupBox%1").arg(m_step.opcode))->show();
  }
}

CleanChildItem::~CleanChildItem() { delete ui; }

// Shows the step in its panel. The controls' signals are blocked meanwhile:
// filling a row is no edit and must leave the sequence as it is, even for
// a stored choice that the box has no row for (the box then shows none).
void CleanChildItem::FillPanel() {
  for (const Binding& b : kBindings) {
    if (b.type != m_step.opcode) continue;
    const uint8_t value = Field(m_step, b.field);
    switch (b.kind) {
      case Kind::Number: {
        auto* box = findChild<QDoubleSpinBox*>(b.name);
        const QSignalBlocker blocker(box);
        box->setValue(double(value) * b.scale);
        box->setEnabled(Stored(b));
        break;
      }
      case Kind::Choice: {
        auto* box = findChild<QComboBox*>(b.name);
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(value < box->count() ? value : -1);
        box->setEnabled(Stored(b));
        break;
      }
      case Kind::Heads:
        for (int bit = 0; bit < 8; ++bit) {
          auto* box = findChild<QCheckBox*>(QString::fromLatin1(b.name) + QString::number(bit));
          const QSignalBlocker blocker(box);
          box->setChecked(value & (1u << bit));
        }
        break;
    }
  }
}

// A number box keeps value / scale, truncated, as its byte; it then shows
// what was kept (150 typed in a time box shows 100), so the row never
// shows a value the sequence does not hold.
void CleanChildItem::NumberEdited(QDoubleSpinBox* box) {
  const Binding& b = BindingOf(box);
  uint8_t& field = Field(m_step, b.field);
  field = static_cast<uint8_t>(static_cast<unsigned>(box->value() / b.scale) & 0xFF);
  {
    const QSignalBlocker blocker(box);
    box->setValue(double(field) * b.scale);
  }
  Store();
}

// A box showing no row (-1) has nothing to store.
void CleanChildItem::ChoiceMade(QComboBox* box, int index) {
  if (index < 0) return;
  Field(m_step, BindingOf(box).field) = static_cast<uint8_t>(index);
  Store();
}

void CleanChildItem::HeadTicked(QCheckBox* box, bool checked) {
  int bit = 0;
  uint8_t& field = Field(m_step, BindingOf(box, &bit).field);
  if (checked)
    field |= uint8_t(1u << bit);
  else
    field &= uint8_t(~(1u << bit));
  Store();
}

// Writes the row's step back in its place. The sequence can have been
// replaced under the row (a read, an import); the step at this place must
// still be of the row's type, else the row's type byte would go over a
// step of another stored length and break every later step and module.
void CleanChildItem::Store() {
  const CleanStep stored = GetCleanStep(m_funcIndex, m_stepIndex, g_CleanSeqData);
  if (stored.opcode != m_step.opcode) {
    LogPrintf("clean step %d of module %d is now of type %d, not %d: edit not stored\n", m_stepIndex,
              m_funcIndex, int(stored.opcode), int(m_step.opcode));
    return;
  }
  SetCleanStep(g_CleanSeqData, m_funcIndex, m_stepIndex, m_step);
}

void CleanChildItem::on_doubleSpinBoxNULLTASKtime_editingFinished() { NumberEdited(ui->doubleSpinBoxNULLTASKtime); }
void CleanChildItem::on_doubleSpinBoxINKTASKtime_editingFinished() { NumberEdited(ui->doubleSpinBoxINKTASKtime); }
void CleanChildItem::on_doubleSpinBoxINKTASKforce_editingFinished() { NumberEdited(ui->doubleSpinBoxINKTASKforce); }
void CleanChildItem::on_comboBoxWIPETASKpos_currentIndexChanged(int index) { ChoiceMade(ui->comboBoxWIPETASKpos, index); }
void CleanChildItem::on_doubleSpinBoxWIPETASKspeed_editingFinished() { NumberEdited(ui->doubleSpinBoxWIPETASKspeed); }
void CleanChildItem::on_comboBoxCAPTASKpos_currentIndexChanged(int index) { ChoiceMade(ui->comboBoxCAPTASKpos, index); }
void CleanChildItem::on_doubleSpinBoxCAPTASKspeed_editingFinished() { NumberEdited(ui->doubleSpinBoxCAPTASKspeed); }
void CleanChildItem::on_doubleSpinBoxSPITTASKfreq_editingFinished() { NumberEdited(ui->doubleSpinBoxSPITTASKfreq); }
void CleanChildItem::on_doubleSpinBoxSPITTASKtimes_editingFinished() { NumberEdited(ui->doubleSpinBoxSPITTASKtimes); }
void CleanChildItem::on_doubleSpinBoxSPITTASKloops_editingFinished() { NumberEdited(ui->doubleSpinBoxSPITTASKloops); }
void CleanChildItem::on_comboBoxCARMOVEpos_currentIndexChanged(int index) { ChoiceMade(ui->comboBoxCARMOVEpos, index); }
void CleanChildItem::on_doubleSpinBoxCARMOVEspeed_editingFinished() { NumberEdited(ui->doubleSpinBoxCARMOVEspeed); }
void CleanChildItem::on_comboBoxBGTASKselect_currentIndexChanged(int index) { ChoiceMade(ui->comboBoxBGTASKselect, index); }
void CleanChildItem::on_comboBoxBGTASKstatus_currentIndexChanged(int index) { ChoiceMade(ui->comboBoxBGTASKstatus, index); }
void CleanChildItem::on_checkBoxINKSEL0_toggled(bool checked) { HeadTicked(ui->checkBoxINKSEL0, checked); }
void CleanChildItem::on_checkBoxINKSEL1_toggled(bool checked) { HeadTicked(ui->checkBoxINKSEL1, checked); }
void CleanChildItem::on_checkBoxINKSEL2_toggled(bool checked) { HeadTicked(ui->checkBoxINKSEL2, checked); }
void CleanChildItem::on_checkBoxINKSEL3_toggled(bool checked) { HeadTicked(ui->checkBoxINKSEL3, checked); }
void CleanChildItem::on_checkBoxINKSEL4_toggled(bool checked) { HeadTicked(ui->checkBoxINKSEL4, checked); }
void CleanChildItem::on_checkBoxINKSEL5_toggled(bool checked) { HeadTicked(ui->checkBoxINKSEL5, checked); }
void CleanChildItem::on_checkBoxINKSEL6_toggled(bool checked) { HeadTicked(ui->checkBoxINKSEL6, checked); }
void CleanChildItem::on_checkBoxINKSEL7_toggled(bool checked) { HeadTicked(ui->checkBoxINKSEL7, checked); }
void CleanChildItem::on_checkBoxWIPEPULL0_toggled(bool checked) { HeadTicked(ui->checkBoxWIPEPULL0, checked); }
void CleanChildItem::on_checkBoxWIPEPULL1_toggled(bool checked) { HeadTicked(ui->checkBoxWIPEPULL1, checked); }
void CleanChildItem::on_checkBoxWIPEPULL2_toggled(bool checked) { HeadTicked(ui->checkBoxWIPEPULL2, checked); }
void CleanChildItem::on_checkBoxWIPEPULL3_toggled(bool checked) { HeadTicked(ui->checkBoxWIPEPULL3, checked); }
void CleanChildItem::on_checkBoxWIPEPULL4_toggled(bool checked) { HeadTicked(ui->checkBoxWIPEPULL4, checked); }
void CleanChildItem::on_checkBoxWIPEPULL5_toggled(bool checked) { HeadTicked(ui->checkBoxWIPEPULL5, checked); }
void CleanChildItem::on_checkBoxWIPEPULL6_toggled(bool checked) { HeadTicked(ui->checkBoxWIPEPULL6, checked); }
void CleanChildItem::on_checkBoxWIPEPULL7_toggled(bool checked) { HeadTicked(ui->checkBoxWIPEPULL7, checked); }
void CleanChildItem::on_comboBoxUPDOWNpos_currentIndexChanged(int index) { ChoiceMade(ui->comboBoxUPDOWNpos, index); }
void CleanChildItem::on_doubleSpinBoxUPDOWNspeed_editingFinished() { NumberEdited(ui->doubleSpinBoxUPDOWNspeed); }
void CleanChildItem::on_comboBoxCARMOVEWIDTHOUTpos_currentIndexChanged(int index) {
  ChoiceMade(ui->comboBoxCARMOVEWIDTHOUTpos, index);
}
void CleanChildItem::on_doubleSpinBoxCARMOVEWIDTHOUTspeed_editingFinished() {
  NumberEdited(ui->doubleSpinBoxCARMOVEWIDTHOUTspeed);
}
void CleanChildItem::on_checkBoxHEAD0_toggled(bool checked) { HeadTicked(ui->checkBoxHEAD0, checked); }
void CleanChildItem::on_checkBoxHEAD1_toggled(bool checked) { HeadTicked(ui->checkBoxHEAD1, checked); }
void CleanChildItem::on_checkBoxHEAD2_toggled(bool checked) { HeadTicked(ui->checkBoxHEAD2, checked); }
void CleanChildItem::on_checkBoxHEAD3_toggled(bool checked) { HeadTicked(ui->checkBoxHEAD3, checked); }
void CleanChildItem::on_checkBoxHEAD4_toggled(bool checked) { HeadTicked(ui->checkBoxHEAD4, checked); }
void CleanChildItem::on_checkBoxHEAD5_toggled(bool checked) { HeadTicked(ui->checkBoxHEAD5, checked); }
void CleanChildItem::on_checkBoxHEAD6_toggled(bool checked) { HeadTicked(ui->checkBoxHEAD6, checked); }
void CleanChildItem::on_checkBoxHEAD7_toggled(bool checked) { HeadTicked(ui->checkBoxHEAD7, checked); }
void CleanChildItem::on_comboBoxWIPERMOVEWITHOUTpos_currentIndexChanged(int index) {
  ChoiceMade(ui->comboBoxWIPERMOVEWITHOUTpos, index);
}
void CleanChildItem::on_doubleSpinBoxWIPERMOVEWITHOUTspeed_editingFinished() {
  NumberEdited(ui->doubleSpinBoxWIPERMOVEWITHOUTspeed);
}
