// Page names and widget keys of the page-based main dialog's registry.
// Registering code and every caller spell a key through these constants
// only, so a key is written once. Some keys do not describe their widget
// ("base.point.button" is a combo box, "color.strip.dist.combox" a double
// spin box, the "horizen.space.align.save.button" keys name the vertical
// spacing save buttons); they are kept byte for byte as the registry holds
// them.
#pragma once

namespace uipage {
// Passed as the last, pageName argument of refreshUi and the readUi calls, after the widget key.
inline constexpr char kMain[] = "main.page";
// The page that owns the channel-slot key arrays below.
inline constexpr char kAlignColor[] = "align.color.page";
// Owns the keys from kDrawInkTimeLineedit to the end of this namespace.
inline constexpr char kAlignAdvanced[] = "align.advanced.page";
}  // namespace uipage

namespace uikey {
// "main.page", in registration order.
inline constexpr char kPrintConfigWidget[] = "print.config.widget";
// Each setting row puts its caption key just before its control key.
inline constexpr char kNozzleSettingLabel[] = "nozzle.setting.label";
inline constexpr char kNozzleSettingCombox[] = "nozzle.setting.combox";
inline constexpr char kSpeedSettingLabel[] = "speed.setting.label";
inline constexpr char kSpeedSettingCombox[] = "speed.setting.combox";
inline constexpr char kDirSettingLabel[] = "dir.setting.label";
inline constexpr char kDirSettingCombox[] = "dir.setting.combox";
inline constexpr char kSoftSettingLabel[] = "soft.setting.label";
inline constexpr char kSoftSettingCombox[] = "soft.setting.combox";
inline constexpr char kSoftModelLabel[] = "soft.model.label";
inline constexpr char kSoftModelCombox[] = "soft.model.combox";
inline constexpr char kPrintModelLabel[] = "print.model.label";
inline constexpr char kPrintModelCombox[] = "print.model.combox";
inline constexpr char kHighIncrementLabel[] = "high.increment.label";
inline constexpr char kHighIncrementCombox[] = "high.increment.combox";
inline constexpr char kColorStripLabel[] = "color.strip.label";
inline constexpr char kColorStripCombox[] = "color.strip.combox";
inline constexpr char kColorStripPerLabel[] = "color.strip.per.label";
inline constexpr char kColorStripPerCombox[] = "color.strip.per.combox";
inline constexpr char kColorStripDistLabel[] = "color.strip.dist.label";
inline constexpr char kColorStripDistCombox[] = "color.strip.dist.combox";
inline constexpr char kColorStripWidthLabel[] = "color.strip.width.label";
inline constexpr char kColorStripWidthSpinbox[] = "color.strip.width.spinbox";
inline constexpr char kPatternYOffsetLabel[] = "pattern.y.offset.label";
inline constexpr char kPatternYOffsetSpinbox[] = "pattern.y.offset.spinbox";
inline constexpr char kPatternXOffsetLabel[] = "pattern.x.offset.label";
inline constexpr char kPatternXOffsetSpinbox[] = "pattern.x.offset.spinbox";
// This is the only key of this page spelled with underscores. A caller writing "print.config.save"
// by analogy with its neighbours would name a different key.
inline constexpr char kPrintConfigSave[] = "print_config_save";
// These three rows list their control keys first and their captions after, unlike the
// caption-then-control pairs above.
inline constexpr char kColorWhiteCombox[] = "color.white.combox";
inline constexpr char kColorWhiteOrderCombox[] = "color.white.order.combox";
inline constexpr char kColorStripOutCombox[] = "color.strip.out.combox";
inline constexpr char kColorWhiteLabel[] = "color.white.label";
inline constexpr char kColorWhiteOrderLabel[] = "color.white.order.label";
inline constexpr char kColorStripOutLabel[] = "color.strip.out.label";
// Six movement keys, one per button, all with the "car.move." prefix.
inline constexpr char kCarMoveLeft[] = "car.move.left";
inline constexpr char kCarMoveRight[] = "car.move.right";
inline constexpr char kCarMoveForward[] = "car.move.forward";
inline constexpr char kCarMoveBackward[] = "car.move.backward";
inline constexpr char kCarMoveHome[] = "car.move.home";
inline constexpr char kCarMoveOriginal[] = "car.move.original";
// Seven keys share the "maint." prefix, the nozzle test among them.
inline constexpr char kMaintNozzleTest[] = "maint.nozzle.test";
inline constexpr char kMaintAutoClean[] = "maint.auto.clean";
inline constexpr char kMaintScraper[] = "maint.scraper";
inline constexpr char kMaintFlashSpray[] = "maint.flash.spray";
inline constexpr char kMaintStopFlashSpray[] = "maint.stop.flash.spray";
inline constexpr char kMaintManualClean[] = "maint.manual.clean";
inline constexpr char kMaintStopClean[] = "maint.stop.clean";
// Color comes before point here, as it does in the members of the type 1 align event.
inline constexpr char kReferencePointButton[] = "reference.point.button";
inline constexpr char kBaseColorCombox[] = "base.color.combox";
inline constexpr char kBasePointButton[] = "base.point.button";
inline constexpr char kStepAlignButton[] = "step.align.button";
inline constexpr char kStepAlignAdjustButton[] = "step.align.adjust.button";
inline constexpr char kStepAlignCalcButton[] = "step.align.calc.button";
inline constexpr char kStepAlignFactorSpinbox[] = "step.align.factor.spinbox";
inline constexpr char kStepAlignAdjustCalcButton[] = "step.align.adjust.calc.button";
inline constexpr char kStepPaperTypeChangedCombox[] = "step.paper.type.changed.combox";
inline constexpr char kStepAlignSaveButton[] = "step.align.save.button";
inline constexpr char kStepAlignBidiPrintButton[] = "step.align.bidi.print.button";
inline constexpr char kStepAlignBidiParaSpinbox[] = "step.align.bidi.para.spinbox";
inline constexpr char kStepAlignBidiSaveButton[] = "step.align.bidi.save.button";
// Differs from kHorizenSpaceAlignSaveButton below only by the missing ".button" suffix, and the
// two are separate keys.
inline constexpr char kHorizenSpaceAlignSave[] = "horizen.space.align.save";
inline constexpr char kHorizenSpaceAlignDoubleButton[] = "horizen.space.align.double.button";
inline constexpr char kHorizenSpaceAlignDoubleSpinbox[] = "horizen.space.align.double.spinbox";
// There are three vertical spacing rows, each a spin box key followed by a save button key. Rows 2
// and 3 append the digit directly with no dot, unlike the ".n" suffix of the slot keys.
inline constexpr char kVerticalSpaceAlignSpinbox[] = "vertical.space.align.spinbox";
inline constexpr char kHorizenSpaceAlignSaveButton[] = "horizen.space.align.save.button";
inline constexpr char kVerticalSpaceAlignSpinbox2[] = "vertical.space.align.spinbox2";
inline constexpr char kHorizenSpaceAlignSaveButton2[] = "horizen.space.align.save.button2";
inline constexpr char kVerticalSpaceAlignSpinbox3[] = "vertical.space.align.spinbox3";
inline constexpr char kHorizenSpaceAlignSaveButton3[] = "horizen.space.align.save.button3";

// Written to "main.page" by the step calibration page, though no widget
// of the page carries them: those writes change nothing.
inline constexpr char kStepMeasureDistSpinbox[] = "step.measure.dist.spinbox";
inline constexpr char kStepFinetuneFactorSpinbox[] = "step.finetune.factor.spinbox";

// "align.color.page": the pattern buttons, then per side the channel
// slots' spin boxes and labels ("left." or "right." + "align.pattern.spinbox."
// or "align.pattern.label." + the slot 0 to 15).
inline constexpr char kLeftAlignPatternButton[] = "left.align.pattern.button";
// One pattern button key per side, followed by a single save key.
inline constexpr char kRightAlignPatternButton[] = "right.align.pattern.button";
inline constexpr char kAlignPatternSaveButton[] = "align.pattern.save.button";
// Indexed by the channel slot 0 to 15.
inline constexpr const char* kLeftAlignPatternSpinbox[16] = {
    "left.align.pattern.spinbox.0", "left.align.pattern.spinbox.1", "left.align.pattern.spinbox.2",
    "left.align.pattern.spinbox.3", "left.align.pattern.spinbox.4", "left.align.pattern.spinbox.5",
    "left.align.pattern.spinbox.6", "left.align.pattern.spinbox.7", "left.align.pattern.spinbox.8",
    "left.align.pattern.spinbox.9", "left.align.pattern.spinbox.10", "left.align.pattern.spinbox.11",
    "left.align.pattern.spinbox.12", "left.align.pattern.spinbox.13", "left.align.pattern.spinbox.14",
    "left.align.pattern.spinbox.15"};
// Element n of each array names slot n, so one slot's spin box and label keys share the same index
// across all four arrays.
inline constexpr const char* kLeftAlignPatternLabel[16] = {
    "left.align.pattern.label.0", "left.align.pattern.label.1", "left.align.pattern.label.2",
    "left.align.pattern.label.3", "left.align.pattern.label.4", "left.align.pattern.label.5",
    "left.align.pattern.label.6", "left.align.pattern.label.7", "left.align.pattern.label.8",
    "left.align.pattern.label.9", "left.align.pattern.label.10", "left.align.pattern.label.11",
    "left.align.pattern.label.12", "left.align.pattern.label.13", "left.align.pattern.label.14",
    "left.align.pattern.label.15"};
// A slot outside 0 to 15 would index past the array's 16 entries, so callers must bound the slot
// before the lookup.
inline constexpr const char* kRightAlignPatternSpinbox[16] = {
    "right.align.pattern.spinbox.0", "right.align.pattern.spinbox.1", "right.align.pattern.spinbox.2",
    "right.align.pattern.spinbox.3", "right.align.pattern.spinbox.4", "right.align.pattern.spinbox.5",
    "right.align.pattern.spinbox.6", "right.align.pattern.spinbox.7", "right.align.pattern.spinbox.8",
    "right.align.pattern.spinbox.9", "right.align.pattern.spinbox.10", "right.align.pattern.spinbox.11",
    "right.align.pattern.spinbox.12", "right.align.pattern.spinbox.13", "right.align.pattern.spinbox.14",
    "right.align.pattern.spinbox.15"};
inline constexpr const char* kRightAlignPatternLabel[16] = {
    "right.align.pattern.label.0", "right.align.pattern.label.1", "right.align.pattern.label.2",
    "right.align.pattern.label.3", "right.align.pattern.label.4", "right.align.pattern.label.5",
    "right.align.pattern.label.6", "right.align.pattern.label.7", "right.align.pattern.label.8",
    "right.align.pattern.label.9", "right.align.pattern.label.10", "right.align.pattern.label.11",
    "right.align.pattern.label.12", "right.align.pattern.label.13", "right.align.pattern.label.14",
    "right.align.pattern.label.15"};

// "align.advanced.page": the keys the settings dialog writes, then the
// ones only the page itself registers (captions and save buttons).
inline constexpr char kDrawInkTimeLineedit[] = "DrawInk.time.lineedit";
// From here through kWsitchFlushCombox the keys run in ASCII byte order, capitals first. That is
// why "Moisturizing" and "Printclean" come before "channel", and a new key can be placed by the
// same rule.
inline constexpr char kMoisturizingGroup[] = "Moisturizing.group";
// The byte order also explains the label numbers 10, 16, 19, 8, because "8" sorts after "1".
inline constexpr char kMoisturizingLabel10Label[] = "Moisturizing.label10.label";
inline constexpr char kMoisturizingLabel16Label[] = "Moisturizing.label16.label";
inline constexpr char kMoisturizingLabel19Label[] = "Moisturizing.label19.label";
inline constexpr char kMoisturizingLabel8Label[] = "Moisturizing.label8.label";
inline constexpr char kMoisturizingOpenCombox[] = "Moisturizing.open.combox";
inline constexpr char kMoisturizingTimeLineedit[] = "Moisturizing.time.lineedit";
// Follows the same group, caption, open combox and time layout as the Moisturizing keys, but with
// a time combo box as well as a time line edit.
inline constexpr char kPrintcleanGroup[] = "Printclean.group";
inline constexpr char kPrintcleanLabel13Label[] = "Printclean.label13.label";
inline constexpr char kPrintcleanOpenCombox[] = "Printclean.open.combox";
inline constexpr char kPrintcleanTimeCombox[] = "Printclean.time.combox";
inline constexpr char kPrintcleanTimeLineedit[] = "Printclean.time.lineedit";
inline constexpr char kChannelConfigCombox[] = "channel.config.combox";
inline constexpr char kEmptySpaceSpinbox[] = "empty.space.spinbox";
inline constexpr char kFlushPointsSpinbox[] = "flush.points.spinbox";
inline constexpr char kHeadTwoInkorderLineedit[] = "head.two.inkorder.lineedit";
// The capital G and V are part of these keys, between "ink." and the count or percent part.
inline constexpr char kInkGCountCombox[] = "ink.G.count.combox";
inline constexpr char kInkGPercentCombox[] = "ink.G.percent.combox";
inline constexpr char kInkVCountCombox[] = "ink.V.count.combox";
inline constexpr char kInkVPercentCombox[] = "ink.V.percent.combox";
// Sorts after the G and V keys because capitals come before lower-case letters in byte order.
inline constexpr char kInkOrderLineedit[] = "ink.order.lineedit";
inline constexpr char kInkWhiteCountCombox[] = "ink.white.count.combox";
inline constexpr char kInkWhitePercentCombox[] = "ink.white.percent.combox";
inline constexpr char kJumpEmptyCombox[] = "jump.empty.combox";
inline constexpr char kNullflushSpacingSpinbox[] = "nullflush.spacing.spinbox";
inline constexpr char kPlatResetCombox[] = "plat.reset.combox";
inline constexpr char kSplitCombox[] = "split.combox";
inline constexpr char kStartPointConsistCombox[] = "start.point.consist.combox";
inline constexpr char kUvLampOffsetCombox[] = "uv.lamp.offset.combox";
// The ".1" suffix is shared by this spin box key and the two caption keys further down.
inline constexpr char kVoltageAdjustSpinbox1[] = "voltage.adjust.spinbox.1";
inline constexpr char kVoltageTypeCombox[] = "voltage.type.combox";
inline constexpr char kWhiteInkOrderLineedit[] = "white.ink.order.lineedit";
// Spelled "wsitch", so callers must take it from this constant as it stands.
inline constexpr char kWsitchFlushCombox[] = "wsitch.flush.combox";
// These captions are registered by the page alone and follow no sorted order.
inline constexpr char kVoltageAdjustLabel1[] = "voltage.adjust.label.1";
// Inserts "base." before "label" and keeps the same ".1".
inline constexpr char kVoltageAdjustBaseLabel1[] = "voltage.adjust.base.label.1";
// The number is joined to "label" with no dot, as in the Moisturizing and Printclean captions.
inline constexpr char kInkOrderLabel17[] = "ink.order.label17";
inline constexpr char kHeadTwoInkorderLabel[] = "head.two.inkorder.label";
inline constexpr char kWhiteInkOrderLabel[] = "white.ink.order.label";
inline constexpr char kInkWhiteCountLabel[] = "ink.white.count.label";
inline constexpr char kInkWhitePercentLabel[] = "ink.white.percent.label";
inline constexpr char kSplitLabel[] = "split.label";
// The first of three save-button keys. The two group keys after it use the text "sava" where this
// one uses "save".
inline constexpr char kAdvancedSaveButton[] = "advanced.save.button";
inline constexpr char kMoisturizingSavaButton[] = "Moisturizing.sava.button";
inline constexpr char kPrintcleanSavaButton[] = "Printclean.sava.button";
}  // namespace uikey
