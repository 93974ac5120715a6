/*
 * Gives every date the dd/MM/yyyy form; a store::Date first becomes a QDate through toQDate.
 */
#include "shell/ShortDate.h"

namespace tarvex {

QString shortDateText(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

QString shortDateText(const store::Date& date) { return shortDateText(toQDate(date)); }

QDate toQDate(const store::Date& date) { return QDate(date.year, date.month, date.day); }

}  // namespace tarvex
