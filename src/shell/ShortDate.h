// The system's short date form, as the order window, the status bar and the
// report show dates.
#pragma once

#include <QDate>
#include <QString>

namespace tarvex {

// The system locale's short date; the bare C locale's "13 Dec 2026" is no
// workshop's form, so there it is dd/MM/yyyy.
QString shortDateText(const QDate& date);

}  // namespace tarvex
