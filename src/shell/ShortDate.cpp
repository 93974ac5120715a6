#include "shell/ShortDate.h"

#include <QLocale>

namespace tarvex {

QString shortDateText(const QDate& date) {
  const QLocale locale = QLocale::system();
  if (locale.language() == QLocale::C) return date.toString(QStringLiteral("dd/MM/yyyy"));
  return locale.toString(date, QLocale::ShortFormat);
}

}  // namespace tarvex
