#include "shell/PrintSystem.h"

#include <cups/cups.h>

#include <QPrinter>
#include <QPrinterInfo>
#include <vector>

namespace tarvex {

namespace {

// Printing to a queue of the print system, not to a file.
bool toQueue(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty() &&
         !printer.printerName().isEmpty();
}

// "name/instance" names an instance of the queue name.
QByteArray queueName(const QPrinter& printer) { return printer.printerName().section(u'/', 0, 0).toUtf8(); }

// The print system's own words tell of the printer or the job: not of a
// connection lost or of the protocol, which say nothing to the user.
bool ownWordsTell(ipp_status_t status) {
  if (status >= IPP_STATUS_ERROR_BAD_REQUEST && status < IPP_STATUS_ERROR_INTERNAL) return true;
  return status > IPP_STATUS_ERROR_INTERNAL && status < IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED &&
         status != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE && status != IPP_STATUS_ERROR_VERSION_NOT_SUPPORTED;
}

// The print system's last answer on this thread, in Hebrew with its own words after.
// The print system's own words inside the Hebrew sentence, before its full
// stop: on a line of their own they would read as a left-to-right paragraph.
QString withOwnWords(QString sentence, const QString& own) {
  if (own.isEmpty()) return sentence;
  const bool stop = sentence.endsWith(QLatin1Char('.'));
  if (stop) sentence.chop(1);
  return sentence + QStringLiteral(" (") + own + QLatin1Char(')') + (stop ? QStringLiteral(".") : QString());
}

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
  const QString own = ownWordsTell(status) ? QString::fromUtf8(cupsLastErrorString()).trimmed() : QString();
  return withOwnWords(why, own);
}

// The queue's attributes named in wanted, or null when the print system does not answer.
ipp_t* queueAttributes(const QPrinter& printer, const std::vector<const char*>& wanted) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                   queueName(printer).constData());
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(wanted.size()), nullptr,
                wanted.data());
  return cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
}

// The words the queue's administrator gave to its state (cupsreject -r, cupsdisable -r).
QString stateMessage(ipp_t* attributes) {
  ipp_attribute_t* message = ippFindAttribute(attributes, "printer-state-message", IPP_TAG_TEXT);
  const char* text = message ? ippGetString(message, 0, nullptr) : nullptr;
  return text ? QString::fromUtf8(text).trimmed() : QString();
}

}  // namespace

void useDefaultPaper(QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::NativeFormat) return;
  const QPrinterInfo info = QPrinterInfo::printerInfo(printer.printerName());
  if (!info.isNull() && info.defaultPageSize().isValid()) printer.setPageSize(info.defaultPageSize());
}

QPageLayout defaultPaperOf(const QString& printerName) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
  if (info.isNull()) return {};
  QPrinter printer(info, QPrinter::HighResolution);
  useDefaultPaper(printer);
  return printer.pageLayout();
}

QPageLayout defaultPrinterPaper() {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  return info.isNull() ? QPageLayout() : defaultPaperOf(info.printerName());
}

QString printRefusal(const QPrinter& printer) {
  if (!toQueue(printer)) return {};
  ipp_t* response = queueAttributes(printer, {"printer-is-accepting-jobs", "printer-state-message"});
  QString refusal = lastAnswer();
  if (refusal.isEmpty() && !response) refusal = QStringLiteral("שירות ההדפסה אינו זמין.");
  if (refusal.isEmpty()) {
    ipp_attribute_t* accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    if (accepting && !ippGetBoolean(accepting, 0)) {
      refusal = withOwnWords(QStringLiteral("המדפסת אינה מקבלת עבודות הדפסה כעת."), stateMessage(response));
    }
  }
  ippDelete(response);
  return refusal;
}

std::optional<QString> queuePaused(const QPrinter& printer) {
  if (!toQueue(printer)) return std::nullopt;
  ipp_t* response = queueAttributes(printer, {"printer-state", "printer-state-message"});
  std::optional<QString> paused;
  ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
  if (state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED) paused = stateMessage(response);
  ippDelete(response);
  return paused;
}

QString sentJobRefusal(const QPrinter& printer) { return toQueue(printer) ? lastAnswer() : QString(); }

}  // namespace tarvex
