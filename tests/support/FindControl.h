// A window's control found as the user's tools find it: by its objectName.
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace testkit {

// The control named name inside window; a missing one stops the run with its name,
// so a renamed control shows up as such rather than as a crash.
template <class T = QObject>
T* named(const QObject* window, const QString& name) {
  T* c = window ? window->findChild<T*>(name) : nullptr;
  if (!c) qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
  return c;
}

}  // namespace testkit
