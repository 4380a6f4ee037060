// One entry of the print list: the file's name, copies done, send progress,
// task state, copies with their gap down the paper, horizontal repeats with
// their gap, and the time the file was added.
//
// The print thread calls the setters of state, progress, copies and copies
// done: each stores the value at once (atomically) and emits the entry's own
// signal, whose slot updates the widgets on the GUI thread (queued when the
// caller is another thread). The print thread reads copies, gaps and the
// horizontal count through values the GUI thread keeps up to date from the
// spin boxes' change signals, so no widget is touched off the GUI thread.
#pragma once
#include <QString>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <string>

#include "engine/pipeline/prn_file.h"

namespace Ui {
class PrintTaskItem;
}

class PrintTaskItem : public QWidget, public PrnPrintEntry {
  Q_OBJECT

 public:
  // Task states. Finished: every copy printed; Cancelled: stopped by the
  // operator or the printer before the last copy.
  enum State { Ready = 0, Printing = 1, Paused = 2, Finished = 3, Failed = 4, Cancelled = 5 };

  explicit PrintTaskItem(QWidget* parent = nullptr);
  ~PrintTaskItem() override;
  PrintTaskItem(const PrintTaskItem&) = delete;
  PrintTaskItem& operator=(const PrintTaskItem&) = delete;

  // The file's absolute path and name as 8-bit text (QFile::encodeName).
  // Set on the GUI thread before the entry is printed.
  std::string getFilePath() override;
  void setFilePath(const std::string& path);
  std::string getFileName() const;
  void setFileName(const std::string& name);  // also shown

  // Any thread.
  int getTaskState() const;
  void setTaskState(int state);
  // Back to Ready without a new look: the entry keeps showing how its last
  // print ended (the list refresh after a run).
  void clearTaskState() { m_taskState = Ready; }
  int getProgress() const;
  void setProgress(int percent) override;
  int getVCount() const;
  void setVCount(int n);  // values below 1 store 1
  void setVCountChange(int done);
  double getVSpacing() const;
  // The horizontal count and gap as the spin boxes show them; the value
  // read is kept.
  int32_t readHCount() override;
  double readHSpacing() override;

  // GUI thread. The window has asked the job to stop: the state label
  // reads "stopping" until the print thread gives the entry its end state
  // (a printing or paused state that arrives meanwhile keeps it).
  void showStopping();

  // GUI thread.
  void setVSpacing(double mm);  // also shown
  void setSubmitTime(const QString& text);  // also shown
  QString getSubmitTime() const;

  // File facts for the history row; set when the entry is made.
  int getXDpi() const { return m_xDpi; }
  int getYDpi() const { return m_yDpi; }
  void setDpi(int x, int y);
  int getColorCount() const { return m_colorCount; }
  void setColorCount(int count);
  double getWidthMm() const { return m_widthMm; }
  double getHeightMm() const { return m_heightMm; }
  void setWidthMm(double mm);
  void setHeightMm(double mm);

 signals:
  void PrintListStateChangedSignal();
  void progressSignal(int value);
  void updateVCountSignal(int value);
  void taskStateSignal(int value);
  void vCountChangeSignal(int value);

 private slots:
  void on_VCountSpinBox_valueChanged(int value);
  void on_VSPacingDoubleSpinBox_valueChanged(double value);
  void ProgressSlot(int value);
  void VcountSlot(int value);
  void TaskStateSlot(int state);
  void VCountChangeSlot(int value);

 private:
  Ui::PrintTaskItem* ui;
  std::atomic<int32_t> m_hCount{1};    // last read by readHCount
  std::atomic<double> m_hSpacing{0.0};  // last read by readHSpacing
  // What HCountSpinBox and HSPacingDoubleSpinBox show, kept by the GUI thread.
  std::atomic<int32_t> m_hCountShown{1};
  std::atomic<double> m_hSpacingShown{0.0};
  std::string m_filePath;
  std::string m_fileName;
  std::atomic<int> m_taskState{Ready};
  std::atomic<int> m_progress{0};
  std::atomic<int> m_vCount{1};
  std::atomic<double> m_vSpacing{0.0};
  std::atomic<int> m_vCountDone{0};
  bool m_stopping = false;  // GUI thread: showStopping until an end state
  int m_xDpi = 0;
  int m_yDpi = 0;
  int m_colorCount = 0;
  double m_widthMm = 0.0;
  double m_heightMm = 0.0;
  QString m_submitTime;
};
