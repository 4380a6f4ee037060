// The file chooser and its file entries, offscreen, on folders made in the
// test's own folder (HOME is the test's folder, with a Desktop in it).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/message_box.h"
#include "tests/support/gui/english.h"
#include "tests/support/test_env.h"
#include "ui/printlist/file_chooser.h"
#include "ui/printlist/file_entry.h"
#include "tests/support/gui/qstring_print.h"


namespace {

// The test's temporary folder as a QString; SetUp makes it HOME.
QString Temp() { return QString::fromStdString(testenv::TempDir()); }

// The 48-byte job header with the fields the panel reads, little-endian at
// bytes 4 (XDPI), 8 (YDPI), 16 (Height), 20 (Width) and 28 (Colors, 16 bits).
QByteArray Header(quint32 xdpi, quint32 ydpi, quint32 width, quint32 height, quint16 colors) {
  // Zero-filled, so every field not written reads 0.
  QByteArray h(48, '\0');
  // Writes the low byte of v first: put(28, 4, 2) sets byte 28 to 4 and byte 29 to 0.
  auto put = [&h](int at, quint32 v, int bytes) {
    for (int i = 0; i < bytes; ++i) h[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put(0, 0x5555, 4);
  put(4, xdpi, 4);
  put(8, ydpi, 4);
  // Height goes to 16, before Width at 20, though the arguments come width first.
  put(16, height, 4);
  put(20, width, 4);
  // Two bytes only: a colour count of 32768 sets the top bit of the 16-bit field.
  put(28, colors, 2);
  return h;
}

// Creates missing parent folders, then writes the bytes; ASSERT can be used because it returns
// void.
void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

void WriteImage(const QString& path, int w, int h) {
  QDir().mkpath(QFileInfo(path).path());
  // A solid PNG of the given size, saved after its folders are made.
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

// Records the message boxes instead of showing them.
class Messages final {
 public:
  // Records each message box text and title in order and answers 1 instead of showing it.
  Messages() {
    SetMessageBoxHookForTests([this](const QString& text, const QString& title) {
      shown.push_back({text, title});
      return 1;
    });
  }
  // Removes the hook, which captures this object.
  ~Messages() { SetMessageBoxHookForTests(nullptr); }
  std::vector<std::pair<QString, QString>> shown;
};

class FileChooser : public ::testing::Test {
 protected:
  // HOME and a cleared XDG_CONFIG_HOME place the desktop and home-based settings inside the
  // temporary folder.
  void SetUp() override {
    ::setenv("HOME", testenv::TempDir().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    desktop_ = Temp() + "/Desktop";
    QDir().mkpath(desktop_);
  }

  // Lookups by object name; each returns null if the form lacks that name.
  static QTreeView* Tree(addPrnFiles& c) { return c.findChild<QTreeView*>("listFileTreeView"); }
  static QFileSystemModel* Model(addPrnFiles& c) {
    return qobject_cast<QFileSystemModel*>(Tree(c)->model());
  }
  static QTableWidget* Grid(addPrnFiles& c) {
    return c.findChild<QTableWidget*>("showViewPrnTableWidget");
  }
  // The prnItems placed in a grid cell, or null for an empty cell.
  static prnItems* Entry(addPrnFiles& c, int row, int column) {
    return qobject_cast<prnItems*>(Grid(c)->cellWidget(row, column));
  }
  static QString Label(QWidget* w, const char* name) { return w->findChild<QLabel*>(name)->text(); }
  static void Click(addPrnFiles& c, const QString& path) {
    // Emits the tree's clicked signal with the model index of path, as a mouse click would.
    emit Tree(c)->clicked(Model(c)->index(path));
  }
  static QStringList StoredFolders() {
    // The folder list stored in OPENHISTORY.ini in the working folder under openFilesRecoder.
    return QSettings("./OPENHISTORY.ini", QSettings::IniFormat).value("openFilesRecoder").toStringList();
  }

  QString desktop_;
};

TEST_F(FileChooser, OpensTheTreeDownToTheDesktopAndWritesTheExpandedFolders) {
  // The folder layout the rule is written for: /tmp/<test>/Desktop.
  if (Temp().count('/') != 2) GTEST_SKIP() << "temporary folder not two levels deep";
  // The parent of the test folder, e.g. /tmp for /tmp/<test>.
  const QString tmp = Temp().left(Temp().lastIndexOf('/'));
  // The expanded chain from the root down to the desktop, in that order.
  const QStringList opened = {"/", tmp, Temp(), desktop_};
  Write(desktop_ + "/jobs/a.prn", Header(720, 600, 7200, 3600, 4));
  QDir().mkpath(desktop_ + "/other");
  {
    addPrnFiles chooser;
    // Each folder of the chain is expected open as soon as the chooser is built.
    for (const QString& folder : opened)
      EXPECT_TRUE(Tree(chooser)->isExpanded(Model(chooser)->index(folder))) << folder.toStdString();
    // Expand, collapse, expand: listed once, at the end.
    const QModelIndex jobs = Model(chooser)->index(desktop_ + "/jobs");
    // jobs expanded, other expanded, jobs collapsed and expanded again: jobs is expected once,
    // after other.
    Tree(chooser)->expand(jobs);
    Tree(chooser)->expand(Model(chooser)->index(desktop_ + "/other"));
    Tree(chooser)->collapse(jobs);
    Tree(chooser)->expand(jobs);
    // While the chooser lives, nothing is stored yet.
    EXPECT_TRUE(StoredFolders().isEmpty()) << "written only when the chooser goes";
  }
  // Leaving the block destroys the chooser, which writes the list: the opened chain, then other,
  // then jobs.
  EXPECT_EQ(StoredFolders(), (opened + QStringList{desktop_ + "/other", desktop_ + "/jobs"}));
}

// Twelve job files with prn or prt suffixes in any letter case, plus a text file and a picture
// that must not be listed.
TEST_F(FileChooser, FolderFillsRowsOfFiveInNameOrderAndFolderWithoutFilesKeepsTheGrid) {
  const QString folder = desktop_ + "/jobs";
  QStringList names = {"b.prn", "A.prt", "c.prt", "Z.PRN", "d.prn", "B.prn",
                       "e.prt", "f.prn", "C.prn", "g.prn", "h.Prt", "a.prn"};
  for (const QString& name : names) Write(folder + "/" + name, Header(720, 600, 100, 100, 4));
  Write(folder + "/notes.txt", "x");
  WriteImage(folder + "/b.png", 10, 10);
  WriteImage(desktop_ + "/pictures/only.png", 10, 10);
  // std::string compares by byte value, so upper-case names come first: A.prt, B.prn, C.prn,
  // Z.PRN, a.prn and so on.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return a.toStdString() < b.toStdString();  // capitals first
  });

  addPrnFiles chooser;
  Click(chooser, folder);
  // 12 files in rows of 5 give 5, 5 and 2, so three rows.
  ASSERT_EQ(Grid(chooser)->rowCount(), 3);
  const int perRow[] = {5, 5, 2};
  int n = 0;
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(Grid(chooser)->rowHeight(row), 280);
    for (int column = 0; column < 5; ++column) {
      prnItems* entry = Entry(chooser, row, column);
      // Cells past the last file of the third row hold no entry.
      if (column >= perRow[row]) {
        EXPECT_EQ(entry, nullptr) << row << "," << column;
        continue;
      }
      ASSERT_NE(entry, nullptr) << row << "," << column;
      EXPECT_EQ(entry->getFilePath(), folder + "/" + names[n]);
      EXPECT_EQ(Label(entry, "fileNameLabel"), names[n]);
      ++n;
    }
  }
  EXPECT_EQ(Grid(chooser)->columnWidth(0), 280);

  // A folder holding only pictures, and the desktop with no job file of its own, both leave the
  // earlier grid in place.
  for (const QString& keeps : {desktop_ + "/pictures", desktop_}) {
    Click(chooser, keeps);
    EXPECT_EQ(Grid(chooser)->rowCount(), 3) << keeps.toStdString();
    ASSERT_NE(Entry(chooser, 0, 0), nullptr);
    EXPECT_EQ(Entry(chooser, 0, 0)->getFilePath(), folder + "/" + names[0]);
  }
}

TEST_F(FileChooser, EntriesShowThePictureOfTheSameNameByLowerCaseSuffix) {
  struct Case {
    const char* file;     // under the desktop
    const char* picture;  // under the desktop, or null
    bool shown;
  };
  const Case cases[] = {
      {"one/job.prn", "one/job.png", true},
      {"two/job.prt", "two/job.png", true},
      {"three/A.PRN", "three/A.png", false},      // upper case is not replaced
      {"four/job.prn", nullptr, false},
      {"a.prn/job.prn", "a.png/job.png", true},  // every ".prn" of the path
      {"b.prn/job.prn", "b.prn/job.png", false},
  };
  // A new chooser per case, opened on the file's folder, whose only job file lands in cell (0,0).
  for (const Case& c : cases) {
    const QString file = desktop_ + "/" + c.file;
    Write(file, Header(720, 600, 100, 100, 4));
    if (c.picture) WriteImage(desktop_ + "/" + c.picture, 40, 20);
    addPrnFiles chooser;
    Click(chooser, QFileInfo(file).path());
    prnItems* entry = Entry(chooser, 0, 0);
    ASSERT_NE(entry, nullptr) << c.file;
    auto* display = entry->findChild<QLabel*>("displayLabel");
    // The picture path is the job path with every lower-case .prn or .prt turned into .png:
    // a.prn/job.prn looks for a.png/job.png, so a picture at b.prn/job.png is not found.
    EXPECT_EQ(!display->pixmap(Qt::ReturnByValue).isNull(), c.shown) << c.file;
    // Without a picture the label keeps its placeholder text; with one the text is empty.
    EXPECT_EQ(display->text(), c.shown ? "" : "暂无预览") << c.file;
  }
}

TEST_F(FileChooser, PanelShowsTheHeaderFacts) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QString colors, width, height, resolution, size;
  };
  // Header plus padding makes 1572864 bytes, 1.5 × 1048576.
  QByteArray big = Header(720, 600, 7200, 3600, 4);
  big.append(QByteArray(1572864 - 48, '\0'));
  // 12345678 / 1048576 = 11.7738 to four decimals.
  QByteArray odd = Header(720, 600, 7200, 3600, 4);
  odd.append(QByteArray(12345678 - 48, '\0'));
  // Sizes in fixed point, never in exponent notation: a file of a few
  // bytes reads 0 MB beside its byte count.
  const Case cases[] = {
      {"job.prn", big, "颜色数:4", "宽度:254mm", "高度:152mm", "分辨率:720X600",
       "图形大小:1.5MB(1572864字节)"},
      {"odd.prn", odd, "颜色数:4", "宽度:254mm", "高度:152mm", "分辨率:720X600",
       "图形大小:11.7738MB(12345678字节)"},
      {"many.PRT", Header(360, 360, 360, 720, 32768), "颜色数:-32768", "宽度:25mm", "高度:50mm",
       "分辨率:360X360", "图形大小:0MB(48字节)"},
      {"short.prn", Header(720, 600, 7200, 3600, 4).left(12), "颜色数:0", "宽度:0mm", "高度:0mm",
       "分辨率:720X600", "图形大小:0MB(12字节)"},
      {"nodpi.prt", Header(0, 0, 7200, 3600, 4), "颜色数:4", "宽度:0mm", "高度:0mm", "分辨率:0X0",
       "图形大小:0MB(48字节)"},
      {"missing.prn", QByteArray(), "颜色数:0", "宽度:0mm", "高度:0mm", "分辨率:0X0",
       "图形大小:0MB(0字节)"},
  };
  // One chooser for all cases, so each case overwrites the panel left by the previous one.
  addPrnFiles chooser;
  for (const Case& c : cases) {
    const QString path = desktop_ + "/" + c.name;
    // missing.prn is never written, and its panel shows zeros.
    if (!c.bytes.isEmpty()) Write(path, c.bytes);
    // 7200 dots at 720 dpi is 10 in = 254 mm; 3600 at 600 dpi is 6 in = 152.4, shown 152; 720 at
    // 360 dpi is 50.8, shown 50; 32768 colours read as signed 16 bits give -32768; zero dpi shows
    // 0 mm.
    chooser.showPrnInfo(path);
    EXPECT_EQ(Label(&chooser, "filepathlabel"), "文件路径" + path);
    EXPECT_EQ(Label(&chooser, "colorslabel"), c.colors) << c.name;
    EXPECT_EQ(Label(&chooser, "widthlabel"), c.width) << c.name;
    EXPECT_EQ(Label(&chooser, "heightlabel"), c.height) << c.name;
    EXPECT_EQ(Label(&chooser, "resolutionlabel"), c.resolution) << c.name;
    EXPECT_EQ(Label(&chooser, "sizelabel"), c.size) << c.name;
  }
  // Another suffix leaves the panel as it is; a click on a file in the tree
  // or on a grid cell fills it.
  Write(desktop_ + "/job.png", "x");
  // A .png suffix is ignored: the panel still names missing.prn from the last case.
  chooser.showPrnInfo(desktop_ + "/job.png");
  EXPECT_EQ(Label(&chooser, "filepathlabel"), "文件路径" + desktop_ + "/missing.prn");
  // A tree click on a job file fills the panel the same way.
  Click(chooser, desktop_ + "/job.prn");
  EXPECT_EQ(Label(&chooser, "widthlabel"), "宽度:254mm");
  Click(chooser, desktop_);
  // After clicking the desktop the grid lists its job files in name order, job.prn then many.PRT,
  // so cell (0,1) is many.PRT.
  emit Grid(chooser)->cellClicked(0, 1);
  EXPECT_EQ(Label(&chooser, "colorslabel"), "颜色数:-32768");
}

TEST_F(FileChooser, SizesReadInEnglishWithoutExponents) {
  // English labels; 786432 is 3/4 of 1048576, shown as 0.75, and 48 bytes show as 0.
  testgui::English english;
  addPrnFiles chooser;
  const std::pair<QByteArray, const char*> files[] = {
      {Header(720, 600, 7200, 3600, 4), "PrnSzie:0MB(48byte)"},
      {Header(720, 600, 7200, 3600, 4) + QByteArray(1024 * 1024 * 3 / 4 - 48, '\0'), "PrnSzie:0.75MB(786432byte)"},
  };
  for (const auto& [bytes, shown] : files) {
    const QString path = desktop_ + "/english.prn";
    Write(path, bytes);
    chooser.showPrnInfo(path);
    EXPECT_EQ(Label(&chooser, "sizelabel"), shown);
  }
}

TEST_F(FileChooser, HideButtonHidesAndShowsThePanel) {
  addPrnFiles chooser;
  // Shown, so isVisible reflects the panel's own state.
  chooser.show();
  auto* button = chooser.findChild<QPushButton*>("hideInfoBtn");
  auto* panel = chooser.findChild<QWidget*>("fileinfowidget");
  EXPECT_EQ(button->text(), "隐藏");
  const std::pair<bool, const char*> steps[] = {{false, "显示"}, {true, "隐藏"}};
  for (const auto& [visible, text] : steps) {
    // Each click toggles: the first hides the panel and relabels the button, the second restores
    // both.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(panel->isVisible(), visible);
    EXPECT_EQ(button->text(), text);
  }
}

TEST_F(FileChooser, DoubleClickAddsAReadableFileOnlyAndFoldersNothing) {
  const QString file = desktop_ + "/job.prn";
  const QString gone = desktop_ + "/gone.prn";
  Write(file, Header(720, 600, 100, 100, 4));
  Write(gone, Header(720, 600, 100, 100, 4));
  Messages messages;
  addPrnFiles chooser;
  // Records each addChoiceFile emission with its path.
  QSignalSpy added(&chooser, &addPrnFiles::addChoiceFile);
  // The message comes after the file has been taken.
  QObject::connect(&chooser, &addPrnFiles::addChoiceFile,
          [&messages](const QString&) { EXPECT_TRUE(messages.shown.empty()); });

  // A double-click on a readable file emits its path once, then shows one box with the path and
  // the added text.
  emit Tree(chooser)->doubleClicked(Model(chooser)->index(file));
  ASSERT_EQ(added.count(), 1);
  EXPECT_EQ(added.at(0).at(0).toString(), file);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, file + "\n添加成功");
  EXPECT_EQ(messages.shown[0].second, "提示");

  // A folder double-click emits nothing and shows no box.
  emit Tree(chooser)->doubleClicked(Model(chooser)->index(desktop_));
  EXPECT_EQ(added.count(), 1);
  EXPECT_EQ(messages.shown.size(), 1u);

  // A file that no longer opens is not added.
  const QModelIndex goneIndex = Model(chooser)->index(gone);
  // The index is taken before the file is deleted, so the model still has a row to double-click.
  ASSERT_TRUE(QFile::remove(gone));
  emit Tree(chooser)->doubleClicked(goneIndex);
  // No emission, and a second box carrying the failed-add text.
  EXPECT_EQ(added.count(), 1);
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[1].first, gone + "\n添加失败");
  EXPECT_EQ(messages.shown[1].second, "提示");
}

TEST_F(FileChooser, GridEntryAddsThroughTheChooser) {
  const QString file = desktop_ + "/jobs/job.prn";
  Write(file, Header(720, 600, 100, 100, 4));
  Messages messages;
  addPrnFiles chooser;
  QSignalSpy added(&chooser, &addPrnFiles::addChoiceFile);
  // Fills the grid from jobs; its one file sits in cell (0,0).
  Click(chooser, desktop_ + "/jobs");
  ASSERT_NE(Entry(chooser, 0, 0), nullptr);
  // Pressing the entry's add button makes the chooser emit addChoiceFile with the entry's path and
  // show one box.
  QTest::mouseClick(Entry(chooser, 0, 0)->findChild<QPushButton*>("addFileBtn"), Qt::LeftButton);
  ASSERT_EQ(added.count(), 1);
  EXPECT_EQ(added.at(0).at(0).toString(), file);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, file + "\n添加成功");
}

// ---------------------------------------------------------------------------
// The file entry on its own

TEST(FileEntry, PictureIsFittedIntoTheSquareAndAbsentPictureLeavesThePlaceholder) {
  // Pictures are fitted in a 200 square keeping their aspect: 400x100 is halved to 200x50, 50x100
  // doubled to 100x200.
  const std::pair<QSize, QSize> cases[] = {
      {{400, 100}, {200, 50}},
      {{50, 100}, {100, 200}},
  };
  for (const auto& [size, shown] : cases) {
    const QString path = Temp() + QStringLiteral("/%1x%2.png").arg(size.width()).arg(size.height());
    WriteImage(path, size.width(), size.height());
    prnItems entry;
    entry.setPreviewImage(path);
    auto* display = entry.findChild<QLabel*>("displayLabel");
    EXPECT_EQ(display->pixmap(Qt::ReturnByValue).size(), shown);
    EXPECT_EQ(display->alignment(), Qt::AlignCenter);
  }
  // A fresh entry shows the placeholder text and has a fixed 220 by 256 size.
  prnItems entry;
  EXPECT_EQ(entry.findChild<QLabel*>("displayLabel")->text(), "暂无预览");
  EXPECT_EQ(entry.size(), QSize(220, 256));
  // A picture that does not decode leaves the area blank.
  Write(Temp() + "/broken.png", "not a picture");
  // A picture that fails to decode clears the placeholder text.
  entry.setPreviewImage(Temp() + "/broken.png");
  EXPECT_EQ(entry.findChild<QLabel*>("displayLabel")->text(), "");
}

// Each press emits onAddCurentFile and shows a box, so two presses give two of each.
TEST(FileEntry, EachPressAnnouncesTheFileAndTellsTheOperator) {
  const QString file = Temp() + "/job.prn";
  Write(file, Header(720, 600, 100, 100, 4));
  Messages messages;
  prnItems entry;
  entry.setFilePath(file);
  QSignalSpy added(&entry, &prnItems::onAddCurentFile);
  auto* button = entry.findChild<QPushButton*>("addFileBtn");
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_EQ(added.count(), 2);
  EXPECT_EQ(added.at(1).at(0).toString(), file);
  ASSERT_EQ(messages.shown.size(), 2u);
  for (const auto& [text, title] : messages.shown) {
    EXPECT_EQ(text, file + "\n添加成功");
    EXPECT_EQ(title, "提示");
  }
  // A path that does not open is not announced.
  entry.setFilePath(Temp() + "/gone.prn");
  // After pointing at a missing file a press emits nothing but still shows a third box, with the
  // failed-add text.
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(added.count(), 2);
  ASSERT_EQ(messages.shown.size(), 3u);
  EXPECT_EQ(messages.shown[2].first, Temp() + "/gone.prn\n添加失败");
}

}  // namespace
