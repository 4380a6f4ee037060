// Looks a form's widget up by its object name; a missing one fails the test
// with the name, and the caller gets nullptr.
#pragma once
#include <gtest/gtest.h>

#include <QObject>

namespace testgui {

template <typename T>
T* NamedChild(const QObject* parent, const char* name) {
  T* w = parent->findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

}  // namespace testgui
