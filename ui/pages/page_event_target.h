// What the page-based dialog's events run: one operation per event the
// local command service dispatches. The main window implements it with its
// forwarding operations, each of which first meets the lock of the control
// it stands in for; tests hand the service a recording stand-in.
#pragma once

// Holds only operations and no state. Each operation is pure virtual, so a new one must be defined
// by every derived class before that class can be instantiated.
class PageEventTarget {
 public:
  // Commands without a type.
  virtual void connectDevice() = 0;
  virtual void nozzleTest() = 0;
  virtual void savePrintSetup() = 0;
  virtual void refreshSetupPage() = 0;

  // Carriage and paper buttons ("cmd_car_move" types 2, 3, 4, 5, 8, 9).
  virtual void moveCarriageLeft() = 0;
  virtual void moveCarriageRight() = 0;
  virtual void moveCarriageHome() = 0;
  virtual void moveCarriageOrigin() = 0;
  virtual void movePaperBack() = 0;
  virtual void movePaperForward() = 0;

  // Print settings.
  virtual void setSelectHead(int index) = 0;
  virtual void setPrintSpeed(int index) = 0;
  virtual void setPrintDir(int index) = 0;
  virtual void setSoften(int index) = 0;
  virtual void setSoftenMode(int index) = 0;
  virtual void setPrintMode(int index) = 0;
  virtual void setHighPass(int index) = 0;
  virtual void setWcSet(int index) = 0;
  virtual void setWcSeq(int index) = 0;
  virtual void setColorStripOutput(int index) = 0;
  virtual void setColorStrip(int index) = 0;
  virtual void setStripInkQua(int index) = 0;
  // These four take the spin box value as a double, as the dialog sends it, not an index.
  virtual void setStripSpacing(double value) = 0;
  virtual void setStripWidth(double value) = 0;
  virtual void setPatternYOffset(double value) = 0;
  virtual void setPatternXOffset(double value) = 0;

  // Maintenance.
  virtual void autoClean() = 0;
  virtual void scrapeHeads() = 0;
  virtual void flash() = 0;
  virtual void stopFlash() = 0;
  virtual void manualClean() = 0;
  virtual void stopClean() = 0;

  // Calibration.
  virtual void refreshAlignPages() = 0;
  // Takes two combo indexes, color first, in the same order as the "color" and "point" members of
  // the type 1 align event.
  virtual void storeBaseSetup(int color, int point) = 0;
  virtual void printStepAlignPattern() = 0;
  virtual void printStepFinetunePattern() = 0;
  // The factor is an int because the dialog truncates the factor spin box toward zero before
  // sending it, so 2.9 arrives as 2.
  virtual void calcStepAlign(double value, int factor) = 0;
  virtual void calcStepFinetune(double value, int factor) = 0;
  virtual void setStepParaType(int index) = 0;
  virtual void saveStepAlign() = 0;
  virtual void setStepAlignNumber(double value) = 0;
  virtual void setStepCalibrate(double value) = 0;
  virtual void setBaseColor(double value) = 0;
  // The four test prints take the count read from the dialog's number box, truncated to an int.
  virtual void printHoriLineTest(int num) = 0;
  virtual void printVertSurfaceTest(int num) = 0;
  virtual void printVertTest(int num) = 0;
  virtual void printAdvBidiTest(int num) = 0;
  virtual void printBidiPattern() = 0;
  virtual void saveBidi() = 0;
  virtual void setBidiNumber(double value) = 0;
  virtual void printHoriSpacingPattern() = 0;
  virtual void setHoriSpacingLeft(double value) = 0;
  virtual void setHoriSpacingRight(double value) = 0;
  virtual void saveHoriSpacing() = 0;
  virtual void printVertSpacing() = 0;
  virtual void printVertSpacing2() = 0;
  virtual void printVertSpacing3() = 0;
  virtual void saveVertSpacing() = 0;
  virtual void saveVertSpacing2() = 0;
  virtual void saveVertSpacing3() = 0;
  // Only the first vertical spacing setter takes an int, matching the int the form's first spacing
  // box reports. The second and third take doubles.
  virtual void setVertSpacing(int value) = 0;
  virtual void setVertSpacing2(double value) = 0;
  virtual void setVertSpacing3(double value) = 0;
  virtual void printChannelAlignLeft() = 0;
  virtual void printChannelAlignRight() = 0;
  virtual void saveChannelAlign() = 0;
  virtual void setChannelAlignValue(int mode, int value) = 0;

  // Settings page.
  virtual void saveAdvancedSetup() = 0;
  virtual void saveInkPercent() = 0;
  virtual void setMoisturizing(int index) = 0;
  virtual void saveMoisturizing() = 0;
  virtual void setPrintClean(int index) = 0;
  virtual void savePrintClean() = 0;
  virtual void setSwitchFlush(int index) = 0;
  virtual void setFlushPoints(int index) = 0;
  virtual void setNullFlushSpacing(int index) = 0;
  virtual void setChannelConfig(int index) = 0;
  virtual void importConfig() = 0;
  virtual void exportConfig() = 0;

 protected:
  // Construction, copy and assignment are protected, so only derived classes use them, and nothing
  // can copy or assign through a PageEventTarget reference and slice the object.
  PageEventTarget() = default;
  PageEventTarget(const PageEventTarget&) = default;
  PageEventTarget& operator=(const PageEventTarget&) = default;
  // Not deleted through the interface.
  ~PageEventTarget() = default;
};
