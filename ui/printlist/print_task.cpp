#include "ui/printlist/print_task.h"

#include <mutex>

#include "engine/settings/log.h"
#include "engine/settings/printing_flag.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/mainwindow/print_progress.h"

namespace {
std::mutex g_hookMutex;
PrintTask::RunHook g_runHook;
}  // namespace

PrintTask::PrintTask(MainDlg* owner, QObject* parent) : QThread(parent), m_owner(owner) {}

PrintTask::~PrintTask() {
  requestStop();
  wait();
}

void PrintTask::SetRunHookForTests(RunHook hook) {
  std::lock_guard<std::mutex> guard(g_hookMutex);
  g_runHook = std::move(hook);
}

void PrintTask::run() {
  LogPrintf("PrintTask::run()\n");
  m_PrintEnd.store(0);
  RunHook hook;
  {
    std::lock_guard<std::mutex> guard(g_hookMutex);
    hook = g_runHook;
  }
  if (hook) hook(*this);
  // End of the run.
  g_isPrinting.store(0);
  setCurrentItem(nullptr);
  if (m_owner) m_owner->notifyPrintState();
  LogPrintf("****run() normal end g_isPrinting:%d\n", g_isPrinting.load());
}
