// The print system as the windows need it: the paper loaded in a printer, a
// job's name, and whether a job reached the printer's queue, in the user's
// words. Printing itself goes through QPrinter; on Linux its queues are CUPS's.
#pragma once

#include <QPageLayout>
#include <QString>
#include <optional>

class QPrinter;

namespace tarvex {

// Sets printer to the paper its queue uses by default, rather than Qt's A4.
void useDefaultPaper(QPrinter& printer);

// A printer's paper as its queue loads it by default, with the printer's
// unprintable edge as minimum margins; an invalid layout when there is no such printer.
QPageLayout defaultPaperOf(const QString& printerName);
// The same for the default printer.
QPageLayout defaultPrinterPaper();

// A job for printer is about to be painted: why its queue will not take it
// (Hebrew, the print system's own words after), or empty when it will or when
// printer is a file. Call it before QPainter::begin, so sentJobRefusal reads
// this job's answer.
QString printRefusal(const QPrinter& printer);

// After QPainter::end on printer: why the print system refused the job just
// sent, or empty when it took it (or printer is a file).
QString sentJobRefusal(const QPrinter& printer);

// After a job went to printer's queue: whether that queue is stopped, so the
// job waits in it; then the words its administrator gave (cupsdisable -r),
// maybe none. Nothing for a queue that prints, or a file.
std::optional<QString> queuePaused(const QPrinter& printer);

}  // namespace tarvex
