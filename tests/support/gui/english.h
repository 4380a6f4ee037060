// The English translation installed for as long as the object lives. The
// windows translate their texts once, when they are built, so a test
// builds the window inside the object's scope.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "app/startup.h"

namespace testgui {

class English final {
 public:
  English() {
    InitLumoraResources();
    EXPECT_TRUE(translator_.load(":/qt/etc/en_us.qm"));
    QCoreApplication::installTranslator(&translator_);
  }
  ~English() { QCoreApplication::removeTranslator(&translator_); }
  English(const English&) = delete;
  English& operator=(const English&) = delete;

 private:
  QTranslator translator_;
};

}  // namespace testgui
