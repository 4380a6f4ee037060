/*
 * Builds the file chooser: a QFileSystemModel filtered to .prt and .prn drives the folder tree,
 * which the constructor expands down to the desktop. Clicking a folder lays its print files out as
 * a five-column grid of prnItems cells. Clicking a file or a grid cell reads the file's header
 * into the information panel. Double-clicking a file, or an entry's add button, goes through
 * AnnounceChosenFile and comes out as addChoiceFile. The expand and collapse signals keep
 * m_openFolders current, and the destructor saves it.
 */
#include "ui/printlist/file_chooser.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStandardPaths>

#include "app/ini_list_file.h"
#include "engine/pipeline/prn_file.h"
#include "ui/printlist/file_entry.h"
#include "ui/printlist/file_size_text.h"
#include "ui_file_chooser.h"

namespace {
const QStringList kPrintFileFilters = {"*.prt", "*.prn"};
constexpr int kGridColumns = 5;
// Each grid column and row is this many pixels wide or high.
constexpr int kCellSide = 280;

// Fields of the job header the panel shows (little-endian).
struct HeaderFacts {
  uint32_t xdpi = 0;
  uint32_t ydpi = 0;
  uint32_t height = 0;  // lines
  uint32_t width = 0;   // dots
  int16_t colors = 0;
};

// Reads as much of the 48-byte header as the file has (the rest counts as
// 0); a file that does not open gives zeros.
HeaderFacts ReadHeaderFacts(const QString& path) {
  uint8_t header[kPrnHeaderBytes] = {};
  QFile file(QFileInfo(path).absoluteFilePath());
  HeaderFacts facts;
  if (!file.open(QIODevice::ReadOnly)) return facts;
  file.read(reinterpret_cast<char*>(header), sizeof header);
  file.close();
  const PrnJobHeader fields = Zorn_PrnHeaderFromBytes(header);
  facts.xdpi = fields.XDPI;
  facts.ydpi = fields.YDPI;
  facts.height = fields.Height;
  facts.width = fields.Width;
  facts.colors = static_cast<int16_t>(fields.Colors);
  return facts;
}

// Whole millimetres of a dot or line count, truncated; 0 without a
// resolution.
qint64 Millimetres(uint32_t count, uint32_t dpi) {
  if (dpi == 0) return 0;
  // Dots divided by dots per inch give inches, and 25.4 turns them into millimetres: 7200 dots at
  // 720 dpi is 10 in, 254 mm. The 1.0 keeps the division in double, and the cast drops the
  // fraction.
  return static_cast<qint64>(count * 1.0 / dpi * 25.4);
}
}  // namespace

addPrnFiles::addPrnFiles(QWidget* parent) : QDialog(parent), ui(new Ui::addPrnFiles) {
  ui->setupUi(this);
  m_fileModel = new QFileSystemModel(this);
  m_fileModel->setNameFilters(kPrintFileFilters);
  // With disabling off, files that fail the filters are hidden instead of greyed out.
  m_fileModel->setNameFilterDisables(false);
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  m_fileModel->setRootPath(desktop);

  QTreeView* tree = ui->listFileTreeView;
  tree->setModel(m_fileModel);
  tree->header()->hide();
  // Columns 1 to 3 of a QFileSystemModel are size, type and date modified, so only the name column
  // stays.
  for (int column = 1; column <= 3; ++column) tree->setColumnHidden(column, true);
  tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

  QTableWidget* grid = ui->showViewPrnTableWidget;
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->hide();
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->setShowGrid(false);
  grid->setColumnCount(kGridColumns);

  connect(grid, &QTableWidget::cellClicked, this, [this, grid](int row, int column) {
    // An empty cell has no widget, and qobject_cast of nullptr gives nullptr, so a click there
    // does nothing.
    if (auto* entry = qobject_cast<prnItems*>(grid->cellWidget(row, column)))
      showPrnInfo(entry->getFilePath());
  });
  connect(tree, &QTreeView::expanded, this,
          [this](const QModelIndex& index) { m_openFolders.append(m_fileModel->filePath(index)); });
  connect(tree, &QTreeView::collapsed, this,
          [this](const QModelIndex& index) { m_openFolders.removeOne(m_fileModel->filePath(index)); });

  openTreeAtDesktop();
}

addPrnFiles::~addPrnFiles() {
  // The relative path resolves against the process's working directory at the moment the chooser
  // is destroyed.
  WriteIniStringList("./OPENHISTORY.ini", "openFilesRecoder", m_openFolders);
  delete ui;
}

// Expands the tree along the desktop path: the prefixes up to the first,
// second and third "/" and up to (not including) the fourth.
void addPrnFiles::openTreeAtDesktop() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  int slash[4];
  int from = 0;
  for (int& at : slash) {
    // For "/home/user/Desktop" the slashes sit at 0, 5 and 10 and a fourth is missing, giving "/",
    // "/home/", "/home/user/" and the whole path.
    at = desktop.indexOf('/', from);
    from = at + 1;
  }
  const QString prefixes[4] = {desktop.left(slash[0] + 1), desktop.left(slash[1] + 1),
                               desktop.left(slash[2] + 1),
                               slash[3] < 0 ? desktop : desktop.left(slash[3])};
  for (const QString& prefix : prefixes) qDebug().noquote() << "&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&" << prefix;
  for (const QString& prefix : prefixes) {
    // The root path is set before the index is looked up so that the model has loaded that
    // directory.
    m_fileModel->setRootPath(prefix);
    ui->listFileTreeView->expand(m_fileModel->index(prefix));
  }
}

void addPrnFiles::on_listFileTreeView_clicked(const QModelIndex& index) {
  const QString path = m_fileModel->filePath(index);
  if (!m_fileModel->isDir(index)) {
    showPrnInfo(path);
    return;
  }
  const QStringList files =
      QDir(path).entryList(kPrintFileFilters, QDir::Files | QDir::Readable, QDir::Name);
  if (files.isEmpty()) return;  // the grid keeps the folder it shows
  QTableWidget* grid = ui->showViewPrnTableWidget;
  // fillGrid derives row numbers from rowCount(), so the grid must be down to zero rows first.
  grid->clear();
  grid->setRowCount(0);
  fillGrid(path, files);
}

void addPrnFiles::fillGrid(const QString& folder, const QStringList& files) {
  QTableWidget* grid = ui->showViewPrnTableWidget;
  int column = 0;
  int row = 0;
  for (const QString& name : files) {
    // Traced for seven files: file 1 opens row 1 (rowCount 0 plus 1) in column 0, and files 2 to 5
    // take columns 1 to 4. File 6 finds column 5, opens row 2 and resets to column 0, and file 7
    // takes column 1. Rows here are counts, hence row - 1 for cells.
    if (column % kGridColumns == 0) {
      row = grid->rowCount() + 1;
      column = 0;
    }
    const QString path = folder + "/" + name;
    grid->setRowCount(row);
    grid->setColumnWidth(column, kCellSide);
    grid->setRowHeight(row - 1, kCellSide);

    auto* entry = new prnItems(grid);
    // Each entry's signal is relayed so that both ways of choosing a file reach the outside
    // through one addChoiceFile.
    connect(entry, &prnItems::onAddCurentFile, this,
            [this](const QString& file) { emit addChoiceFile(file); });
    entry->setFileName(name);
    entry->setFilePath(path);
    // A picture of the same name beside the file: every lower-case ".prn",
    // then every ".prt", of the path becomes ".png".
    QString image = path;
    if (image.contains(".prn")) {
      image.replace(".prn", ".png");
      if (QFile::exists(image)) entry->setPreviewImage(image);
    }
    if (image.contains(".prt")) {
      image.replace(".prt", ".png");
      if (QFile::exists(image)) entry->setPreviewImage(image);
    }
    grid->setCellWidget(row - 1, column, entry);
    ++column;
  }
}

void addPrnFiles::on_listFileTreeView_doubleClicked(const QModelIndex& index) {
  if (m_fileModel->isDir(index)) return;  // the tree opens or closes it
  const QString path = m_fileModel->filePath(index);
  // Capturing path by reference works because AnnounceChosenFile calls the callback before it
  // returns.
  AnnounceChosenFile(path, "addPrnFiles", [this, &path] { emit addChoiceFile(path); });
}

void addPrnFiles::showPrnInfo(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  // The suffix is lower-cased first, so "A.PRN" passes.
  if (suffix != "prn" && suffix != "prt") return;
  const HeaderFacts facts = ReadHeaderFacts(path);
  ui->filepathlabel->setText(tr("文件路径") + path);
  ui->colorslabel->setText(tr("颜色数:") + QString::number(facts.colors));
  ui->widthlabel->setText(tr("宽度:") + QString::number(Millimetres(facts.width, facts.xdpi)) + "mm");
  ui->heightlabel->setText(tr("高度:") + QString::number(Millimetres(facts.height, facts.ydpi)) +
                           "mm");
  ui->resolutionlabel->setText(tr("分辨率:") + QString::number(facts.xdpi) + "X" +
                               QString::number(facts.ydpi));
  const qint64 bytes = QFileInfo(path).size();
  // The size goes through its decimal text: 1572864 bytes divided by 1024 twice is 1.5, shown
  // beside the byte count.
  const QString decimal = QString::number(bytes);
  const QString megabytes = MegabytesText(decimal.toDouble() / 1024 / 1024);
  ui->sizelabel->setText(tr("图形大小:") + tr("%1MB(%2字节)").arg(megabytes, decimal));
}

void addPrnFiles::on_hideInfoBtn_clicked(bool checked) {
  // The button toggles: checked hides the panel, and its text then offers the opposite action.
  ui->fileinfowidget->setVisible(!checked);
  ui->hideInfoBtn->setText(checked ? tr("显示") : tr("隐藏"));
}
