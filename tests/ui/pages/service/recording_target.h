// A PageEventTarget that records every call as "name(arg, ...)", reals in
// the shortest text that reads back the same value, in order.
#pragma once
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "ui/pages/page_event_target.h"

// Each override appends "name(args)" to calls, after running onCall, so a test compares the exact
// sequence of target calls against expected strings.
class RecordingTarget final : public PageEventTarget {
 public:
  // Calls are appended in order and never removed by the class itself.
  std::vector<std::string> calls;
  // Runs inside every call before it is recorded (null: nothing).
  std::function<void()> onCall;

  // Calls with no arguments record as "connectDevice()", because the empty text sits between the
  // parentheses.
  void connectDevice() override { Record("connectDevice", std::string()); }
  void nozzleTest() override { Record("nozzleTest", std::string()); }
  void savePrintSetup() override { Record("savePrintSetup", std::string()); }
  void refreshSetupPage() override { Record("refreshSetupPage", std::string()); }
  void moveCarriageLeft() override { Record("moveCarriageLeft", std::string()); }
  void moveCarriageRight() override { Record("moveCarriageRight", std::string()); }
  void moveCarriageHome() override { Record("moveCarriageHome", std::string()); }
  void moveCarriageOrigin() override { Record("moveCarriageOrigin", std::string()); }
  void movePaperBack() override { Record("movePaperBack", std::string()); }
  void movePaperForward() override { Record("movePaperForward", std::string()); }
  // Int arguments go through std::to_string, so setSelectHead(3) records "setSelectHead(3)".
  void setSelectHead(int index) override { Record("setSelectHead", Arg(index)); }
  void setPrintSpeed(int index) override { Record("setPrintSpeed", Arg(index)); }
  void setPrintDir(int index) override { Record("setPrintDir", Arg(index)); }
  void setSoften(int index) override { Record("setSoften", Arg(index)); }
  void setSoftenMode(int index) override { Record("setSoftenMode", Arg(index)); }
  void setPrintMode(int index) override { Record("setPrintMode", Arg(index)); }
  void setHighPass(int index) override { Record("setHighPass", Arg(index)); }
  void setWcSet(int index) override { Record("setWcSet", Arg(index)); }
  void setWcSeq(int index) override { Record("setWcSeq", Arg(index)); }
  void setColorStripOutput(int index) override { Record("setColorStripOutput", Arg(index)); }
  void setColorStrip(int index) override { Record("setColorStrip", Arg(index)); }
  void setStripInkQua(int index) override { Record("setStripInkQua", Arg(index)); }
  // Double arguments use the shortest text that reads back the same: setStripWidth(0.1) records
  // "setStripWidth(0.1)", not "0.100000".
  void setStripSpacing(double value) override { Record("setStripSpacing", Arg(value)); }
  void setStripWidth(double value) override { Record("setStripWidth", Arg(value)); }
  void setPatternYOffset(double value) override { Record("setPatternYOffset", Arg(value)); }
  void setPatternXOffset(double value) override { Record("setPatternXOffset", Arg(value)); }
  void autoClean() override { Record("autoClean", std::string()); }
  void scrapeHeads() override { Record("scrapeHeads", std::string()); }
  void flash() override { Record("flash", std::string()); }
  void stopFlash() override { Record("stopFlash", std::string()); }
  void manualClean() override { Record("manualClean", std::string()); }
  void stopClean() override { Record("stopClean", std::string()); }
  void refreshAlignPages() override { Record("refreshAlignPages", std::string()); }
  // Several arguments are joined with ", ", so storeBaseSetup(2, 5) records "storeBaseSetup(2,
  // 5)".
  void storeBaseSetup(int color, int point) override { Record("storeBaseSetup", Arg(color) + ", " + Arg(point)); }
  void printStepAlignPattern() override { Record("printStepAlignPattern", std::string()); }
  void printStepFinetunePattern() override { Record("printStepFinetunePattern", std::string()); }
  // The double and the int are formatted by their own overloads, so calcStepAlign(2.75, 3) records
  // "calcStepAlign(2.75, 3)".
  void calcStepAlign(double value, int factor) override { Record("calcStepAlign", Arg(value) + ", " + Arg(factor)); }
  void calcStepFinetune(double value, int factor) override { Record("calcStepFinetune", Arg(value) + ", " + Arg(factor)); }
  void setStepParaType(int index) override { Record("setStepParaType", Arg(index)); }
  void saveStepAlign() override { Record("saveStepAlign", std::string()); }
  void setStepAlignNumber(double value) override { Record("setStepAlignNumber", Arg(value)); }
  void setStepCalibrate(double value) override { Record("setStepCalibrate", Arg(value)); }
  void setBaseColor(double value) override { Record("setBaseColor", Arg(value)); }
  void printHoriLineTest(int num) override { Record("printHoriLineTest", Arg(num)); }
  void printVertSurfaceTest(int num) override { Record("printVertSurfaceTest", Arg(num)); }
  void printVertTest(int num) override { Record("printVertTest", Arg(num)); }
  void printAdvBidiTest(int num) override { Record("printAdvBidiTest", Arg(num)); }
  void printBidiPattern() override { Record("printBidiPattern", std::string()); }
  void saveBidi() override { Record("saveBidi", std::string()); }
  void setBidiNumber(double value) override { Record("setBidiNumber", Arg(value)); }
  void printHoriSpacingPattern() override { Record("printHoriSpacingPattern", std::string()); }
  void setHoriSpacingLeft(double value) override { Record("setHoriSpacingLeft", Arg(value)); }
  void setHoriSpacingRight(double value) override { Record("setHoriSpacingRight", Arg(value)); }
  void saveHoriSpacing() override { Record("saveHoriSpacing", std::string()); }
  void printVertSpacing() override { Record("printVertSpacing", std::string()); }
  void printVertSpacing2() override { Record("printVertSpacing2", std::string()); }
  void printVertSpacing3() override { Record("printVertSpacing3", std::string()); }
  void saveVertSpacing() override { Record("saveVertSpacing", std::string()); }
  void saveVertSpacing2() override { Record("saveVertSpacing2", std::string()); }
  void saveVertSpacing3() override { Record("saveVertSpacing3", std::string()); }
  // This takes an int, unlike setVertSpacing2 and setVertSpacing3, so it records integer text with
  // no decimal point.
  void setVertSpacing(int value) override { Record("setVertSpacing", Arg(value)); }
  void setVertSpacing2(double value) override { Record("setVertSpacing2", Arg(value)); }
  void setVertSpacing3(double value) override { Record("setVertSpacing3", Arg(value)); }
  void printChannelAlignLeft() override { Record("printChannelAlignLeft", std::string()); }
  void printChannelAlignRight() override { Record("printChannelAlignRight", std::string()); }
  void saveChannelAlign() override { Record("saveChannelAlign", std::string()); }
  // The mode comes first and the value second, in the order the override receives them.
  void setChannelAlignValue(int mode, int value) override { Record("setChannelAlignValue", Arg(mode) + ", " + Arg(value)); }
  void saveAdvancedSetup() override { Record("saveAdvancedSetup", std::string()); }
  void saveInkPercent() override { Record("saveInkPercent", std::string()); }
  void setMoisturizing(int index) override { Record("setMoisturizing", Arg(index)); }
  void saveMoisturizing() override { Record("saveMoisturizing", std::string()); }
  void setPrintClean(int index) override { Record("setPrintClean", Arg(index)); }
  void savePrintClean() override { Record("savePrintClean", std::string()); }
  void setSwitchFlush(int index) override { Record("setSwitchFlush", Arg(index)); }
  void setFlushPoints(int index) override { Record("setFlushPoints", Arg(index)); }
  void setNullFlushSpacing(int index) override { Record("setNullFlushSpacing", Arg(index)); }
  void setChannelConfig(int index) override { Record("setChannelConfig", Arg(index)); }
  void importConfig() override { Record("importConfig", std::string()); }
  void exportConfig() override { Record("exportConfig", std::string()); }

 private:
  // The overload is chosen by the parameter's static type, so int arguments never take the
  // precision search.
  static std::string Arg(int v) { return std::to_string(v); }
  // Tries precision 1, 2, 3 and so on in default (not fixed) notation until the text parses back
  // to v. For 2.75: p=1 gives "3", p=2 "2.8", p=3 "2.75", which matches and is returned.
  static std::string Arg(double v) {
    for (int p = 1;; ++p) {
      std::ostringstream t;
      t.precision(p);
      t << v;
      // max_digits10 digits always read back a finite double exactly. The cap also ends the loop
      // for NaN, which never compares equal to itself.
      if (p >= std::numeric_limits<double>::max_digits10 || std::stod(t.str()) == v) return t.str();
    }
  }
  // onCall runs before the append, so a callback that reads calls sees it without the current
  // call. A nested call made from the callback is recorded ahead of the outer one.
  void Record(const char* name, const std::string& args) {
    // An empty onCall is skipped, so recording works without setting one.
    if (onCall) onCall();
    calls.push_back(std::string(name) + "(" + args + ")");
  }
};
