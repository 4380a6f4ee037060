/*
 * Builds the single frameless dialog and keeps its widget registry, where widgets are filed by
 * page name and widget key. Construction registers the main form's widgets, deletes those a page
 * file marks hidden (keeping a few keys the handlers need), then embeds the colour-registration
 * and advanced pages, registers their widgets and forwards their UI events into the dialog. The
 * More menu, the fixed combo-box choices and the title-strip dragging are set up here too. Removal
 * must follow registration, because removeHiddenWidgets does nothing for a page that has no table
 * yet.
 */
#include "ui/pages/main_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>

#include "ui/pages/align_advance.h"
#include "ui/pages/align_color_process.h"
#include "ui/pages/page_file.h"
#include "ui_main_dialog.h"

namespace {

// The only dialog, created by instance() and set back to null by destroyInstance before the dialog
// is deleted.
MainDialog* g_instance = nullptr;

// Entries of "main.page" that a page file may not remove: the tab widget
// holds nearly the whole form and both embedded pages, and the other three
// are read by the event handlers after construction. Removing any of them
// would leave the dialog's code with a destroyed widget.
constexpr const char* kKeptMainPageKeys[] = {
    uikey::kPrintConfigWidget,
    uikey::kBaseColorCombox,
    uikey::kBasePointButton,
    uikey::kStepAlignFactorSpinbox,
};

// Only main-page keys are protected. For example, kBaseColorCombox under uipage::kMain gives true,
// but the same key under uipage::kAlignColor gives false, so any registered widget of another page
// can be removed.
bool IsKeptKey(const std::string& pageName, const std::string& key) {
  if (pageName != uipage::kMain) return false;
  for (const char* kept : kKeptMainPageKeys)
    if (key == kept) return true;
  return false;
}

}  // namespace

// Creation is lazy and the dialog has no parent, so nothing deletes it except destroyInstance.
MainDialog* MainDialog::instance() {
  if (!g_instance) {
    g_instance = new MainDialog(nullptr);
    // Start-up destroys the dialog after the event loop; where no event
    // loop ran (tests, an early exit) the application object's end does.
    qRemovePostRoutine(&MainDialog::destroyInstance);
    // Removing the routine before adding it keeps it listed at most once, even when instance()
    // builds a new dialog after an earlier destroyInstance.
    qAddPostRoutine(&MainDialog::destroyInstance);
  }
  return g_instance;
}

// Clearing the pointer first makes a second call harmless: when start-up has already destroyed the
// dialog, the post routine finds null, and deleting null does nothing.
void MainDialog::destroyInstance() {
  MainDialog* dialog = g_instance;
  g_instance = nullptr;
  delete dialog;
}

MainDialog::MainDialog(QWidget* parent) : QMainWindow(parent), ui(new Ui::MainDialog) {
  // The frame goes before the form is built: changing a window's flags
  // re-creates it and re-applies the style sheet to every widget inside.
  setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
  ui->setupUi(this);
  // Both tab bars answer to the tab widget's name (style sheets select on it).
  ui->JobManagerWidget->tabBar()->setObjectName("JobManagerWidget");
  ui->advancedSettingTabWidget->tabBar()->setObjectName("JobManagerWidget");
  // The tabs stay closed to the operator until the main window has
  // connected and mirrors true under "print.config.widget".
  ui->JobManagerWidget->setEnabled(false);
  initPages();
  initMoreMenu();
  // The version text is built as a fixed prefix followed by "V162".
  ui->label_9->setText(QStringLiteral("XP600 2H  V") + QString::number(162));
  // These four widgets have no registry entry, so no page file and no mirrored write can show them
  // again.
  ui->CalibrateBox->hide();
  ui->label_10->hide();
  ui->label_11->hide();
  ui->advanceTwoWayButton->hide();
}

MainDialog::~MainDialog() {
  // The form object holds only pointers; the child widgets belong to the window and are destroyed
  // by the QMainWindow destructor afterwards.
  delete ui;
  ui = nullptr;
}

void MainDialog::initPages() {
  registerMainPageWidgets();
  std::vector<std::string> hiddenKeys;
  // Applies only to the main page. A listed key that is not registered is skipped, and a kept key
  // is logged and left alone.
  LoadHiddenParams(kMainPageFile, hiddenKeys);
  if (!hiddenKeys.empty()) removeHiddenWidgets(uipage::kMain, hiddenKeys);

  // The layout reparents the page into the layout's widget; the page's registry table is filled
  // only after it has been placed.
  m_colorProcessPage = new AlignColorProcess(this);
  ui->colorProcessLayer->addWidget(m_colorProcessPage);
  UiWidgetTable colorTable;
  m_colorProcessPage->registerWidgets(colorTable);
  m_pageRegistry[uipage::kAlignColor] = std::move(colorTable);

  // This file names widgets of the colour-registration page: the advanced
  // page does not exist yet.
  hiddenKeys.clear();
  LoadHiddenParams(kAlignAdvancedPageFile, hiddenKeys);
  if (!hiddenKeys.empty()) removeHiddenWidgets(uipage::kAlignColor, hiddenKeys);

  // The advanced page gets no hidden-widget pass: the only removal list read after the main page
  // is applied to the colour page.
  m_advancedPage = new AlignAdvance(this);
  ui->advanceSettigLayout->addWidget(m_advancedPage);
  UiWidgetTable advancedTable;
  m_advancedPage->registerWidgets(advancedTable);
  m_pageRegistry[uipage::kAlignAdvanced] = std::move(advancedTable);

  // With a direct connection the slot runs inside the child page's emit, before control returns to
  // it. Any isMirroring check made during the slot therefore sees the state at the moment of the
  // emit, whereas a queued connection would run it later from the event loop.
  connect(m_colorProcessPage, &AlignColorProcess::UiEventSignal, this, &MainDialog::slot_TransferUiEventHandle,
          Qt::DirectConnection);
  connect(m_advancedPage, &AlignAdvance::UiEventSignal, this, &MainDialog::slot_TransferUiEventHandle,
          Qt::DirectConnection);

  // This spin box is not in the registry, so this line is the only place its starting value is
  // set.
  ui->measureDistanceSpinBox->setValue(101.6);
}

// Each row becomes a registry entry. Since insert_or_assign is used, a repeated key would keep the
// last widget. The kind decides how refreshUi applies values: kBasePointButton names a button, yet
// its entry is a combo box and is treated as one.
void MainDialog::registerMainPageWidgets() {
  const struct {
    const char* key;
    QWidget* widget;
    int type;
  } rows[] = {
      {uikey::kPrintConfigWidget, ui->JobManagerWidget, UI_WIDGET},
      {uikey::kNozzleSettingLabel, ui->NozzleLabel, UI_LABEL},
      {uikey::kNozzleSettingCombox, ui->NozzleCombox, UI_COMBOBOX},
      {uikey::kSpeedSettingLabel, ui->SpeedLable, UI_LABEL},
      {uikey::kSpeedSettingCombox, ui->SpeedCombox, UI_COMBOBOX},
      {uikey::kDirSettingLabel, ui->DirectionLable, UI_LABEL},
      {uikey::kDirSettingCombox, ui->DirectionCombox, UI_COMBOBOX},
      {uikey::kSoftSettingLabel, ui->SoftLevelLable, UI_LABEL},
      {uikey::kSoftSettingCombox, ui->SoftLevelCombox, UI_COMBOBOX},
      {uikey::kSoftModelLabel, ui->softModeLabel, UI_LABEL},
      {uikey::kSoftModelCombox, ui->softModeCombox, UI_COMBOBOX},
      {uikey::kPrintModelLabel, ui->printModeLable, UI_LABEL},
      {uikey::kPrintModelCombox, ui->printModeCombox, UI_COMBOBOX},
      {uikey::kHighIncrementLabel, ui->highIncrementLabel, UI_LABEL},
      {uikey::kHighIncrementCombox, ui->highIncrementCombox, UI_COMBOBOX},
      {uikey::kColorStripLabel, ui->colorStripLabel, UI_LABEL},
      {uikey::kColorStripCombox, ui->colorStripCombox, UI_COMBOBOX},
      {uikey::kColorStripPerLabel, ui->colorStripPercentLable, UI_LABEL},
      {uikey::kColorStripPerCombox, ui->colorStripPercentCombox, UI_COMBOBOX},
      {uikey::kColorStripDistLabel, ui->colorStripDistLabel, UI_LABEL},
      {uikey::kColorStripDistCombox, ui->colorStripDistSpinBox, UI_DOUBLESPINBOX},
      {uikey::kColorStripWidthLabel, ui->colorStripWidthLabel, UI_LABEL},
      {uikey::kColorStripWidthSpinbox, ui->colorStripWidthSpinBox, UI_DOUBLESPINBOX},
      {uikey::kPatternYOffsetLabel, ui->patternYOffsetLabel, UI_LABEL},
      {uikey::kPatternYOffsetSpinbox, ui->patternYOffsetSpinBox, UI_DOUBLESPINBOX},
      {uikey::kPatternXOffsetLabel, ui->patternXOffsetLabel, UI_LABEL},
      {uikey::kPatternXOffsetSpinbox, ui->patternXOffsetSpinBox, UI_DOUBLESPINBOX},
      {uikey::kPrintConfigSave, ui->printConfigSaveButton, UI_BUTTON},
      {uikey::kColorWhiteCombox, ui->whiteColorSettingCombox, UI_COMBOBOX},
      {uikey::kColorWhiteOrderCombox, ui->whiteColorOrderCombox, UI_COMBOBOX},
      {uikey::kColorStripOutCombox, ui->colorStripOutCombox, UI_COMBOBOX},
      {uikey::kColorWhiteLabel, ui->whiteColorSettingLabel, UI_LABEL},
      {uikey::kColorWhiteOrderLabel, ui->whiteColorOrderLabel, UI_LABEL},
      {uikey::kColorStripOutLabel, ui->colorStripOutLabel, UI_LABEL},
      {uikey::kCarMoveLeft, ui->leftMoveButton, UI_BUTTON},
      {uikey::kCarMoveRight, ui->rightMoveButton, UI_BUTTON},
      {uikey::kCarMoveForward, ui->fordMoveButton, UI_BUTTON},
      {uikey::kCarMoveBackward, ui->backMoveButton, UI_BUTTON},
      {uikey::kCarMoveHome, ui->homeMoveButton, UI_BUTTON},
      {uikey::kCarMoveOriginal, ui->originMoveButton, UI_BUTTON},
      {uikey::kMaintNozzleTest, ui->nozzleTestButton, UI_BUTTON},
      {uikey::kMaintAutoClean, ui->autoCleanButton, UI_BUTTON},
      {uikey::kMaintScraper, ui->scraperButton, UI_BUTTON},
      {uikey::kMaintFlashSpray, ui->flashSprayButton, UI_BUTTON},
      {uikey::kMaintStopFlashSpray, ui->stopFlashSprayButton, UI_BUTTON},
      {uikey::kMaintManualClean, ui->manualCleanButton, UI_BUTTON},
      {uikey::kMaintStopClean, ui->stopManualCleanButton, UI_BUTTON},
      {uikey::kReferencePointButton, ui->referencePointSaveButton, UI_BUTTON},
      {uikey::kBaseColorCombox, ui->baseColorCombox, UI_COMBOBOX},
      {uikey::kBasePointButton, ui->basePointCombox, UI_COMBOBOX},
      {uikey::kStepAlignButton, ui->stepAlignButton, UI_BUTTON},
      {uikey::kStepAlignAdjustButton, ui->stepAlignAdjustButton, UI_BUTTON},
      {uikey::kStepAlignCalcButton, ui->stepAlignCalcButton, UI_BUTTON},
      {uikey::kStepAlignFactorSpinbox, ui->alignFactorSpinBox, UI_DOUBLESPINBOX},
      {uikey::kStepAlignAdjustCalcButton, ui->stepAlignAdjustCalcButton, UI_BUTTON},
      {uikey::kStepPaperTypeChangedCombox, ui->stepPaperTypeChangedCombox, UI_COMBOBOX},
      {uikey::kStepAlignSaveButton, ui->stepAlignParaSaveButton, UI_BUTTON},
      {uikey::kStepAlignBidiPrintButton, ui->alignBidiPrintButton, UI_BUTTON},
      {uikey::kStepAlignBidiParaSpinbox, ui->alignBidiPrintSpinBox, UI_DOUBLESPINBOX},
      {uikey::kStepAlignBidiSaveButton, ui->alignBidiSaveButton, UI_BUTTON},
      {uikey::kHorizenSpaceAlignSave, ui->horizenSpaceSaveButton, UI_BUTTON},
      {uikey::kHorizenSpaceAlignDoubleButton, ui->horizenSpaceLeftButton, UI_BUTTON},
      {uikey::kHorizenSpaceAlignDoubleSpinbox, ui->horizenSpaceLeftSpinbox, UI_DOUBLESPINBOX},
      {uikey::kVerticalSpaceAlignSpinbox, ui->verticalSpaceSpinBox, UI_SPINBOX},
      {uikey::kHorizenSpaceAlignSaveButton, ui->verticalSpaceSaveButton, UI_BUTTON},
      {uikey::kVerticalSpaceAlignSpinbox2, ui->verticalSpaceSpinBox_2, UI_DOUBLESPINBOX},
      {uikey::kHorizenSpaceAlignSaveButton2, ui->verticalSpaceSaveButton_2, UI_BUTTON},
      {uikey::kVerticalSpaceAlignSpinbox3, ui->verticalSpaceSpinBox_3, UI_DOUBLESPINBOX},
      {uikey::kHorizenSpaceAlignSaveButton3, ui->verticalSpaceSaveButton_3, UI_BUTTON},
  };
  // Adding or removing a row without changing this count stops the build. Two rows with the same
  // key would still count 69 rows but give fewer table entries.
  static_assert(sizeof(rows) / sizeof(rows[0]) == 69, "main.page registers 69 widgets");
  UiWidgetTable table;
  for (const auto& row : rows) table.insert_or_assign(row.key, UiWidgetEntry(row.type, row.widget, 0));
  m_pageRegistry[uipage::kMain] = std::move(table);
}

// Works on the registry alone. An unknown page returns at once, and a key listed twice is found
// only the first time, so its widget is deleted once.
void MainDialog::removeHiddenWidgets(std::string pageName, const std::vector<std::string>& widgetKeys) {
  const auto page = m_pageRegistry.find(pageName);
  if (page == m_pageRegistry.end()) return;
  UiWidgetTable& table = page->second;
  for (const std::string& key : widgetKeys) {
    const auto entry = table.find(key);
    if (entry == table.end()) continue;
    if (IsKeptKey(pageName, key)) {
      qDebug("page file may not remove %s of %s", key.c_str(), pageName.c_str());
      continue;
    }
    // The widget is deleted before the erase, because the erase invalidates `entry`. Deleting a
    // child widget also takes it out of its parent and layout.
    delete entry->second.widget.data();
    table.erase(entry);
  }
}

void MainDialog::initMoreMenu() {
  m_moreMenu = new QMenu(QStringLiteral("More"), this);
  m_moreMenu->setStyleSheet(
      QStringLiteral("QMenu{background-color:rgb(89,87,87);}"
                     "QMenu::item:selected{background-color:rgb(190, 190, 190);}"));
  // Both actions are parented to the dialog, so they live as long as it does, whether or not the
  // menu shows them.
  m_importCfgAction = new QAction(tr("导入配置文件"), this);
  m_exportCfgAction = new QAction(tr("导出配置文件"), this);
  m_moreMenu->addAction(m_importCfgAction);
  m_moreMenu->addAction(m_exportCfgAction);
  // Attaching the menu makes the help button open it instead of acting as a plain button.
  ui->helpButton->setMenu(m_moreMenu);
  connect(m_importCfgAction, &QAction::triggered, this, &MainDialog::ImportCfgClicked);
  connect(m_exportCfgAction, &QAction::triggered, this, &MainDialog::ExportCfgClicked);
}

// Goes through the registry, not the form: a page file may have removed
// any of these boxes.
void MainDialog::fillComboItems() {
  // QT_TR_NOOP only marks the texts for translation; tr() translates them when the items are
  // added. The list order decides each choice's index, for example the second entry of
  // kSpeedSettingCombox is index 1.
  const struct {
    const char* key;
    std::vector<const char*> items;
  } fills[] = {
      {uikey::kNozzleSettingCombox, {QT_TR_NOOP("右头"), QT_TR_NOOP("左头"), QT_TR_NOOP("双头")}},
      {uikey::kSpeedSettingCombox, {QT_TR_NOOP("低速"), QT_TR_NOOP("高速")}},
      {uikey::kDirSettingCombox, {QT_TR_NOOP("双向"), QT_TR_NOOP("单向"), QT_TR_NOOP("单向->")}},
      {uikey::kSoftSettingCombox, {QT_TR_NOOP("关"), QT_TR_NOOP("低"), QT_TR_NOOP("中"), QT_TR_NOOP("高")}},
      {uikey::kSoftModelCombox, {QT_TR_NOOP("默认"), QT_TR_NOOP("模式1"), QT_TR_NOOP("模式2")}},
      {uikey::kPrintModelCombox, {QT_TR_NOOP("默认"), QT_TR_NOOP("均匀")}},
      {uikey::kHighIncrementCombox, {QT_TR_NOOP("默认"), QT_TR_NOOP("均匀")}},
      {uikey::kColorStripCombox, {QT_TR_NOOP("关"), QT_TR_NOOP("左边"), QT_TR_NOOP("右边"), QT_TR_NOOP("双边")}},
  };
  for (const auto& fill : fills) {
    const UiWidgetEntry* entry = FindUiEntry(m_pageRegistry, uipage::kMain, fill.key);
    // Gives null when the key was removed or the widget is not a combo box, and such rows are
    // skipped.
    auto* combo = entry ? qobject_cast<QComboBox*>(entry->widget.data()) : nullptr;
    if (!combo) continue;
    // Clearing first lets repeated calls replace the choices rather than add to them.
    combo->clear();
    for (const char* item : fill.items) combo->addItem(tr(item));
  }
  if (const UiWidgetEntry* save = FindUiEntry(m_pageRegistry, uipage::kMain, uikey::kPrintConfigSave))
    save->widget->hide();
}

bool MainDialog::inTitleStrip(const QPoint& pos) const {
  // The strip is taken as the dialog-local rectangle at the origin with topLayerWidget's size.
  // With a 800x40 strip, (10,20) lies inside it and (10,50) does not.
  return QRect(QPoint(0, 0), ui->topLayerWidget->size()).contains(pos);
}

// A drag starts only with a press inside the title strip: a pointer that
// enters the strip from below with a button held does not move the window.
void MainDialog::mousePressEvent(QMouseEvent* event) {
  // A maximized window cannot be dragged, so presses while maximized are ignored.
  if (isMaximized()) return;
  if (inTitleStrip(event->pos())) {
    // Worked case: with the frame at (100,100) and a press at global (150,110), the offset is
    // (50,10). A later move to global (300,200) puts the frame at (250,190).
    m_dragOffset = event->globalPos() - frameGeometry().topLeft();
    m_dragging = true;
  }
}

void MainDialog::mouseMoveEvent(QMouseEvent* event) {
  if (isMaximized()) return;
  // If the pointer leaves the strip, moves are skipped but m_dragging stays set, so the drag goes
  // on when the pointer comes back before the button is released.
  if (m_dragging && inTitleStrip(event->pos())) move(event->globalPos() - m_dragOffset);
}

void MainDialog::mouseReleaseEvent(QMouseEvent* event) {
  // Cleared on every release, inside the strip or not, before the base class handles the event.
  m_dragging = false;
  QMainWindow::mouseReleaseEvent(event);
}
