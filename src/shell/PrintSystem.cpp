#include "shell/PrintSystem.h"

#include <cups/cups.h>

#include <QPrinter>
#include <QPrinterInfo>

namespace tarvex {

namespace {

// Printing to a queue of the print system, not to a file.
bool toQueue(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty() &&
         !printer.printerName().isEmpty();
}

// "name/instance" names an instance of the queue name.
QByteArray queueName(const QPrinter& printer) { return printer.printerName().section(u'/', 0, 0).toUtf8(); }

// The print system's last answer on this thread, in Hebrew with its own words after.
QString lastAnswer() {
  const ipp_status_t status = cupsLastError();
  if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) return {};
  QString why;
  switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: why = QStringLiteral("המדפסת אינה מקבלת עבודות הדפסה כעת."); break;
    case IPP_STATUS_ERROR_NOT_FOUND: why = QStringLiteral("המדפסת אינה מוכרת לשירות ההדפסה."); break;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_INTERNAL: why = QStringLiteral("שירות ההדפסה אינו זמין."); break;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED: why = QStringLiteral("אין הרשאה להדפיס במדפסת זו."); break;
    default: why = QStringLiteral("שירות ההדפסה דחה את העבודה."); break;
  }
  const QString own = QString::fromUtf8(cupsLastErrorString()).trimmed();
  return own.isEmpty() ? why : why + QStringLiteral("\n(") + own + QLatin1Char(')');
}

}  // namespace

void useDefaultPaper(QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::NativeFormat) return;
  const QPrinterInfo info = QPrinterInfo::printerInfo(printer.printerName());
  if (!info.isNull() && info.defaultPageSize().isValid()) printer.setPageSize(info.defaultPageSize());
}

QString printRefusal(const QPrinter& printer) {
  if (!toQueue(printer)) return {};
  // The queue's own state, with the words its administrator gave (cupsreject -r).
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                   queueName(printer).constData());
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char* const wanted[] = {"printer-is-accepting-jobs", "printer-state-message"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  QString refusal = lastAnswer();
  if (refusal.isEmpty() && !response) refusal = QStringLiteral("שירות ההדפסה אינו זמין.");
  if (refusal.isEmpty()) {
    ipp_attribute_t* accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    if (accepting && !ippGetBoolean(accepting, 0)) {
      refusal = QStringLiteral("המדפסת אינה מקבלת עבודות הדפסה כעת.");
      ipp_attribute_t* message = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT);
      const char* text = message ? ippGetString(message, 0, nullptr) : nullptr;
      if (text && *text) refusal += QStringLiteral("\n(") + QString::fromUtf8(text) + QLatin1Char(')');
    }
  }
  ippDelete(response);
  return refusal;
}

QString sentJobRefusal(const QPrinter& printer) { return toQueue(printer) ? lastAnswer() : QString(); }

}  // namespace tarvex
