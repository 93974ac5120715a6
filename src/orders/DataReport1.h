// The order report: the design of the printed order (page header with logo,
// date, number and customer; one framed block per order line; page N of M),
// and its preview window, from which the user pages, zooms, prints and
// exports a PDF. The window is top-level, so it outlives the order window.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "shell/report/RecordsetRows.h"
#include "shell/report/Report.h"
#include "shell/report/ReportView.h"

class QLabel;
class QPrinter;

namespace tarvex {

// The page-header texts the order window gives the report.
struct OrderReportHeader {
  QString date;         // LabelDate: the order's date as the order window shows it
  QString orderNumber;  // LabelOrder_Num
  QString clientName;   // LabelClientName
  QString address;      // LabelAddress
  QString tel;          // LabelTel
};

// The order report's design, every item as laid out, with no rows yet.
std::unique_ptr<report::Report> makeOrderReport();

// Puts the picture at path into the report's logo area; a missing file or a
// file that is not a picture leaves the area empty.
void setOrderReportLogo(report::Report& r, const QString& path);
// Fills the five page-header items of the order.
void setOrderReportHeader(report::Report& r, const OrderReportHeader& h);

// The name of an order's print job and PDF: "הזמנה 26".
QString orderJobName(const QString& orderNumber);

// Renders the order report of rows (Cuts rows in print order) into a PDF file.
// pages, if given, receives the page count. False when the file cannot be written.
bool renderOrderReportPdf(const QString& pdfPath, std::unique_ptr<report::RowSource> rows,
                          const OrderReportHeader& header, const QString& logoPath = QString(), int* pages = nullptr);
inline bool renderOrderReportPdf(const QString& pdfPath, std::unique_ptr<store::Recordset> rows,
                                 const OrderReportHeader& header, const QString& logoPath = QString(),
                                 int* pages = nullptr) {
  return renderOrderReportPdf(pdfPath, report::recordsetRows(std::move(rows)), header, logoPath, pages);
}

// The preview window of the order report; one instance: tarvex::window<DataReport1>().
class DataReport1 : public QWidget {
  Q_OBJECT
 public:
  explicit DataReport1(QWidget* parent = nullptr);
  ~DataReport1() override;

  // The report's rows: the order's Cuts rows in ascending Num. The report keeps
  // the recordset (and with it its connection) until it is replaced or the window closes.
  void setDataSource(std::unique_ptr<store::Recordset> rows) { setRows(report::recordsetRows(std::move(rows))); }
  // The same with rows that one statement read, which later passes show unchanged.
  void setDataSource(store::Database::Rows rows) { setRows(report::statementRows(std::move(rows))); }
  void setRows(std::unique_ptr<report::RowSource> rows);
  // The logo picture, fitted into its area keeping its proportions; a missing
  // file or a file that is not a picture leaves the area empty.
  void setLogo(const QString& path);
  // Caption of a page-header label: LabelDate, LabelOrder_Num, LabelClientName,
  // LabelAddress, LabelTel. False if the page header has no such item.
  bool setHeaderCaption(const QString& itemName, const QString& text);

  // The design, for callers that reach items by section and name.
  report::Report& report() { return *report_; }

  // Lays the pages out on the default printer's paper and shows the window
  // without waiting, in front.
  void Show();
  // Number of pages of the report as it stands.
  int pageCount();
  // Writes every page into a PDF file, on A4; false when it cannot be written.
  Q_INVOKABLE bool exportPdf(const QString& path);

  // Toolbar commands. Print asks the print dialog, then prints what it says.
  void CmdPrint_Click();
  void CmdExport_Click();

  // The print dialog's two halves. askPrint sets printer to the default
  // printer's paper and the job's name, and offers pages 1 to N, all chosen,
  // N following the printer chosen; false when the user cancels. print sends
  // the pages the dialog chose (all, a range, or those holding what the
  // preview shows) with the report's margins on that paper. It refuses a
  // range beyond the pages on that paper, and says when the print system
  // refuses the job (false) or keeps it in a paused queue.
  bool askPrint(QPrinter& printer);
  bool print(QPrinter& printer);

 private:
  void refresh();
  void updatePageLabel();
  QString jobName() const;  // "הזמנה" and the order number of the page header

  std::unique_ptr<report::Report> report_;
  report::ReportView* preview_ = nullptr;
  QLabel* pageLabel_ = nullptr;
};

}  // namespace tarvex
