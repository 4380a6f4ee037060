// Switches the process to a German locale, where printf and QLocale write
// a decimal comma, so a test shows that event texts never pick it up.
#pragma once
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

inline void UseDecimalCommaLocale() {
  ::setenv("LOCPATH", LUMORA_TEST_LOCPATH, 1);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 2.5);
  ASSERT_EQ(std::string(text), "2,5");
}
