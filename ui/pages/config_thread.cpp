#include "ui/pages/config_thread.h"

#include "ui/pages/config_data.h"

ConfigThread::ConfigThread(QObject* parent) : QThread(parent), m_owner(parent) {
  qRegisterMetaType<ConfigData>("ConfigData");
  if (m_owner) connect(this, SIGNAL(RecvDataSignal(QVariant)), m_owner, SIGNAL(RecvDataSignal(QVariant)));
}

ConfigThread::~ConfigThread() { stop(); }

void ConfigThread::stop() {
  requestInterruption();
  wait();
}

void ConfigThread::run() {}
