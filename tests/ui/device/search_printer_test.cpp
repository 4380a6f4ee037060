// The printer search dialog with the printer socket library stand-in loaded
// into both bindings; the list entries are written out byte by byte at the
// record's offsets.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <string>

#include "app/board_action.h"
#include "app/message_box.h"
#include "engine/link/printer_socket.h"
#include "engine/settings/le_bytes.h"
#include "tests/support/fake_printer_socket/psocket_fixture.h"
#include "tests/support/test_env.h"
#include "ui/device/search_printer_dlg.h"

namespace {
using Bytes = std::vector<uint8_t>;
// Every list entry is this many bytes. Image builds each one at exactly this size, and Load passes
// it to the library as the stride between entries, so every offset Image writes must stay below
// it.
constexpr int kEntryBytes = 312;

// One list entry as the library lays it out.
struct Printer {
  // Copied into the 260-byte text field at offset 8. A longer text is cut at 260 bytes with no
  // zero after it, which StateTextsAndTheTextWidth relies on.
  std::string text = "eth0";
  // OnlySlowLinksWarn shows that speeds from 1 to 799 raise the slow-link warning, while 0,
  // negative values and 800 upward do not.
  int32_t speed = 1000;
  // Copied byte for byte, so the address the bindings open with is compared against GetLe32 of
  // these same four bytes.
  uint8_t ip[4] = {192, 168, 1, 100};  // network order
  int32_t kind = 7;
  uint64_t mac = 0x5E4D3C2B1A00ull;  // bytes 00 1A 2B 3C 4D 5E 00 00 in memory order
  // Returned by the open call as a pointer value, so its eight bytes must survive the split into
  // two 32-bit halves intact.
  uint64_t data = 0x1122334455667788ull;
  // The default of 1 is the only state the dialog accepts here; the tests use 0, 2, 5 and 7 to
  // reach the other outcomes.
  int32_t state = 1;
  // Written at offset 301. The list shows each byte in hex without leading zeros, so these bytes
  // become C0.A8.1.64.
  uint8_t shown[4] = {0xC0, 0xA8, 0x01, 0x64};
};

// Builds one zero-filled entry and writes each field little-endian at its fixed offset. Bytes 0 to
// 7 and every gap between fields stay zero.
Bytes Image(const Printer& p) {
  Bytes b(kEntryBytes, 0);
  // The cap at 260 lets an over-long text fill its field without overwriting the speed at offset
  // 268.
  std::memcpy(b.data() + 8, p.text.data(), std::min<size_t>(p.text.size(), 260));
  PutLe32(b.data() + 268, static_cast<uint32_t>(p.speed));
  std::memcpy(b.data() + 272, p.ip, 4);
  PutLe32(b.data() + 276, static_cast<uint32_t>(p.kind));
  // A 64-bit value is stored as its low half first and then its high half, which matches its
  // little-endian layout in memory.
  PutLe32(b.data() + 280, static_cast<uint32_t>(p.mac));
  PutLe32(b.data() + 284, static_cast<uint32_t>(p.mac >> 32));
  PutLe32(b.data() + 288, static_cast<uint32_t>(p.data));
  PutLe32(b.data() + 292, static_cast<uint32_t>(p.data >> 32));
  PutLe32(b.data() + 296, static_cast<uint32_t>(p.state));
  b[300] = 0xEE;  // not read
  std::memcpy(b.data() + 301, p.shown, 4);
  return b;
}

// The message expected when the library returns no list. It is compared whole, so any wording
// change must be made here as well.
const QString kNoPrinter = QString::fromUtf8(
    "未扫描到打印机!   请检查：\n\n1.网络电缆是否正确连接？\n\n2.网卡是否被限制最大速度？  如果被限速，进入电脑网络和共享"
    "中心-》适配器设置-》在连接打印机的本地连接上右键-》属性-》配置-》高级-》速度和双工中将网速设置成为自动。");
// The message expected when the only printer found cannot be connected.
const QString kNotConnectable = QString::fromUtf8("打印机不可联!");

// What one binding passed to the library on its last open, as the library recorded it.
struct Opened {
  std::string text;
  void* data;
  uint64_t value;
  int32_t kind, address;
};

class SearchPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hook records every message and title and returns 1 at once, so exec() never waits on a
    // real box.
    SetMessageBoxHookForTests([this](const QString& message, const QString& title) {
      messages_ << message;
      titles_ << title;
      return 1;
    });
  }
  void TearDown() override {
    // Unloading here means the next test starts with both global bindings unloaded and the extra
    // library handle closed.
    Unload();
    SetMessageBoxHookForTests(nullptr);
  }
  // Both bindings back to the state start-up leaves them in.
  void Unload() {
    // The bindings are globals that outlive each test, so without this reset ParametersSet from
    // one test would carry over into the next.
    g_PrinterSocket.UnloadForTests();
    g_PrinterSocket2.UnloadForTests();
    // The dlopen in Load uses RTLD_NOLOAD and only adds a reference, so this dlclose drops just
    // that one reference.
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
  }
  // The stand-in in both bindings, as a start-up that loads it would leave them.
  void Load(const std::vector<Printer>& printers, bool noList = false, int delayMs = 0) {
    FakeSocketLibrary::Install();
    ASSERT_TRUE(g_PrinterSocket.Load());
    ASSERT_TRUE(g_PrinterSocket2.Load());
    // RTLD_NOLOAD fails unless the library is already loaded, so success also shows that the
    // bindings loaded this very file.
    handle_ = ::dlopen(FakeSocketLibrary::kPath, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(nullptr, handle_);
    auto set = reinterpret_cast<void (*)(const uint8_t*, int32_t, int32_t, int32_t)>(
        ::dlsym(handle_, "FakePSocket_SetPrinterList"));
    counts_ = reinterpret_cast<void (*)(int32_t*)>(::dlsym(handle_, "FakePSocket_ListCounts"));
    openCall_ = reinterpret_cast<int32_t (*)(int32_t, char*, void**, uint64_t*, int32_t*, int32_t*)>(
        ::dlsym(handle_, "FakePSocket_OpenCall"));
    // A failed ASSERT here returns from Load only. The calling test goes on, with the failure
    // already recorded.
    ASSERT_TRUE(set && counts_ && openCall_);
    Bytes images;
    for (const Printer& p : printers) {
      const Bytes b = Image(p);
      images.insert(images.end(), b.begin(), b.end());
    }
    set(images.data(), noList ? -1 : static_cast<int32_t>(printers.size()), kEntryBytes, delayMs);
  }
  // The fields follow the order of the six values the library fills in.
  struct ListCounts {
    int searches, releases, badReleases, outstanding, a, b;
  };
  ListCounts Counts() {
    int32_t c[6];
    counts_(c);
    return {c[0], c[1], c[2], c[3], c[4], c[5]};
  }
  // What each binding passes to the library when it next opens.
  std::vector<Opened> OpenBoth() {
    EXPECT_TRUE(g_PrinterSocket.Open());
    EXPECT_TRUE(g_PrinterSocket2.Open());
    std::vector<Opened> out;
    for (int32_t i = 0; i < 2; ++i) {
      char text[260];
      Opened o{};
      EXPECT_EQ(2, openCall_(i, text, &o.data, &o.value, &o.kind, &o.address));
      // strnlen bounds the read to the buffer, so a text with no terminator still yields at most
      // 260 characters.
      o.text = std::string(text, strnlen(text, sizeof text));
      out.push_back(o);
    }
    return out;
  }
  // Shows the dialog and lets its search run.
  static void Search(SearchPrinterDlg& dlg) {
    dlg.show();
    auto* list = dlg.findChild<QComboBox*>("PrinterListComboBox");
    ASSERT_TRUE(testenv::WaitUntil([&] {
      QCoreApplication::processEvents();
      return !BoardActionRunning() && (!dlg.isVisible() || list->isVisible());
    }));
  }

  QStringList messages_, titles_;
  void* handle_ = nullptr;
  void (*counts_)(int32_t*) = nullptr;
  int32_t (*openCall_)(int32_t, char*, void**, uint64_t*, int32_t*, int32_t*) = nullptr;
};

TEST_F(SearchPrinter, NoListSaysSoAndRejects) {
  // The first pass never loads the library; the second loads it with no list. Both must give the
  // same message and rejection.
  for (bool loaded : {false, true}) {
    messages_.clear();
    if (loaded) Load({}, true);
    {
      SearchPrinterDlg dlg;
      EXPECT_EQ(QDialog::Rejected, dlg.exec());
    }
    EXPECT_EQ(QStringList{kNoPrinter}, messages_) << loaded;
    // Only the latest title is checked, because titles_ is not cleared between passes.
    EXPECT_EQ(QStringList{QString()}, titles_.mid(titles_.size() - 1));
    EXPECT_FALSE(g_PrinterSocket.ParametersSet());
    EXPECT_FALSE(g_PrinterSocket2.ParametersSet());
  }
  // Only the loaded pass reaches the library: one search, and nothing is released because no list
  // came back.
  const ListCounts c = Counts();
  EXPECT_EQ(1, c.searches);
  EXPECT_EQ(68, c.a);
  EXPECT_EQ(300, c.b);
  EXPECT_EQ(0, c.releases);  // nothing to release
  EXPECT_EQ(0, c.badReleases);
}

TEST_F(SearchPrinter, OneUnconnectablePrinterRejects) {
  for (int32_t state : {0, 2, 5}) {
    Unload();
    messages_.clear();
    Printer p;
    p.state = state;
    Load({p});
    {
      SearchPrinterDlg dlg;
      EXPECT_EQ(QDialog::Rejected, dlg.exec()) << state;
    }
    EXPECT_EQ(QStringList{kNotConnectable}, messages_) << state;
    EXPECT_FALSE(g_PrinterSocket.ParametersSet());
    // The dialog releases the one-entry list itself after rejecting the printer.
    EXPECT_EQ(1, Counts().releases);
    EXPECT_EQ(0, Counts().outstanding);
  }
}

TEST_F(SearchPrinter, OneConnectablePrinterIsHandedToBothBindings) {
  Printer p;
  // 100 is below 800, so the slow-link warning is raised, yet the printer is still accepted.
  p.speed = 100;
  Load({p});
  {
    SearchPrinterDlg dlg;
    EXPECT_EQ(QDialog::Accepted, dlg.exec());
  }
  ASSERT_EQ(1, messages_.size());
  EXPECT_EQ(QString::fromUtf8("您当前网卡设置的最大速度为:100MBit/s,有可能不能正常工作\n进入电脑网络和共享中心-》适配器"
                              "设置-》在连接打印机的本地连接上右键-》属性-》配置-》高级-》速度和双工中将网速设置成为自动"),
            messages_[0]);
  EXPECT_EQ(QString(), titles_[0]);
  for (const Opened& o : OpenBoth()) {
    EXPECT_EQ("eth0", o.text);
    // Both 64-bit fields come back whole, which shows their two halves were joined back together.
    EXPECT_EQ(reinterpret_cast<void*>(0x1122334455667788ull), o.data);
    EXPECT_EQ(0x5E4D3C2B1A00ull, o.value);
    EXPECT_EQ(7, o.kind);
    EXPECT_EQ(static_cast<int32_t>(GetLe32(p.ip)), o.address);
  }
  EXPECT_EQ(1, Counts().releases);
}

TEST_F(SearchPrinter, OnlySlowLinksWarn) {
  struct Case {
    int32_t speed;
    bool warns;
  };
  // 800 is the first speed that gives no warning. 0 and -1 give none either, while 1 does.
  for (const Case& c : {Case{799, true}, Case{800, false}, Case{1000, false}, Case{0, false}, Case{-1, false}, Case{1, true}}) {
    Unload();
    messages_.clear();
    Printer p;
    p.speed = c.speed;
    Load({p});
    SearchPrinterDlg dlg;
    EXPECT_EQ(QDialog::Accepted, dlg.exec()) << c.speed;
    EXPECT_EQ(c.warns ? 1 : 0, messages_.size()) << c.speed;
    EXPECT_TRUE(g_PrinterSocket.ParametersSet() && g_PrinterSocket2.ParametersSet()) << c.speed;
  }
}

TEST_F(SearchPrinter, ChoosingBetweenTwoPrinters) {
  // The busy printer comes first so it is the current entry, which lets the test press Connect on
  // a printer that cannot be connected.
  Printer busy;
  busy.state = 2;
  busy.text = "busy";
  Printer free;
  free.text = "free";
  free.kind = 9;
  free.mac = 0x0605040302F1ull;
  // Only the last address byte changes, giving ".A" in the second list text.
  free.shown[3] = 0x0A;
  Load({busy, free});
  SearchPrinterDlg dlg;
  Search(dlg);
  ASSERT_TRUE(dlg.isVisible());
  auto* list = dlg.findChild<QComboBox*>("PrinterListComboBox");
  ASSERT_EQ(2, list->count());
  EXPECT_EQ(0, list->currentIndex());
  EXPECT_EQ(QString::fromUtf8("C0.A8.1.64(MAC:00-1A-2B-3C-4D-5E)(打印机忙)"), list->itemText(0));
  EXPECT_EQ(QString::fromUtf8("C0.A8.1.A(MAC:F1-02-03-04-05-06)(可联机)"), list->itemText(1));
  EXPECT_TRUE(dlg.findChild<QLabel*>("searchLabel")->isHidden());
  for (const char* name : {"connectBtn", "cancelBtn", "closeButton", "minButton"})
    EXPECT_TRUE(dlg.findChild<QPushButton*>(name)->isVisible()) << name;

  // Connect on the busy printer: no reaction.
  QTest::mouseClick(dlg.findChild<QPushButton*>("connectBtn"), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_FALSE(g_PrinterSocket.ParametersSet());

  list->setCurrentIndex(1);
  QTest::mouseClick(dlg.findChild<QPushButton*>("connectBtn"), Qt::LeftButton);
  EXPECT_EQ(QDialog::Accepted, dlg.result());
  EXPECT_FALSE(dlg.isVisible());
  for (const Opened& o : OpenBoth()) {
    EXPECT_EQ("free", o.text);
    EXPECT_EQ(0x0605040302F1ull, o.value);
    EXPECT_EQ(9, o.kind);
  }
  // Connect hides the dialog, but the object and its list still exist; the list is released only
  // when the dialog is destroyed.
  EXPECT_EQ(0, Counts().releases);  // the list lives as long as the dialog
}

TEST_F(SearchPrinter, StateTextsAndTheTextWidth) {
  Printer error;
  error.state = 7;
  Printer no;
  no.state = 0;
  // 300 bytes fill the whole 260-byte field with no zero byte in it.
  no.text = std::string(300, 'x');  // the field holds 260 bytes, none of them zero
  Load({error, no});
  SearchPrinterDlg dlg;
  Search(dlg);
  auto* list = dlg.findChild<QComboBox*>("PrinterListComboBox");
  ASSERT_EQ(2, list->count());
  EXPECT_TRUE(list->itemText(0).endsWith(QString::fromUtf8("(错误)")));
  EXPECT_TRUE(list->itemText(1).endsWith(QString::fromUtf8("(不可联机)")));

  // The text is read within its field: at most 259 characters.
  Bytes image = Image(no);
  // ReadEntry is called straight on an image so the bound on the text is checked without a dialog.
  const SearchPrinterDlg::Entry e = SearchPrinterDlg::ReadEntry(reinterpret_cast<const PrinterListEntry*>(image.data()));
  EXPECT_EQ(std::string(259, 'x'), std::string(e.text));
  EXPECT_EQ(1000, e.linkSpeed);
}

TEST_F(SearchPrinter, CancelAndCloseRejectAndTheListIsReleasedOnce) {
  Load({Printer{}, Printer{}});
  // Each dialog is destroyed inside its own pass, so the release count must rise by exactly one
  // for each button.
  for (const char* button : {"cancelBtn", "closeButton"}) {
    auto dlg = std::make_unique<SearchPrinterDlg>();
    Search(*dlg);
    QTest::mouseClick(dlg->findChild<QPushButton*>(button), Qt::LeftButton);
    EXPECT_EQ(QDialog::Rejected, dlg->result()) << button;
    EXPECT_FALSE(g_PrinterSocket.ParametersSet());
    const int before = Counts().releases;
    dlg.reset();
    EXPECT_EQ(before + 1, Counts().releases) << button;
  }
  EXPECT_EQ(0, Counts().badReleases);
  EXPECT_EQ(0, Counts().outstanding);
}

// Both dialogs search the same library. Each must release only its own list, and the choice made
// in the second must still reach the binding after the first is gone.
TEST_F(SearchPrinter, TwoDialogsEachReleaseTheirOwnList) {
  Printer a;
  a.text = "a";
  Printer b;
  b.text = "b";
  Load({a, b});
  auto first = std::make_unique<SearchPrinterDlg>();
  Search(*first);
  auto second = std::make_unique<SearchPrinterDlg>();
  Search(*second);
  first.reset();
  EXPECT_EQ(1, Counts().releases);
  second->findChild<QComboBox*>("PrinterListComboBox")->setCurrentIndex(1);
  QTest::mouseClick(second->findChild<QPushButton*>("connectBtn"), Qt::LeftButton);
  EXPECT_EQ(QDialog::Accepted, second->result());
  EXPECT_EQ("b", std::string(g_PrinterSocket2.OpenText()));
  second.reset();
  EXPECT_EQ(2, Counts().releases);
  EXPECT_EQ(0, Counts().badReleases);
}

TEST_F(SearchPrinter, TheWindowRunsWhileTheLibrarySearches) {
  // The 300 ms delay keeps the search running long enough for the 1 ms timer to fire during the
  // board action, which shows the event loop keeps running.
  Load({Printer{}, Printer{}}, false, 300);
  int ticksWhileSearching = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (BoardActionRunning()) ++ticksWhileSearching;
  });
  timer.start(1);
  SearchPrinterDlg dlg;
  Search(dlg);
  timer.stop();
  EXPECT_GE(ticksWhileSearching, 1);
  EXPECT_EQ(2, dlg.findChild<QComboBox*>("PrinterListComboBox")->count());
}

}  // namespace
