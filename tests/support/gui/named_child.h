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

// The same, skipping everything inside a widget of class Skip: a window
// whose page is a dialog with widgets of the same names finds its own.
template <typename T, typename Skip>
T* NamedChildOutside(const QObject* parent, const char* name) {
  for (T* w : parent->findChildren<T*>(name)) {
    const QObject* up = w->parent();
    while (up && up != parent && !qobject_cast<const Skip*>(up)) up = up->parent();
    if (!up || up == parent) return w;
  }
  ADD_FAILURE() << name;
  return nullptr;
}

}  // namespace testgui
