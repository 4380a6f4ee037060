// Where a press on a frameless dialog lands, as a table of windows and
// points. Codes are written out as the Windows numbers they stand for.
#include <gtest/gtest.h>

#include <vector>

#include "ui/device/frameless_hit_test.h"

namespace {
using frameless::HitTest;
using frameless::HitTestInput;
using frameless::TitleBar;
using frameless::TitleBarSpot;

constexpr int kQWidgetMax = 16777215;
const QSize kFreeMin(0, 0);
const QSize kFreeMax(kQWidgetMax, kQWidgetMax);

// A 300 x 200 window at (100, 200): left 100, top 200, right 400, bottom
// 400 (exclusive). Its title bar covers the top 30 rows; the first 40
// columns are a caption label, the last 40 a button.
const QRect kWindow(100, 200, 300, 200);
const TitleBar kBar{QRect(100, 200, 300, 30), [](QPoint local) {
                      if (local.x() < 40) return TitleBarSpot::kCaption;
                      if (local.x() >= 260) return TitleBarSpot::kOther;
                      return TitleBarSpot::kBar;
                    }};

struct Case {
  const char* what;
  QRect window;
  QPoint point;
  int border;
  bool resize;
  QSize minimum;
  QSize maximum;
  qreal ratio;
  const TitleBar* bar;
  int expected;
};

TEST(FramelessHitTest, AnswersByBandsThenTitleBar) {
  const QSize fixedW(300, 0), fixedWMax(300, kQWidgetMax);
  const QSize fixedH(0, 200), fixedHMax(kQWidgetMax, 200);
  const QSize fixed(300, 200);
  const std::vector<Case> cases = {
      // Free window, border 5.
      {"left band", kWindow, {100, 300}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 10},
      {"left band inner column", kWindow, {104, 300}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 10},
      {"just inside the left band", kWindow, {105, 300}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 0},
      {"right band", kWindow, {399, 300}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 11},
      {"right band inner column", kWindow, {395, 300}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 11},
      {"just inside the right band", kWindow, {394, 300}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 0},
      {"right edge is exclusive", kWindow, {400, 300}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 0},
      {"top band", kWindow, {250, 200}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 12},
      {"bottom band", kWindow, {250, 399}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 15},
      {"bottom edge is exclusive", kWindow, {250, 400}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 0},
      {"top-left corner", kWindow, {100, 200}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 13},
      {"top-right corner", kWindow, {399, 200}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 14},
      {"bottom-left corner", kWindow, {100, 399}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 16},
      {"bottom-right corner", kWindow, {399, 399}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 17},
      {"corner square's inner point", kWindow, {104, 204}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 13},
      {"beside the corner square", kWindow, {105, 204}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 12},
      {"window left of the primary screen", QRect(-500, 100, 300, 200), {-500, 150}, 5, true, kFreeMin,
       kFreeMax, 1, nullptr, 10},
      // Fixed width: no left, right or corner codes.
      {"fixed width, left band", kWindow, {100, 300}, 5, true, fixedW, fixedWMax, 1, nullptr, 0},
      {"fixed width, right band", kWindow, {399, 300}, 5, true, fixedW, fixedWMax, 1, nullptr, 0},
      {"fixed width, top-left corner", kWindow, {100, 200}, 5, true, fixedW, fixedWMax, 1, nullptr, 12},
      {"fixed width, bottom-right corner", kWindow, {399, 399}, 5, true, fixedW, fixedWMax, 1, nullptr, 15},
      // Fixed height: no top, bottom or corner codes.
      {"fixed height, top band", kWindow, {250, 200}, 5, true, fixedH, fixedHMax, 1, nullptr, 0},
      {"fixed height, bottom band", kWindow, {250, 399}, 5, true, fixedH, fixedHMax, 1, nullptr, 0},
      {"fixed height, top-left corner", kWindow, {100, 200}, 5, true, fixedH, fixedHMax, 1, nullptr, 10},
      {"fixed height, bottom-right corner", kWindow, {399, 399}, 5, true, fixedH, fixedHMax, 1, nullptr, 11},
      // Both fixed: only the title bar answers.
      {"fixed, left band", kWindow, {100, 300}, 5, true, fixed, fixed, 1, &kBar, 0},
      {"fixed, top-left corner", kWindow, {100, 200}, 5, true, fixed, fixed, 1, &kBar, 2},
      {"fixed, bottom-right corner", kWindow, {399, 399}, 5, true, fixed, fixed, 1, &kBar, 0},
      {"fixed, title bar", kWindow, {200, 215}, 5, true, fixed, fixed, 1, &kBar, 2},
      // Resize disabled: no edge codes, the title bar still drags.
      {"disabled, left band", kWindow, {100, 300}, 5, false, kFreeMin, kFreeMax, 1, &kBar, 0},
      {"disabled, bottom-right corner", kWindow, {399, 399}, 5, false, kFreeMin, kFreeMax, 1, &kBar, 0},
      {"disabled, top band over the bar", kWindow, {200, 202}, 5, false, kFreeMin, kFreeMax, 1, &kBar, 2},
      // Windows smaller than two bands: right wins over left, top over
      // bottom, top-right over the other corners.
      {"narrow", QRect(100, 200, 8, 200), {104, 300}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 11},
      {"low", QRect(100, 200, 300, 8), {250, 204}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 12},
      {"narrow and low", QRect(100, 200, 8, 8), {104, 204}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 14},
      // A border below 1 is a border of 1.
      {"border 0, first column", kWindow, {100, 300}, 0, true, kFreeMin, kFreeMax, 1, nullptr, 10},
      {"border 0, second column", kWindow, {101, 300}, 0, true, kFreeMin, kFreeMax, 1, nullptr, 0},
      {"border -3, last column", kWindow, {399, 300}, -3, true, kFreeMin, kFreeMax, 1, nullptr, 11},
      {"border -3, second last column", kWindow, {398, 300}, -3, true, kFreeMin, kFreeMax, 1, nullptr, 0},
      // The title bar, after the bands.
      {"no title bar", kWindow, {200, 215}, 5, true, kFreeMin, kFreeMax, 1, nullptr, 0},
      {"on the bar itself", kWindow, {200, 215}, 5, true, kFreeMin, kFreeMax, 1, &kBar, 2},
      {"on a caption widget", kWindow, {120, 215}, 5, true, kFreeMin, kFreeMax, 1, &kBar, 2},
      {"on a title-bar button", kWindow, {380, 215}, 5, true, kFreeMin, kFreeMax, 1, &kBar, 0},
      {"below the bar", kWindow, {200, 250}, 5, true, kFreeMin, kFreeMax, 1, &kBar, 0},
      {"top band over the bar", kWindow, {200, 202}, 5, true, kFreeMin, kFreeMax, 1, &kBar, 12},
      // At a ratio of 2 the window and point are in device pixels, the bar in
      // logical ones: (401, 459) is (200.5, 229.5), truncated (200, 229), the
      // bar's last row; undivided or rounded it would miss the bar.
      {"ratio 2, on the bar", QRect(200, 400, 600, 400), {401, 459}, 5, true, kFreeMin, kFreeMax, 2, &kBar, 2},
      {"ratio 2, below the bar", QRect(200, 400, 600, 400), {401, 461}, 5, true, kFreeMin, kFreeMax, 2, &kBar,
       0},
      {"ratio 2, on the button", QRect(200, 400, 600, 400), {760, 430}, 5, true, kFreeMin, kFreeMax, 2, &kBar,
       0},
      {"ratio 2, bands stay in device pixels", QRect(200, 400, 600, 400), {797, 600}, 5, true, kFreeMin,
       kFreeMax, 2, &kBar, 11},
  };
  for (const Case& c : cases) {
    HitTestInput in;
    in.window = c.window;
    in.point = c.point;
    in.border = c.border;
    in.resizeEnabled = c.resize;
    in.minimum = c.minimum;
    in.maximum = c.maximum;
    in.devicePixelRatio = c.ratio;
    in.titleBar = c.bar;
    EXPECT_EQ(HitTest(in), c.expected) << c.what;
  }
}

}  // namespace
