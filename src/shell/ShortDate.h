// The program's short date form, as every window and the report show dates,
// and today's date by the program's clock in Qt's terms.
#pragma once

#include <QDate>
#include <QString>

#include "store/Value.h"

namespace tarvex {

// dd/MM/yyyy ("13/12/2026"), Hebrew (Israel)'s short date on the workshops'
// desktops, whatever the locale: Linux's he_IL would give "13.12.2026".
QString shortDateText(const QDate& date);
QString shortDateText(const store::Date& date);

QDate toQDate(const store::Date& date);

}  // namespace tarvex
