#pragma once
// The environment of a program started by a test in a home of its own: it
// reads and writes neither the user's settings nor the user's files, and it
// runs offscreen.

#include <QProcessEnvironment>
#include <QString>

namespace phonix::test {

inline QProcessEnvironment PrivateHome(const QString& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("HOME", home);
  env.insert("XDG_CONFIG_HOME", home + "/.config");
  return env;
}

}  // namespace phonix::test
