// Single and double clicks told apart by counting item clicks. Waits are
// liveness bounds; whether a signal came is all that is checked.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "tests/support/test_env.h"
#include "ui/device/custom_tree_widget.h"

namespace {
// The liveness limit in milliseconds, the unit that QSignalSpy::wait and qWaitFor take. Each wait
// ends as soon as its condition holds, so this only bounds a hung test and does not pace the
// checks.
constexpr int kBoundMs = static_cast<int>(std::chrono::milliseconds(testenv::kLiveness).count());

class CustomTreeWidgetTest : public ::testing::Test {
 protected:
  // The spies are built in member declaration order, after tree, whatever order this list gives.
  // The window is shown and exposed so that visualItemRect gives real positions for the clicks.
  CustomTreeWidgetTest() : single(&tree, &CustomTreeWidget::CustomSingleClick),
                           doubled(&tree, &CustomTreeWidget::CustomDoubleClick) {
    tree.resize(300, 300);
    first = new CustomQTreeWidgetItem(&tree);
    first->setText(0, "first");
    second = new CustomQTreeWidgetItem(&tree);
    second->setText(0, "second");
    tree.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&tree));
  }

  // Mouse events go to the viewport, at the item's centre in viewport coordinates, because that is
  // where the view receives them.
  void Click(QTreeWidgetItem* item) {
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
  }
  // Waits until the counted clicks have been classified.
  bool Settled() {
    // pendingClicks counts the clicks not yet classified. A false result means they were not
    // classified within the bound.
    return QTest::qWaitFor([this] { return tree.pendingClicks() == 0; }, kBoundMs);
  }

  CustomTreeWidget tree;
  // Both items have the tree as their parent, and the tree owns and deletes them.
  CustomQTreeWidgetItem* first;
  CustomQTreeWidgetItem* second;
  QSignalSpy single;
  QSignalSpy doubled;
};

TEST_F(CustomTreeWidgetTest, OneClickIsASingleClickReportedLater) {
  Click(first);
  QCoreApplication::processEvents();
  EXPECT_EQ(single.count(), 0);  // not at the moment of the click
  ASSERT_TRUE(single.wait(kBoundMs));
  ASSERT_TRUE(Settled());
  EXPECT_EQ(single.count(), 1);
  EXPECT_EQ(doubled.count(), 0);
  EXPECT_EQ(tree.currentItem(), first);
}

TEST_F(CustomTreeWidgetTest, TwoQuickClicksAreADoubleClickOnly) {
  Click(first);
  Click(first);
  ASSERT_TRUE(doubled.wait(kBoundMs));
  ASSERT_TRUE(Settled());
  EXPECT_EQ(doubled.count(), 1);
  EXPECT_EQ(single.count(), 0);

  // On two different items they count as a double click as well.
  Click(first);
  Click(second);
  ASSERT_TRUE(doubled.wait(kBoundMs));
  EXPECT_EQ(doubled.count(), 2);
  EXPECT_EQ(single.count(), 0);
  ASSERT_TRUE(Settled());

  // The window system's double click: press, release, double-click press,
  // release.
  const QPoint at = tree.visualItemRect(second).center();
  // The click, the double-click event and the release together must give exactly one double click,
  // the third one in this test.
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(doubled.wait(kBoundMs));
  EXPECT_EQ(doubled.count(), 3);
  EXPECT_EQ(single.count(), 0);
}

TEST_F(CustomTreeWidgetTest, ClicksFurtherApartThanTheWindowAreTwoSingles) {
  Click(first);
  ASSERT_TRUE(single.wait(kBoundMs));  // the window has run out
  Click(first);
  ASSERT_TRUE(QTest::qWaitFor([this] { return single.count() == 2; }, kBoundMs));
  ASSERT_TRUE(Settled());
  EXPECT_EQ(doubled.count(), 0);
}

TEST_F(CustomTreeWidgetTest, ThreeQuickClicksAreDropped) {
  Click(first);
  Click(first);
  Click(first);
  // Clicks are counted at once, before any of them is classified. After three clicks the widget
  // reports neither kind.
  EXPECT_EQ(tree.pendingClicks(), 3);
  ASSERT_TRUE(Settled());
  QCoreApplication::processEvents();
  EXPECT_EQ(single.count(), 0);
  EXPECT_EQ(doubled.count(), 0);

  // A window-system double click followed by a third click.
  const QPoint at = tree.visualItemRect(first).center();
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
  // The window system's double-click event counts as one click here, so with the click before it
  // and the one after, the count is three.
  EXPECT_EQ(tree.pendingClicks(), 3);
  ASSERT_TRUE(Settled());
  QCoreApplication::processEvents();
  EXPECT_EQ(single.count(), 0);
  EXPECT_EQ(doubled.count(), 0);
}

TEST_F(CustomTreeWidgetTest, ClickBelowTheItemsDoesNotCount) {
  const QRect last = tree.visualItemRect(second);
  const QPoint below(last.center().x(), last.bottom() + 40);
  // The point must still be inside the viewport, or the click would not reach the tree at all and
  // the check would prove nothing.
  ASSERT_LT(below.y(), tree.viewport()->height());
  Click(first);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, below);
  // Only the click on the item is counted. The click in the empty area below adds nothing.
  EXPECT_EQ(tree.pendingClicks(), 1);
  ASSERT_TRUE(single.wait(kBoundMs));
  ASSERT_TRUE(Settled());
  EXPECT_EQ(single.count(), 1);
  EXPECT_EQ(doubled.count(), 0);
}

TEST_F(CustomTreeWidgetTest, ItemsCarryAnEmptyTextAndAClearFlag) {
  auto* child = new CustomQTreeWidgetItem(first);
  EXPECT_EQ(child->parent(), first);
  EXPECT_EQ(child->type(), QTreeWidgetItem::Type);
  EXPECT_TRUE(child->m_text.isEmpty());
  EXPECT_FALSE(child->m_flag);
  EXPECT_EQ(first->treeWidget(), &tree);
}

}  // namespace
