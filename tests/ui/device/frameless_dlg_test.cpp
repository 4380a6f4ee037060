// The frameless dialog base offscreen: presses in its bands, on its title
// bar and on the title bar's children; margins across maximise and restore;
// the title bar pointer. The offscreen platform has no system move or
// resize, so a subclass records those calls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "app/startup.h"
#include "ui/device/frameless_dlg.h"

namespace {

// A child that counts the presses that reach it.
class Body : public QWidget {
 public:
  using QWidget::QWidget;
  int presses = 0;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    ++presses;
    event->accept();
  }
};

class RecordingDlg : public FramelessDlg {
 public:
  RecordingDlg() {
    // Built after the base, as a deriving dialog's form is: the base must
    // watch children that come later.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    titleBar = new QWidget(this);
    titleBar->setFixedHeight(30);
    auto* barLayout = new QHBoxLayout(titleBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    caption = new QLabel("Title", titleBar);
    caption->setFixedWidth(60);
    closeButton = new QPushButton("x", titleBar);
    closeButton->setFixedWidth(30);
    barLayout->addWidget(caption);
    barLayout->addStretch(1);
    barLayout->addWidget(closeButton);
    body = new Body(this);
    layout->addWidget(titleBar);
    layout->addWidget(body, 1);
    setTitleBarWidget(titleBar);
    addCaptionWidget(caption);
    setGeometry(200, 150, 300, 200);
  }

  QWidget* titleBar;
  QLabel* caption;
  QPushButton* closeButton;
  Body* body;
  std::vector<Qt::Edges> resizes;
  int moves = 0;
  QMargins frame;

 protected:
  void startSystemMove() override { ++moves; }
  void startSystemResize(Qt::Edges edges) override { resizes.push_back(edges); }
  QMargins systemFrame() const override { return frame; }
};

class FramelessDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { InitLumoraResources(); }

  // A left press at a point of the dialog, sent to the child under it.
  // (A local point of (0, 0) means the child's centre to QTest.)
  static void PressAt(QWidget* dialog, QPoint at) {
    QWidget* target = dialog->childAt(at);
    if (!target) target = dialog;
    const QPoint local = target->mapFrom(dialog, at);
    QTest::mousePress(target, Qt::LeftButton, {}, local);
    QTest::mouseRelease(target, Qt::LeftButton, {}, local);
  }
};

TEST_F(FramelessDlgTest, PressInABandResizesWithThatBandsEdges) {
  RecordingDlg dlg;
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  struct Case {
    QPoint at;
    Qt::Edges edges;
  };
  const Case cases[] = {
      {{298, 100}, Qt::RightEdge},
      {{1, 100}, Qt::LeftEdge},
      {{150, 199}, Qt::BottomEdge},
      {{150, 0}, Qt::TopEdge},
      {{299, 199}, Qt::BottomEdge | Qt::RightEdge},
      {{1, 1}, Qt::TopEdge | Qt::LeftEdge},  // (0, 0) would be QTest's "centre"
      {{296, 2}, Qt::TopEdge | Qt::RightEdge},
      {{3, 197}, Qt::BottomEdge | Qt::LeftEdge},
  };
  for (const Case& c : cases) {
    dlg.resizes.clear();
    PressAt(&dlg, c.at);
    ASSERT_EQ(dlg.resizes.size(), 1u) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(dlg.resizes[0], c.edges) << c.at.x() << "," << c.at.y();
  }
  // The body under the bands saw none of those presses; inside them it
  // gets its press, and nothing moves or resizes.
  EXPECT_EQ(dlg.body->presses, 0);
  dlg.resizes.clear();
  PressAt(&dlg, {150, 120});
  EXPECT_EQ(dlg.body->presses, 1);
  EXPECT_TRUE(dlg.resizes.empty());
  EXPECT_EQ(dlg.moves, 0);

  // Wider bands, and a dialog that cannot be resized.
  dlg.setBorderWidth(20);
  PressAt(&dlg, {285, 120});
  ASSERT_EQ(dlg.resizes.size(), 1u);
  EXPECT_EQ(dlg.resizes[0], Qt::RightEdge);
  dlg.setResizeEnabled(false);
  EXPECT_TRUE(dlg.isVisible());
  PressAt(&dlg, {285, 120});
  EXPECT_EQ(dlg.resizes.size(), 1u);
  EXPECT_EQ(dlg.body->presses, 2);
}

TEST_F(FramelessDlgTest, TitleBarAndCaptionsMoveAndItsButtonsClick) {
  RecordingDlg dlg;
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  QSignalSpy clicked(dlg.closeButton, &QPushButton::clicked);

  PressAt(&dlg, dlg.caption->geometry().center());
  EXPECT_EQ(dlg.moves, 1);
  PressAt(&dlg, {150, 15});  // the bar between caption and button
  EXPECT_EQ(dlg.moves, 2);
  PressAt(&dlg, dlg.closeButton->geometry().center());
  EXPECT_EQ(dlg.moves, 2);
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_TRUE(dlg.resizes.empty());

  // A double click on the caption maximises and restores.
  const QPoint onCaption = dlg.caption->rect().center();
  QTest::mouseDClick(dlg.caption, Qt::LeftButton, {}, onCaption);
  EXPECT_TRUE(dlg.isMaximized());
  QTest::mouseDClick(dlg.caption, Qt::LeftButton, {}, onCaption);
  EXPECT_FALSE(dlg.isMaximized());

  // A label that is not a caption widget gets its press like a button.
  dlg.setResizeEnabled(false);
  auto* other = new QLabel("other", dlg.titleBar);
  other->setGeometry(100, 5, 40, 20);
  other->show();
  PressAt(&dlg, {120, 15});
  EXPECT_EQ(dlg.moves, 2);
  // Resize disabled: the title bar still drags, but does not maximise.
  PressAt(&dlg, {150 + 20, 15});
  EXPECT_EQ(dlg.moves, 3);
  QTest::mouseDClick(dlg.caption, Qt::LeftButton, {}, onCaption);
  EXPECT_FALSE(dlg.isMaximized());
}

TEST_F(FramelessDlgTest, BandsShowTheResizeCursor) {
  RecordingDlg dlg;
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  const auto hoverAt = [&dlg](QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, dlg.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &move);
    return dlg.cursor().shape();
  };
  EXPECT_EQ(hoverAt({298, 100}), Qt::SizeHorCursor);
  EXPECT_EQ(hoverAt({150, 199}), Qt::SizeVerCursor);
  EXPECT_EQ(hoverAt({0, 0}), Qt::SizeFDiagCursor);
  EXPECT_EQ(hoverAt({299, 0}), Qt::SizeBDiagCursor);
  EXPECT_EQ(hoverAt({150, 100}), Qt::ArrowCursor);
}

TEST_F(FramelessDlgTest, ContentsMarginsAreTheUsersInBothStates) {
  const QMargins user(3, 4, 5, 6);
  for (const QMargins& frame : {QMargins(), QMargins(8, 31, 8, 8)}) {
    RecordingDlg dlg;
    dlg.frame = frame;
    dlg.setContentsMargins(user);
    dlg.show();
    dlg.showMaximized();
    ASSERT_TRUE(dlg.isMaximized());
    // Maximised, the window keeps the frame's side thickness on all four
    // sides (the caption is the dialog's own) on top of the user's.
    const QMargins kept(frame.left(), frame.bottom(), frame.right(), frame.bottom());
    EXPECT_EQ(dlg.QDialog::contentsMargins(), user + kept);
    EXPECT_EQ(dlg.contentsMargins(), user);
    int l = 0, t = 0, r = 0, b = 0;
    dlg.getContentsMargins(&l, &t, &r, &b);
    EXPECT_EQ(QMargins(l, t, r, b), user);
    EXPECT_EQ(dlg.contentsRect().topLeft(), dlg.QDialog::contentsRect().topLeft() -
                                                QPoint(kept.left(), kept.top()));

    dlg.showNormal();
    ASSERT_FALSE(dlg.isMaximized());
    EXPECT_EQ(dlg.QDialog::contentsMargins(), user);
    EXPECT_EQ(dlg.contentsMargins(), user);
    dlg.getContentsMargins(&l, &t, &r, &b);
    EXPECT_EQ(QMargins(l, t, r, b), user);
  }
}

TEST_F(FramelessDlgTest, FullScreenFromMaximisedDropsTheFrameMargins) {
  RecordingDlg dlg;
  dlg.frame = QMargins(8, 31, 8, 8);
  dlg.setContentsMargins(1, 2, 3, 4);
  dlg.show();
  dlg.showMaximized();
  dlg.showFullScreen();
  EXPECT_EQ(dlg.QDialog::contentsMargins(), QMargins(1, 2, 3, 4));
  EXPECT_EQ(dlg.contentsMargins(), QMargins(1, 2, 3, 4));
}

TEST_F(FramelessDlgTest, TitleBarPointerClearsOnlyWhenTheTitleBarGoes) {
  FramelessDlg dlg;
  auto* bar = new QWidget(&dlg);
  dlg.setTitleBarWidget(bar);
  auto other = std::make_unique<QObject>();
  QObject::connect(other.get(), &QObject::destroyed, &dlg, &FramelessDlg::onTitleBarDestroyed);
  other.reset();
  EXPECT_EQ(dlg.titleBarWidget(), bar);
  delete bar;
  EXPECT_EQ(dlg.titleBarWidget(), nullptr);
  dlg.setTitleBarWidget(nullptr);
  EXPECT_EQ(dlg.titleBarWidget(), nullptr);
}

TEST_F(FramelessDlgTest, BuiltFramelessWithIconAndBorder) {
  FramelessDlg dlg;
  EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(dlg.windowFlags() & Qt::Window);
  EXPECT_TRUE(dlg.windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_TRUE(dlg.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(dlg.windowIcon().pixmap(32, 32).isNull());
  EXPECT_TRUE(dlg.resizeEnabled());
  dlg.setResizeEnabled(false);
  EXPECT_FALSE(dlg.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.borderWidth(), 5);
  for (const auto& [given, kept] : {std::pair{0, 1}, {-3, 1}, {1, 1}, {12, 12}}) {
    dlg.setBorderWidth(given);
    EXPECT_EQ(dlg.borderWidth(), kept) << given;
  }
}

}  // namespace
