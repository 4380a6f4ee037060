/*
 * Each list entry is a widget that holds its print settings and state in atomics, so the print
 * thread can set and read them, while its widgets change only on the GUI thread. Each setter
 * called from the print thread stores its value and then emits the entry's own signal. The
 * connected slot redraws the state label, progress bar, copies spin box or copies-done label. The
 * horizontal count and gap are kept as copies that the spin boxes' change signals refresh.
 */
#include "ui/printlist/print_task_item.h"

#include <QFile>
#include <QSpinBox>
#include <iterator>

#include "ui_print_task_item.h"

PrintTaskItem::PrintTaskItem(QWidget* parent) : QWidget(parent), ui(new Ui::PrintTaskItem) {
  ui->setupUi(this);
  // The print thread's emits arrive queued; the GUI thread's run at once.
  connect(this, &PrintTaskItem::taskStateSignal, this, &PrintTaskItem::TaskStateSlot);
  connect(this, &PrintTaskItem::progressSignal, this, &PrintTaskItem::ProgressSlot);
  connect(this, &PrintTaskItem::updateVCountSignal, this, &PrintTaskItem::VcountSlot);
  connect(this, &PrintTaskItem::vCountChangeSignal, this, &PrintTaskItem::VCountChangeSlot);
  // The print thread reads the horizontal repeat through these copies.
  m_hCountShown = ui->HCountSpinBox->value();
  m_hSpacingShown = ui->HSPacingDoubleSpinBox->value();
  connect(ui->HCountSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
          [this](int value) { m_hCountShown = value; });
  connect(ui->HSPacingDoubleSpinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
          [this](double value) { m_hSpacingShown = value; });

  // These run after the connects, so each initial value is drawn through its slot; called before
  // the connects, the labels would keep the form's text.
  setTaskState(Ready);
  setProgress(0);
  setVCount(1);
  setVSpacing(0.0);
  setVCountChange(0);
}

PrintTaskItem::~PrintTaskItem() { delete ui; }

std::string PrintTaskItem::getFilePath() { return m_filePath; }

void PrintTaskItem::setFilePath(const std::string& path) { m_filePath = path; }

std::string PrintTaskItem::getFileName() const { return m_fileName; }

void PrintTaskItem::setFileName(const std::string& name) {
  m_fileName = name;
  ui->fileNameLabel->setText(QFile::decodeName(QByteArray::fromStdString(name)));
}

int PrintTaskItem::getTaskState() const { return m_taskState; }

void PrintTaskItem::setTaskState(int state) {
  m_taskState = state;
  emit taskStateSignal(state);
}

int PrintTaskItem::getProgress() const { return m_progress; }

void PrintTaskItem::setProgress(int percent) {
  m_progress = percent;
  emit progressSignal(percent);
}

int PrintTaskItem::getVCount() const { return m_vCount; }

void PrintTaskItem::setVCount(int n) {
  // For example, setVCount(0) or setVCount(-3) stores and shows 1, so the print never plans zero
  // copies.
  const int stored = n > 0 ? n : 1;
  m_vCount = stored;
  emit updateVCountSignal(stored);
}

void PrintTaskItem::setVCountChange(int done) {
  m_vCountDone = done;
  emit vCountChangeSignal(done);
}

double PrintTaskItem::getVSpacing() const { return m_vSpacing; }

void PrintTaskItem::setVSpacing(double mm) {
  m_vSpacing = mm;
  // Setting the spin box fires on_VSPacingDoubleSpinBox_valueChanged when the value differs, which
  // stores the same value again; GUI thread only.
  ui->VSPacingDoubleSpinBox->setValue(mm);
}

int32_t PrintTaskItem::readHCount() {
  // Only atomics are touched, so the print thread can call this while the GUI thread keeps
  // m_hCountShown current.
  m_hCount = m_hCountShown.load();
  return m_hCount;
}

double PrintTaskItem::readHSpacing() {
  m_hSpacing = m_hSpacingShown.load();
  return m_hSpacing;
}

void PrintTaskItem::setSubmitTime(const QString& text) {
  m_submitTime = text;
  ui->Submitlabel->setText(text);
}

QString PrintTaskItem::getSubmitTime() const { return m_submitTime; }

void PrintTaskItem::setDpi(int x, int y) {
  m_xDpi = x;
  m_yDpi = y;
}

void PrintTaskItem::setColorCount(int count) { m_colorCount = count; }

void PrintTaskItem::setWidthMm(double mm) { m_widthMm = mm; }

void PrintTaskItem::setHeightMm(double mm) { m_heightMm = mm; }

// This also runs when VcountSlot changes the box's value. A setVCount from the print thread that
// alters the count therefore resets copies done to 0.
void PrintTaskItem::on_VCountSpinBox_valueChanged(int value) {
  m_vCount = value;
  // A new copies count starts the count of copies done again.
  setVCountChange(0);
}

void PrintTaskItem::on_VSPacingDoubleSpinBox_valueChanged(double value) { m_vSpacing = value; }

void PrintTaskItem::ProgressSlot(int value) {
  m_progress = value;
  ui->TaskProgressBar->setValue(value);
}

void PrintTaskItem::VcountSlot(int value) { ui->VCountSpinBox->setValue(value); }

void PrintTaskItem::showStopping() {
  m_stopping = true;
  ui->TaskStateLabel->setText(tr("停止中..."));
  ui->TaskStateLabel->setStyleSheet("color:red;");
}

void PrintTaskItem::TaskStateSlot(int state) {
  struct Look {
    const char* text;
    const char* style;
  };
  static const Look kLooks[] = {
      {QT_TR_NOOP("就绪"), "color:green;"},      {QT_TR_NOOP("打印中..."), "color:green;"},
      {QT_TR_NOOP("暂停中..."), "color:red;"}, {QT_TR_NOOP("结束"), "color:red;"},
      {QT_TR_NOOP("失败"), "color:red;"},      {QT_TR_NOOP("取消"), "color:red;"},
  };
  m_taskState = state;
  // The indices match State, Ready 0 to Cancelled 5. A value outside them is still stored but
  // leaves the label as it was.
  if (state < 0 || state >= static_cast<int>(std::size(kLooks))) return;  // label kept
  // A stop under way is not undone by a state the print thread sent
  // before it saw the stop.
  if (m_stopping && (state == Printing || state == Paused)) return;
  // Any other state in range ends the stop display; for example, Cancelled (5) shows its own text
  // in red.
  m_stopping = false;
  ui->TaskStateLabel->setText(tr(kLooks[state].text));
  ui->TaskStateLabel->setStyleSheet(kLooks[state].style);
}

void PrintTaskItem::VCountChangeSlot(int value) {
  ui->label_VCountChange->setText(tr("完成份数:%1").arg(value));
}
