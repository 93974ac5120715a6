// The order report: rendered to PDF and read back, and its preview window.
#include <QAction>
#include <QDate>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWheelEvent>
#include <QtTest>

#include "orders/DataReport1.h"
#include "shell/Windows.h"
#include "store/Access.h"
#include "store/TestDb.h"
#include "support/OrderRows.h"
#include "support/PdfText.h"
#include "support/PinnedClock.h"
#include "support/Rounding.h"

using namespace tarvex;
using namespace tarvex::testing;
using report::Band;

namespace {

const OrderReportHeader kHeader{QStringLiteral("05/03/2024"), QStringLiteral("7"), QStringLiteral("ישראל ישראלי"),
                                QStringLiteral("רחוב הרצל נתניה"), QStringLiteral("09-8765432")};

// Where an item of the design prints, in PDF points: a page-header or footer
// item, or a detail item of the slot-th block on its page.
class Geometry {
 public:
  Geometry() : design_(makeOrderReport()) {
    const QPageLayout page = design_->pageLayout();
    margins_ = page.margins(QPageLayout::Point);
    const double printable = page.paintRect(QPageLayout::Point).height() * 20;
    header_ = design_->section(Band::PageHeader).height;
    detail_ = design_->section(Band::Detail).height;
    footerTop_ = int(printable) - design_->section(Band::PageFooter).height;
    perPage_ = (footerTop_ - header_) / detail_;
  }
  int perPage() const { return perPage_; }
  QRectF header(const QString& item) const { return frame(item, 0); }
  QRectF footer(const QString& item) const { return frame(item, footerTop_); }
  QRectF detail(const QString& item, int slot) const { return frame(item, header_ + slot * detail_); }
  // The block of line i (from 1): its page and slot.
  int pageOf(int line) const { return (line - 1) / perPage_ + 1; }
  int slotOf(int line) const { return (line - 1) % perPage_; }

 private:
  QRectF frame(const QString& name, int sectionTop) const {
    const report::Item* it = design_->item(name);
    Q_ASSERT(it);
    return QRectF(margins_.left() + it->left / 20.0, margins_.top() + (sectionTop + it->top) / 20.0, it->width / 20.0,
                  std::max(it->height, 240) / 20.0);
  }
  std::unique_ptr<report::Report> design_;
  QMarginsF margins_;
  int header_ = 0, detail_ = 0, footerTop_ = 0, perPage_ = 1;
};

// A solid 4:1 picture, saved as JPEG.
QString makeLogo(const QString& dir) {
  QImage logo(1200, 300, QImage::Format_RGB32);
  logo.fill(QColor(20, 40, 120));
  const QString path = dir + QStringLiteral("/Logo.jpg");
  logo.save(path, "JPG");
  return path;
}

std::unique_ptr<report::RowSource> rowsOf(std::vector<QVariantList> rows) {
  return std::make_unique<report::TableRows>(cutsColumns(), std::move(rows));
}

void setColumn(QVariantList& row, const char* column, const QVariant& v) { row[cutsColumns().indexOf(column)] = v; }

}  // namespace

class TestOrderReport : public QObject {
  Q_OBJECT
  testkit::PinnedClock clock_;
  QTemporaryDir dir_;
  Geometry geo_;

  QString path(const char* name) { return dir_.filePath(QString::fromLatin1(name)); }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  // Twelve lines: three pages, each with the order's header and "page N of M";
  // item numbers 1..12 in their boxes, in order.
  void headerItemNumbersAndPages() {
    int pages = 0;
    const QString pdf = path("order12.pdf");
    QVERIFY(renderOrderReportPdf(pdf, sampleRows(12), kHeader, QString(), &pages));
    QCOMPARE(pages, 3);
    const auto words = pdfWords(pdf);
    const QStringList texts = pdfPages(pdf);
    QCOMPARE(texts.size(), 3);
    for (int page = 1; page <= 3; ++page) {
      QCOMPARE(textIn(words, page, geo_.header("LabelOrder_Num")), kHeader.orderNumber);
      QCOMPARE(textIn(words, page, geo_.header("LabelDate")), kHeader.date);
      QCOMPARE(textIn(words, page, geo_.header("LabelTel")), kHeader.tel);
      QCOMPARE(textIn(words, page, geo_.header("LabelClientName"), true), squeeze(kHeader.clientName));
      QCOMPARE(textIn(words, page, geo_.header("LabelAddress"), true), squeeze(kHeader.address));
      const QString text = squeeze(texts[page - 1]);
      // The footer's colons touch the page numbers, which pdftotext then reads as one word.
      for (const char* caption : {"תאריך הזמנה", "מס' הזמנה:", "עבור לקוח :", "כתובת :", "טלפון :", "דף מספר", "מתוך"})
        QVERIFY2(text.contains(squeeze(QString::fromUtf8(caption))), caption);
      QCOMPARE(textIn(words, page, geo_.footer("Label3")), QString::number(page));
      QCOMPARE(textIn(words, page, geo_.footer("Label36")), QStringLiteral("3"));
    }
    for (int line = 1; line <= 12; ++line)
      QCOMPARE(textIn(words, geo_.pageOf(line), geo_.detail("Text24", geo_.slotOf(line))), QString::number(line));
  }

  // The parts table lists frame, sash, screen, glass from the top; its columns
  // are width, height, count from the right.
  void partsTableRowsAndColumns() {
    QVariantList row = cutsRow(1, LineKind::Plain, 100, 200);
    const struct {
      const char *w, *h, *count;
      double width, height;
      int n;
    } parts[] = {{"Mashkof_W", "Mashkof_H", "Mahkof_Count", 11.11, 55.5, 1},
                 {"Kanaf_W", "Kanaf_H", "Kanaf_Count", 22.22, 66.5, 2},
                 {"Glass_W", "Glass_H", "Glass_Count", 44.44, 88.5, 4},
                 {"Reshet_W", "Reshet_H", "Reshet_Count", 33.33, 77.5, 3}};
    for (const auto& p : parts) {
      setColumn(row, p.w, p.width);
      setColumn(row, p.h, p.height);
      setColumn(row, p.count, p.n);
    }
    const QString pdf = path("parts.pdf");
    QVERIFY(renderOrderReportPdf(pdf, rowsOf({row}), kHeader));
    const auto words = pdfWords(pdf);
    // Each column read from the top, frame to glass.
    const struct {
      const char* top;  // the column's item in the frame row
      QStringList expected;
    } columns[] = {{"Text4", {"11.11", "22.22", "33.33", "44.44"}},
                   {"Text5", {"55.5", "66.5", "77.5", "88.5"}},
                   {"Text6", {"1", "2", "3", "4"}}};
    for (const auto& c : columns) {
      QRectF column = geo_.detail(c.top, 0);
      column.setBottom(geo_.detail("Line1", 0).top());
      std::vector<PdfWord> in;
      for (const auto& w : words)
        if (column.contains(w.box.center())) in.push_back(w);
      std::sort(in.begin(), in.end(), [](const PdfWord& a, const PdfWord& b) { return a.box.top() < b.box.top(); });
      QStringList got;
      for (const auto& w : in) got << w.text;
      QCOMPARE(got, c.expected);
    }
  }

  // Sizes wider than their fields print as their values: rounded at the last
  // printed digit, never short of their hundredths.
  void widePartSizesKeepTheirValues() {
    QVariantList row = cutsRow(1, LineKind::Plain, 1236.75, 1236.75);
    const struct {
      const char *column, *item;
      double value;
    } sizes[] = {{"Mashkof_H", "Text5", 1236.75},
                 {"Kanaf_W", "Text9", 45.8 / 3},
                 {"Kanaf_H", "Text10", 43.25 / 3},
                 {"Glass_W", "Text14", -1234.5678}};
    for (const auto& size : sizes) setColumn(row, size.column, size.value);
    const QString pdf = path("wide.pdf");
    QVERIFY(renderOrderReportPdf(pdf, rowsOf({row}), kHeader));
    const auto words = pdfWords(pdf);
    for (const auto& size : sizes) {
      const QString value = report::generalText(size.value);
      const QString printed = textIn(words, 1, geo_.detail(size.item, 0));
      QVERIFY2(isRoundingOf(printed, value), qPrintable(printed + QStringLiteral(" for ") + value));
    }
    QCOMPARE(textIn(words, 1, geo_.detail("Width1", 0)), QStringLiteral("1236.75"));
  }

  // A plain line: "אור" and zeros; a monoblock its box and U values; numbers in general form.
  void fieldsOfPlainAndMonoblockLines() {
    QVariantList plain = cutsRow(1, LineKind::Plain, 100.0 / 3, 120.0);
    setColumn(plain, "Order_Date", QDate(2024, 3, 5));
    QVariantList mono = cutsRow(2, LineKind::Monoblock, 37.5, 150);
    const QString pdf = path("fields.pdf");
    QVERIFY(renderOrderReportPdf(pdf, rowsOf({plain, mono}), kHeader));
    const auto words = pdfWords(pdf);
    auto at = [&](const char* item, int slot) { return textIn(words, 1, geo_.detail(item, slot)); };

    QCOMPARE(textIn(words, 1, geo_.detail("Text2", 0), true), QStringLiteral("אור"));
    QVERIFY(isRoundingOf(at("Width1", 0), QStringLiteral("33.3333333333333")));
    QCOMPARE(at("Height1", 0), QStringLiteral("120"));
    QCOMPARE(at("Text3", 0), QStringLiteral("05/03/2024"));
    for (const char* zero :
         {"Width2", "Height2", "Text31", "Text32", "Text25", "Text26", "Text27", "Text28", "Text29", "Text30"})
      QVERIFY2(at(zero, 0) == QLatin1String("0"), zero);

    QCOMPARE(textIn(words, 1, geo_.detail("Text2", 1), true), squeeze(QStringLiteral("מונובלוק חשמלי")));
    QCOMPARE(at("Width1", 1), QStringLiteral("37.5"));
    QCOMPARE(at("Text25", 1), QStringLiteral("6.5"));   // U thickness
    QCOMPARE(at("Text31", 1), QStringLiteral("39.5"));  // box width
  }

  // The logo fills its area in proportion on every page; a missing file or a
  // file that is no picture leaves the area empty.
  void logo_data() {
    // clang-format off
    QTest::addColumn<QString>("logo");
    QTest::addColumn<bool>("printed");
    const QString notPicture = dir_.filePath(QStringLiteral("NotAPicture.jpg"));
    QFile f(notPicture);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("this is not a JPEG file");
    f.close();
    QTest::newRow("picture") << makeLogo(dir_.path()) << true;
    QTest::newRow("missing") << dir_.filePath(QStringLiteral("nothing/Logo.jpg")) << false;
    QTest::newRow("not a picture") << notPicture << false;
    // clang-format on
  }
  void logo() {
    QFETCH(QString, logo);
    QFETCH(bool, printed);
    const QString pdf = path("logo.pdf");
    int pages = 0;
    QVERIFY(renderOrderReportPdf(pdf, sampleRows(6), kHeader, logo, &pages));
    QCOMPARE(pages, 2);
    constexpr int dpi = 50;
    const QRectF area = geo_.header("ImageCompanyLogo");
    const QRect areaPx((area.topLeft() * dpi / 72).toPoint(), (area.bottomRight() * dpi / 72).toPoint());
    for (int page = 1; page <= pages; ++page) {
      const QImage image = pdfPageImage(pdf, page, dpi);
      QVERIFY(!image.isNull());
      const QRect ink = inkBox(image, areaPx.adjusted(1, 1, -1, -1));
      if (!printed) {
        QVERIFY(ink.isEmpty());
        continue;
      }
      QCOMPARE(ink.height(), areaPx.height() - 2);  // as high as the area allows
      QVERIFY(std::abs(double(ink.width()) / ink.height() - 4.0) < 0.15);
      QVERIFY(std::abs(ink.center().x() - areaPx.center().x()) <= 2);
    }
  }

  // Rows from the database through the report's own read-only connection:
  // the order's lines only, in the order of the query, Null printed as nothing.
  void rowsFromTheDatabase() {
    tarvex::test::TestDb db;
    db.exec(
        "INSERT INTO Cuts (Num, Name, MyWidth, MYHeight, Kind, MyWidth_2, Order_Num, Order_Date) VALUES"
        " (5, NULL, 37.5, 120, 'אור', 0, 7, '2024-03-05'),"
        " (2, 'קליל 7000', 33.333333333333336, 150.25, 'אור', 0, 7, '2024-03-04'),"
        " (1, 'אחר', 999, 999, 'אור', 0, 8, '2024-03-04');");
    std::shared_ptr<store::Database> cn;
    OpenReportConnection(cn, db.path());
    DataReport1 w;
    w.setDataSource(cn->openDynaset("SELECT * FROM Cuts WHERE ORDER_NUM = 7 ORDER BY NUM ASC"));
    cn.reset();  // the report keeps its rows' connection
    QCOMPARE(w.pageCount(), 1);
    const QString pdf = path("database.pdf");
    QVERIFY(w.exportPdf(pdf));
    const auto words = pdfWords(pdf);
    auto at = [&](const char* item, int slot) { return textIn(words, 1, geo_.detail(item, slot)); };
    QCOMPARE(at("Text24", 0), QStringLiteral("2"));
    QCOMPARE(at("Text24", 1), QStringLiteral("5"));
    QVERIFY(isRoundingOf(at("Width1", 0), QStringLiteral("33.3333333333333")));
    QCOMPARE(at("Height1", 0), QStringLiteral("150.25"));
    QCOMPARE(at("Width1", 1), QStringLiteral("37.5"));
    QCOMPARE(at("Height1", 1), QStringLiteral("120"));
    QCOMPARE(at("Width2", 1), QStringLiteral("0"));
    QCOMPARE(at("Text3", 1), QStringLiteral("05/03/2024"));
    QCOMPARE(textIn(words, 1, geo_.detail("Text1", 0), true), squeeze(QStringLiteral("קליל 7000")));
    QCOMPARE(textIn(words, 1, geo_.detail("Text1", 1), true), QString());  // Null name
    QCOMPARE(at("Text4", 1), QString());                                   // Null size
    QCOMPARE(at("Text24", 2), QString());                                  // no third block
    for (const auto& word : words) QVERIFY(word.text != QLatin1String("999"));
  }

  // Print offers the print dialog; cancelled, nothing happens. A printer gets every page.
  // Export writes the file the user picks.
  void printing() {
    DataReport1 w;
    w.setRows(sampleRows(9));
    w.Show();
    bool sawDialog = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      sawDialog = dialog != nullptr;
      if (dialog) dialog->reject();
    });
    w.findChild<QAction*>(QStringLiteral("CmdPrint"))->trigger();
    QVERIFY(sawDialog);

    // Export asks where to write the PDF.
    const QString exported = path("exported.pdf");
    QTimer::singleShot(0, [&] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        dialog->selectFile(exported);
        QMetaObject::invokeMethod(dialog, "accept");
      }
    });
    w.findChild<QAction*>(QStringLiteral("CmdExport"))->trigger();
    QCOMPARE(pdfPages(exported).size(), 3);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = path("printer.pdf");
    printer.setOutputFileName(pdf);
    printer.setPageLayout(w.report().pageLayout());
    QVERIFY(w.report().render(printer, true));
    const auto words = pdfWords(pdf);
    for (int page = 1; page <= 3; ++page) QCOMPARE(textIn(words, page, geo_.footer("Label3")), QString::number(page));
  }

  void exportToUnwritablePathFails() {
    QVERIFY(!renderOrderReportPdf(path("no/such/folder/x.pdf"), sampleRows(1), kHeader));
  }

  // "הגדל" keeps the page's right side, where a right-to-left reader starts,
  // in sight; a zoom by Ctrl and the wheel keeps the point under the mouse.
  void zoomKeepsTheReadingStart() {
    DataReport1* w = window<DataReport1>();
    w->setRows(sampleRows(9));
    w->Show();
    w->resize(1000, 700);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto* preview = w->findChild<report::ReportView*>();
    auto* bar = w->findChild<QToolBar*>(QStringLiteral("Toolbar"));
    auto* zoomIn = w->findChild<QAction*>(QStringLiteral("CmdZoomIn"));
    QVERIFY(preview && bar && zoomIn);
    QWidget* button = bar->widgetForAction(zoomIn);
    QWidget* view = preview->viewport();
    QVERIFY(button && button->isVisible());
    for (int click = 1; click <= 3; ++click) {
      QTest::mouseClick(button, Qt::LeftButton);
      const QRectF page = preview->pageRect(1);
      QVERIFY2(page.width() > view->width(), "zoomed wider than the view");
      QVERIFY2(
          page.right() <= view->width() && page.right() > view->width() * 0.9,
          qPrintable(QStringLiteral("page %1..%2, view %3").arg(page.left()).arg(page.right()).arg(view->width())));
      QVERIFY(page.top() >= 0 && page.top() < view->height() / 4);  // its top still in sight
    }

    // The page point under the mouse, as a share of the page, before and after.
    const QPointF mouse(view->width() / 3.0, view->height() / 2.0);
    int under = 0;
    for (int p = 1; p <= preview->pageCount() && !under; ++p)
      if (preview->pageRect(p).contains(mouse)) under = p;
    QVERIFY(under > 0);
    const QRectF before = preview->pageRect(under);
    const QPointF share((mouse.x() - before.left()) / before.width(), (mouse.y() - before.top()) / before.height());
    const double zoom = preview->zoomFactor();
    QWheelEvent wheel(mouse, view->mapToGlobal(mouse), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    QVERIFY(preview->zoomFactor() > zoom);
    const QRectF after = preview->pageRect(under);
    const QPointF still(after.left() + share.x() * after.width(), after.top() + share.y() * after.height());
    QVERIFY2(
        (still - mouse).manhattanLength() <= 3,
        qPrintable(QStringLiteral("%1,%2 moved to %3,%4").arg(mouse.x()).arg(mouse.y()).arg(still.x()).arg(still.y())));
    QPointer<DataReport1> closed = w;
    w->close();
    QTRY_VERIFY(closed.isNull());
  }

  // One modeless top-level preview window; header captions set by name; exportPdf reachable by name.
  void previewWindow() {
    DataReport1* w = window<DataReport1>();
    QCOMPARE(w->objectName(), QStringLiteral("DataReport1"));
    QCOMPARE(w->windowTitle(), QStringLiteral(" דו\"ח הזמנות"));
    QCOMPARE(w->windowTitle().size(), 12);
    QVERIFY(w->isWindow());
    QVERIFY(!w->parent());
    QCOMPARE(w->report().item("LabelDate")->caption, QStringLiteral("07/03/2031"));

    w->setRows(sampleRows(9));
    QVERIFY(w->setHeaderCaption("LabelDate", kHeader.date));
    QVERIFY(w->setHeaderCaption("LabelOrder_Num", kHeader.orderNumber));
    QVERIFY(w->setHeaderCaption("LabelClientName", kHeader.clientName));
    QVERIFY(w->setHeaderCaption("LabelAddress", kHeader.address));
    QVERIFY(w->setHeaderCaption("LabelTel", kHeader.tel));
    QVERIFY(!w->setHeaderCaption("Text24", "x"));
    w->Show();
    QVERIFY(w->isVisible());
    QVERIFY(!w->isModal());
    QCOMPARE(w->pageCount(), 3);
    auto* preview = w->findChild<report::ReportView*>();
    QVERIFY(preview);
    QCOMPARE(preview->pageCount(), 3);
    QCOMPARE(preview->currentPage(), 1);

    // Paging and zoom from the toolbar.
    auto press = [w](const char* name) {
      auto* a = w->findChild<QAction*>(QString::fromLatin1(name));
      QVERIFY2(a, name);
      a->trigger();
    };
    auto* pageLabel = w->findChild<QLabel*>(QStringLiteral("LabelPage"));
    QVERIFY(pageLabel);
    QCOMPARE(pageLabel->text(), QStringLiteral("דף 1 מתוך 3"));
    press("CmdFitPage");
    press("CmdNextPage");
    QCOMPARE(preview->currentPage(), 2);
    press("CmdLastPage");
    QCOMPARE(preview->currentPage(), 3);
    QCOMPARE(pageLabel->text(), QStringLiteral("דף 3 מתוך 3"));
    press("CmdFirstPage");
    QCOMPARE(preview->currentPage(), 1);
    const double zoom = preview->zoomFactor();
    press("CmdZoomIn");
    QVERIFY(preview->zoomFactor() > zoom);
    press("CmdZoomOut");
    press("CmdZoomOut");
    QVERIFY(preview->zoomFactor() < zoom);

    const QString pdf = path("window.pdf");
    bool ok = false;
    QVERIFY(QMetaObject::invokeMethod(w, "exportPdf", Q_RETURN_ARG(bool, ok), Q_ARG(QString, pdf)));
    QVERIFY(ok);
    const auto words = pdfWords(pdf);
    QCOMPARE(textIn(words, 3, geo_.header("LabelOrder_Num")), kHeader.orderNumber);
    QCOMPARE(textIn(words, 3, geo_.detail("Text24", 0)), QStringLiteral("9"));

    // A second print fills the same window again.
    QCOMPARE(window<DataReport1>(), w);
    w->setRows(sampleRows(2));
    w->Show();
    QCOMPARE(w->pageCount(), 1);
    QCOMPARE(preview->pageCount(), 1);

    // Closed, it is forgotten; the next one starts from the design.
    QPointer<DataReport1> old = w;
    w->close();
    QTRY_VERIFY(old.isNull());
    QVERIFY(!loadedWindow<DataReport1>());
    QVERIFY(window<DataReport1>()->report().item("LabelOrder_Num")->caption.isEmpty());
    unloadWindow(loadedWindow<DataReport1>());
  }
};

QTEST_MAIN(TestOrderReport)
#include "test_order_report.moc"
