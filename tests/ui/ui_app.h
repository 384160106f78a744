#pragma once
// The one QApplication of the widget tests, and finding controls the way a
// screen reader does: by accessible name.

#include <QAccessible>
#include <QApplication>
#include <QWidget>

namespace phonix::test {

inline QApplication& App() {
  if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance())) return *running;
  static int argc = 1;
  static char arg0[] = "ui_tests";
  static char* argv[] = {arg0, nullptr};
  // Never destroyed: at exit the test devices of QTest are already gone, and
  // tearing the application down after them crashes.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

inline QString AccessibleName(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(QAccessible::Name) : QString();
}

// The visible child of `parent` of type T whose accessible name is `name`.
template <typename T = QWidget>
T* FindByName(const QWidget* parent, const QString& name) {
  for (T* w : parent->findChildren<T*>())
    if (w->isVisibleTo(parent) && AccessibleName(w) == name) return w;
  return nullptr;
}

}  // namespace phonix::test
