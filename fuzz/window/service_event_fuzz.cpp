// The page-based dialog's UI events as the local command service
// dispatches them onto the main window's operations (here a recording
// stand-in). The events are JSON texts; any text must be taken or dropped
// without harm.
//  - an event runs at most one operation;
//  - only a "cmd" that names a command exactly runs anything, and the
//    commands without a type or numbers run theirs whatever else is there.
#include <QByteArray>
#include <cstring>
#include <string>

#include "app/password_lock.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/window_support.h"
#include "tests/ui/pages/service/recording_target.h"
#include "ui/pages/json_reader.h"
#include "ui/pages/local_command_service.h"
#include "ui/pages/ui_event.h"

namespace {

bool IsCommand(const std::string& name) {
  using namespace uievent;
  for (const char* known : {kCmdNozzleTest, kCmdConnectDevice, kCmdSavePrintConfig, kCmdCarMove,
                            kCmdPrintCfgItemChanged, kCmdMachineMaint, kCmdMenuChange, kCmdAlignPattern,
                            kCmdCfgMakeup, kCmdAdvancedAlign})
    if (name == known) return true;
  return false;
}

}  // namespace

LUMORA_FUZZ_TARGET(service_event)(const uint8_t* data, size_t size) {
  fuzz::EnsureApplication();
  // The settings commands ask for the access password once: taken as given,
  // so they reach their operations instead of a dialog.
  g_passwordOk = 1;
  const std::string text(reinterpret_cast<const char*>(data), size);
  RecordingTarget target;
  ServericeInterface service(&target);
  service.slot_MainWidgetEventHandle(text);

  fuzz::Check(target.calls.size() <= 1, "an event runs at most one operation");
  const JsonValue event = JsonValue::parse(QByteArray::fromStdString(text));
  const JsonValue cmd = event.member(uievent::kCmd);
  const std::string name = cmd.isString() ? cmd.toString().toStdString() : std::string();
  if (!target.calls.empty()) fuzz::Check(IsCommand(name), "only a known command runs an operation");
  if (name == uievent::kCmdConnectDevice)
    fuzz::Check(target.calls.size() == 1 && target.calls[0] == "connectDevice()", "connect runs");
  if (name == uievent::kCmdNozzleTest)
    fuzz::Check(target.calls.size() == 1 && target.calls[0] == "nozzleTest()", "the nozzle test runs");
  return 0;
}
