// A table of the calls a lower layer makes into an upper one (see
// engine/pipeline/engine_hooks.cpp, which fills every table as the engine
// loads). Reading a table that was never filled aborts with its name: a
// program that lacks the hooks fails at once instead of sending wrong bytes.
#pragma once

[[noreturn]] void HookTableMissing(const char* name);

template <typename Calls>
class HookTable final {
 public:
  // constexpr: a table is ready, empty, before any code of the program runs.
  explicit constexpr HookTable(const char* name) : name_(name) {}
  HookTable(const HookTable&) = delete;
  HookTable& operator=(const HookTable&) = delete;

  void Install(const Calls& calls) {
    calls_ = calls;
    installed_ = true;
  }
  const Calls& Get() const {
    if (!installed_) HookTableMissing(name_);
    return calls_;
  }

 private:
  const char* name_;
  Calls calls_{};
  bool installed_ = false;
};
