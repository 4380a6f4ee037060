// What the calibration page tests read of the page-based dialog's pushes:
// (widget key, value) in push order, every push checked to go to the given
// page (the main page unless said); reading clears them, so a test sees
// what one step mirrored.
#pragma once
#include <gtest/gtest.h>

#include <QVariant>
#include <string>
#include <utility>
#include <vector>

#include "ui/pages/main_dialog.h"

using Mirrors = std::vector<std::pair<std::string, QVariant>>;

inline Mirrors Mirrored(const char* page = "main.page") {
  Mirrors out;
  for (const auto& p : MainDialog::instance()->pushesForTests()) {
    EXPECT_EQ(p.page, page) << p.key;
    out.emplace_back(p.key, p.value);
  }
  MainDialog::instance()->clearPushesForTests();
  return out;
}
