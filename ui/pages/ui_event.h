// The UI events of the page-based main dialog: one compact JSON object per
// operator action or mirrored change, "cmd" first, then "type" and the
// event's numbers in a fixed order. The command names are shared by every
// writer and by the reader that dispatches them.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace uievent {
inline constexpr char kCmd[] = "cmd";
inline constexpr char kCmdNozzleTest[] = "cmd_nozzle_test";
inline constexpr char kCmdConnectDevice[] = "cmd_connect_device";
inline constexpr char kCmdSavePrintConfig[] = "cmd_save_print_config";
inline constexpr char kCmdCarMove[] = "cmd_car_move";
inline constexpr char kCmdPrintCfgItemChanged[] = "cmd_print_cfg_item_changed";
inline constexpr char kCmdMachineMaint[] = "cmd_machine_maint";
inline constexpr char kCmdMenuChange[] = "cmd_menu_change";
inline constexpr char kCmdAlignPattern[] = "cmd_align_pattern";
inline constexpr char kCmdCfgMakeup[] = "cmd_cfg_makeup";
inline constexpr char kCmdAdvancedAlign[] = "cmd_advanced_align";

inline constexpr char kType[] = "type";
inline constexpr char kIndex[] = "index";
inline constexpr char kValue[] = "value";
inline constexpr char kFactor[] = "factor";
inline constexpr char kColor[] = "color";
inline constexpr char kPoint[] = "point";
inline constexpr char kNum[] = "num";
inline constexpr char kMode[] = "mode";
}  // namespace uievent

// An ordered JSON object printed compactly: members in the order added,
// integers as "%d", doubles as "%.15f" with a decimal point whatever the
// process locale. A key the object already holds, in any letter case, is
// refused and the error text becomes "key exists!".
class UiEventWriter final {
 public:
  bool addString(const std::string& key, const std::string& text);
  bool addInt(const std::string& key, int32_t value);
  bool addDouble(const std::string& key, double value);

  // {"key":value,...} with no white space.
  std::string print() const;
  const std::string& error() const { return m_error; }

 private:
  bool add(const std::string& key, std::string valueText);
  std::vector<std::pair<std::string, std::string>> m_members;  // key, printed value
  std::string m_error;
};

// A JSON string literal of `text`: quotes, the backslash escapes of JSON
// and \u00xx for the other control characters.
std::string QuoteJsonString(const std::string& text);
// "%.15f" in the C locale.
std::string FormatEventDouble(double value);
