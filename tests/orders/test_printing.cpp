// Printing through a real print system: a CUPS scheduler of the test's own
// with PDF queues (A4, Letter and Legal papers, unprintable edges of 0, 12 and
// 54 points). The preview's print button is clicked and its print dialog
// answered as a user does; what reached the queue is read back: pages, paper,
// job name, and a refused job. Last, the print system is stopped.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QtTest>
#include <functional>

#include "PreviewFixture.h"
#include "orders/DataReport1.h"
#include "orders/FormView.h"
#include "support/CupsScheduler.h"
#include "support/FindControl.h"
#include "support/OrderRows.h"
#include "support/PdfText.h"

using namespace tarvex;
using namespace tarvex::testing;

namespace {

struct PdfInfo {
  int pages = 0;
  QSizeF size;  // points
  QString title;
};

PdfInfo pdfInfo(const QString& pdf) {
  PdfInfo info;
  const QString text = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {pdf}));
  static const QRegularExpression size(QStringLiteral("^Page size:[ \\t]+([\\d.]+) x ([\\d.]+) pts"),
                                       QRegularExpression::MultilineOption);
  static const QRegularExpression pages(QStringLiteral("^Pages:[ \\t]+(\\d+)"), QRegularExpression::MultilineOption);
  static const QRegularExpression title(QStringLiteral("^Title:[ \\t]*(.*)$"), QRegularExpression::MultilineOption);
  if (auto m = size.match(text); m.hasMatch()) info.size = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
  if (auto m = pages.match(text); m.hasMatch()) info.pages = m.captured(1).toInt();
  if (auto m = title.match(text); m.hasMatch()) info.title = m.captured(1).trimmed();
  return info;
}

// Answers the next modal window of type T (and of class className, if given) with answer, once it shows.
template <class T>
void answer(QObject* context, std::function<void(T*)> answer, bool* seen, const char* className = nullptr) {
  auto* timer = new QTimer(context);
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, context, [timer, answer, seen, className] {
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!w || (className && qstrcmp(w->metaObject()->className(), className) != 0)) return;
    timer->stop();
    timer->deleteLater();
    *seen = true;
    answer(w);
  });
  timer->start();
}

void clickToolButton(QWidget* window, const char* action) {
  auto* bar = testkit::named<QToolBar>(window, QStringLiteral("Toolbar"));
  QWidget* button = bar->widgetForAction(testkit::named<QAction>(window, QString::fromLatin1(action)));
  QVERIFY(button);
  QTest::mouseClick(button, Qt::LeftButton);
}

// The print dialog's print button, and its options pane shown (as "Options >>" does).
QPushButton* printButton(QPrintDialog* d) {
  auto* box = d->findChild<QDialogButtonBox*>();
  for (QAbstractButton* b : box->buttons())
    if (box->buttonRole(b) == QDialogButtonBox::ResetRole && !testkit::named<QRadioButton>(d, "printAll")->isVisible())
      QTest::mouseClick(b, Qt::LeftButton);
  return box->button(QDialogButtonBox::Ok);
}

void typeInto(QSpinBox* box, int value) {
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(box, QString::number(value));
}

// Clicks a radio button on its round mark, which a wide button does not have in its middle.
void clickRadio(QRadioButton* radio) {
  QStyleOptionButton option;
  option.initFrom(radio);
  const QRect mark = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
  QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, mark.center());
  QVERIFY(radio->isChecked());
}

// Moves a combo box to the item whose text contains text, by the arrow keys.
void pickByKeys(QComboBox* combo, const QString& text) {
  const int wanted = combo->findText(text, Qt::MatchContains);
  QVERIFY2(wanted >= 0, qPrintable(text));
  combo->setFocus();
  for (int i = 0; i < combo->count() && combo->currentIndex() != wanted; ++i)
    QTest::keyClick(combo, combo->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
  QCOMPARE(combo->currentIndex(), wanted);
}

// In the print dialog: the printer chosen from its list, by the keyboard.
void choosePrinter(QPrintDialog* d, const QString& queue) {
  pickByKeys(testkit::named<QComboBox>(d, "printers"), queue);
}

// In the print dialog: "Properties", paper chosen there, OK.
void choosePaper(QObject* context, QPrintDialog* d, const QString& paper) {
  bool seen = false;
  answer<QDialog>(
      context,
      [paper](QDialog* properties) {
        pickByKeys(testkit::named<QComboBox>(properties, "pageSizeCombo"), paper);
        auto* box = properties->findChild<QDialogButtonBox*>();
        QVERIFY(box);
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
      },
      &seen, "QPrintPropertiesDialog");
  QTest::mouseClick(testkit::named<QPushButton>(d, "properties"), Qt::LeftButton);
  QVERIFY(seen);
}

// The preview's page label, "דף N מתוך M".
QString pageLabel(QWidget* w) { return testkit::named<QLabel>(w, "LabelPage")->text(); }

}  // namespace

class TestPrinting : public QObject {
  Q_OBJECT
  std::unique_ptr<CupsScheduler> cups_;
  std::unique_ptr<QTemporaryDir> dir_;

  // The order report of order 26 with lines lines, in its preview.
  DataReport1* showReport(int lines) {
    DataReport1* w = window<DataReport1>();
    w->setRows(sampleRows(lines));
    w->setHeaderCaption(QStringLiteral("LabelOrder_Num"), QStringLiteral("26"));
    w->Show();
    return QTest::qWaitForWindowExposed(w) ? w : nullptr;
  }

  // Presses the preview's print button and answers the dialog with answer.
  void printReport(DataReport1* w, std::function<void(QPrintDialog*)> dialogAnswer) {
    bool seen = false;
    answer<QPrintDialog>(this, std::move(dialogAnswer), &seen);
    clickToolButton(w, "CmdPrint");
    QVERIFY(seen);
  }

  QString exported(DataReport1* w) {
    const QString pdf = dir_->filePath(QStringLiteral("exported.pdf"));
    return w->exportPdf(pdf) ? pdf : QString();
  }

  // The whole report rendered on paper with no unprintable edge, page by page: what a queue of that paper prints.
  QStringList pagesOn(DataReport1* w, QPageSize::PageSizeId paper) {
    const QString pdf = dir_->filePath(QStringLiteral("reference.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageLayout(w->report().pageLayoutOn(QPageLayout(QPageSize(paper), QPageLayout::Portrait, QMarginsF())));
    return w->report().render(printer, true) ? pdfPages(pdf) : QStringList();
  }

  // Shows page of the preview by its "next page" button.
  void goToPage(DataReport1* w, int page) {
    clickToolButton(w, "CmdFirstPage");
    for (int i = 1; i < page; ++i) clickToolButton(w, "CmdNextPage");
    QVERIFY2(pageLabel(w).startsWith(QStringLiteral("דף %1 מתוך").arg(page)), qPrintable(pageLabel(w)));
  }

 private slots:
  void initTestCase() {
    cups_ = std::make_unique<CupsScheduler>();
    if (!cups_->skipReason().isEmpty()) QSKIP(qPrintable(cups_->skipReason()));
    QVERIFY2(cups_->addQueue(QStringLiteral("a4pdf"), QStringLiteral("A4"), 0), qPrintable(cups_->log()));
    QVERIFY2(cups_->addQueue(QStringLiteral("letter12"), QStringLiteral("Letter"), 12), qPrintable(cups_->log()));
    QVERIFY2(cups_->addQueue(QStringLiteral("wide54"), QStringLiteral("A4"), 54), qPrintable(cups_->log()));
    QVERIFY2(cups_->addQueue(QStringLiteral("legal"), QStringLiteral("Legal"), 0), qPrintable(cups_->log()));
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    if (cups_->running()) QVERIFY(cups_->setDefault(QStringLiteral("a4pdf")));
  }

  void cleanup() {
    fixture::unloadAll();
    dir_.reset();
  }

  // The dialog offers 1 to N with all chosen; "from 2 to 3" sends pages 2 and 3, named after the order.
  void reportPrintsTheRangeChosen() {
    DataReport1* w = showReport(12);
    QVERIFY(w);
    QCOMPARE(w->pageCount(), 3);
    const QStringList all = pdfPages(exported(w));
    QCOMPARE(all.size(), 3);
    QCOMPARE(pdfInfo(exported(w)).title, QStringLiteral("הזמנה 26"));

    printReport(w, [](QPrintDialog* d) {
      QPushButton* print = printButton(d);
      QCOMPARE(testkit::named<QComboBox>(d, "printers")->currentText(), QStringLiteral("a4pdf"));
      QVERIFY(testkit::named<QRadioButton>(d, "printAll")->isChecked());
      auto* from = testkit::named<QSpinBox>(d, "from");
      auto* to = testkit::named<QSpinBox>(d, "to");
      QCOMPARE(from->value(), 1);
      QCOMPARE(to->value(), 3);
      QCOMPARE(to->maximum(), 3);
      clickRadio(testkit::named<QRadioButton>(d, "printRange"));
      typeInto(from, 2);
      typeInto(to, 3);
      QTest::mouseClick(print, Qt::LeftButton);
    });
    const auto jobs = cups_->jobs(QStringLiteral("a4pdf"));
    QCOMPARE(int(jobs.size()), 1);
    QCOMPARE(jobs[0].title, QStringLiteral("הזמנה 26"));
    const PdfInfo info = pdfInfo(jobs[0].file);
    QCOMPARE(info.pages, 2);
    QCOMPARE(info.title, QStringLiteral("הזמנה 26"));
    QCOMPARE(pdfPages(jobs[0].file), all.mid(1, 2));
  }

  // "Current page" sends the page on screen, alone.
  void reportPrintsThePageOnScreen() {
    DataReport1* w = showReport(12);
    QVERIFY(w);
    const QStringList all = pdfPages(exported(w));
    const auto before = cups_->jobs(QStringLiteral("a4pdf")).size();
    clickToolButton(w, "CmdNextPage");
    printReport(w, [](QPrintDialog* d) {
      QPushButton* print = printButton(d);
      clickRadio(testkit::named<QRadioButton>(d, "printCurrentPage"));
      QTest::mouseClick(print, Qt::LeftButton);
    });
    const auto jobs = cups_->jobs(QStringLiteral("a4pdf"));
    QCOMPARE(jobs.size(), before + 1);
    QCOMPARE(pdfPages(jobs.back().file), all.mid(1, 1));
  }

  // A queue that refuses jobs: a box says the report was not printed and why; nothing reaches the queue.
  void reportSaysWhenTheQueueRefuses() {
    DataReport1* w = showReport(5);
    QVERIFY(w);
    const auto before = cups_->jobs(QStringLiteral("a4pdf")).size();
    QVERIFY(cups_->acceptJobs(QStringLiteral("a4pdf"), false));
    fixture::MessageCatcher boxes;
    printReport(w, [](QPrintDialog* d) { QTest::mouseClick(printButton(d), Qt::LeftButton); });
    QVERIFY(cups_->acceptJobs(QStringLiteral("a4pdf"), true));
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts[0].startsWith(QStringLiteral("לא ניתן להדפיס את הדו\"ח.")), qPrintable(boxes.texts[0]));
    // The queue's own reason stands inside the Hebrew line, which keeps its reading order.
    QVERIFY2(boxes.texts[0].endsWith(QStringLiteral("\nהמדפסת אינה מקבלת עבודות הדפסה כעת (out of paper).")),
             qPrintable(boxes.texts[0]));
    QCOMPARE(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
    QCOMPARE(cups_->jobs(QStringLiteral("a4pdf")).size(), before);
  }

  // Every page on the printer's own paper, inside the report's margins or the
  // printer's unprintable edge where wider; a design wider than what is left is scaled, never cut.
  void reportMarginsOnEveryPrinter_data() {
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<double>("edge");
    QTest::newRow("A4, no edge") << QStringLiteral("a4pdf") << QSizeF(595.3, 841.9) << 0.0;
    QTest::newRow("Letter, 12 pt edge") << QStringLiteral("letter12") << QSizeF(612, 792) << 12.0;
    QTest::newRow("A4, 54 pt edge") << QStringLiteral("wide54") << QSizeF(595.3, 841.9) << 54.0;
  }
  void reportMarginsOnEveryPrinter() {
    QFETCH(QString, queue);
    QFETCH(QSizeF, paper);
    QFETCH(double, edge);
    QVERIFY(cups_->setDefault(queue));
    DataReport1* w = showReport(6);
    QVERIFY(w);
    const QRect exportedInk = inkBox(pdfPageImage(exported(w), 1, 72), QRect(0, 0, 10000, 10000));
    printReport(w, [](QPrintDialog* d) { QTest::mouseClick(printButton(d), Qt::LeftButton); });
    const auto jobs = cups_->jobs(queue);
    QVERIFY(!jobs.empty());
    const PdfInfo info = pdfInfo(jobs.back().file);
    QCOMPARE(info.pages, 2);
    QVERIFY2(std::abs(info.size.width() - paper.width()) < 1 && std::abs(info.size.height() - paper.height()) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(info.size.width()).arg(info.size.height())));

    const double designWidth = 10772 / 20.0;  // the detail block's frame spans it
    const double side = std::max((paper.width() - 540) / 2, edge);
    const double top = std::max(36.0, edge);
    for (int page = 1; page <= 2; ++page) {
      const QImage image = pdfPageImage(jobs.back().file, page, 72);
      QVERIFY(!image.isNull());
      const QRect ink = inkBox(image, image.rect());
      const QString where = QStringLiteral("page %1 ink %2,%3 %4x%5")
                                .arg(page)
                                .arg(ink.x())
                                .arg(ink.y())
                                .arg(ink.width())
                                .arg(ink.height());
      QVERIFY2(ink.left() >= side - 2 && ink.right() <= paper.width() - side + 2, qPrintable(where));
      QVERIFY2(ink.top() >= top - 2 && ink.bottom() <= paper.height() - top + 2, qPrintable(where));
      QVERIFY2(ink.width() >= std::min(designWidth, paper.width() - 2 * side) - 3, qPrintable(where));
      // The page footer is there, "page N of M".
      QVERIFY2(squeeze(pdfPages(jobs.back().file).value(page - 1)).contains(QStringLiteral("מתוך")), qPrintable(where));
      // Where the design fits, it stands as in the PDF export: same top margin, centred.
      if (edge < 36 && page == 1) {
        QVERIFY2(std::abs(ink.top() - exportedInk.top()) <= 2, qPrintable(where));
        QVERIFY2(std::abs(ink.width() - exportedInk.width()) <= 2, qPrintable(where));
      }
    }
  }

  // The preview lays the pages out on the default printer's paper and edge:
  // it shows as many pages as print, the dialog offers them all, and "Current
  // Page" on page 7 prints page 7 of them.
  void previewShowsThePagesThatPrint_data() {
    QTest::addColumn<QString>("queue");
    QTest::addColumn<int>("pages");  // of 60 lines
    QTest::newRow("A4") << QStringLiteral("a4pdf") << 15;
    QTest::newRow("Letter, 12 pt edge") << QStringLiteral("letter12") << 15;
    QTest::newRow("Legal") << QStringLiteral("legal") << 10;
    QTest::newRow("A4, 54 pt edge") << QStringLiteral("wide54") << 12;
  }
  void previewShowsThePagesThatPrint() {
    QFETCH(QString, queue);
    QFETCH(int, pages);
    QVERIFY(cups_->setDefault(queue));
    DataReport1* w = showReport(60);
    QVERIFY(w);
    QCOMPARE(w->pageCount(), pages);
    QCOMPARE(pageLabel(w), QStringLiteral("דף 1 מתוך %1").arg(pages));

    int offered = 0;
    printReport(w, [&offered](QPrintDialog* d) {
      QPushButton* print = printButton(d);
      offered = testkit::named<QSpinBox>(d, "to")->maximum();
      QTest::mouseClick(print, Qt::LeftButton);
    });
    QCOMPARE(offered, pages);
    auto jobs = cups_->jobs(queue);
    QVERIFY(!jobs.empty());
    const QString allFile = jobs.back().file;
    const QStringList all = pdfPages(allFile);
    QCOMPARE(all.size(), pages);

    goToPage(w, 7);
    printReport(w, [](QPrintDialog* d) {
      QPushButton* print = printButton(d);
      clickRadio(testkit::named<QRadioButton>(d, "printCurrentPage"));
      QTest::mouseClick(print, Qt::LeftButton);
    });
    jobs = cups_->jobs(queue);
    QCOMPARE(pdfPages(jobs.back().file), all.mid(6, 1));
    // Its footer, the lowest words of the page, says page 7 of them.
    QStringList footer;
    const auto words = pdfWords(allFile);
    double lowest = 0;
    for (const auto& word : words)
      if (word.page == 7) lowest = std::max(lowest, word.box.top());
    for (const auto& word : words)
      if (word.page == 7 && word.box.top() > lowest - 5) footer << word.text;
    QVERIFY2(footer.contains(QStringLiteral("7")) && footer.contains(QString::number(pages)),
             qPrintable(footer.join(u' ')));
  }

  // Another printer or paper chosen in the dialog: "Current Page" prints the
  // pages of that paper that hold the lines on screen.
  void currentPageOnAnotherPaper_data() {
    QTest::addColumn<QString>("defaultQueue");
    QTest::addColumn<QString>("printer");  // chosen in the dialog; empty: the default
    QTest::addColumn<QString>("paper");    // chosen in its properties; empty: its own
    QTest::addColumn<int>("paperId");      // QPageSize::PageSizeId of the paper printed on
    QTest::addColumn<QList<int>>("expected");
    // Legal page 7 holds lines 37-42; A4 holds four lines a page.
    QTest::newRow("Legal preview, A4 printer")
        << QStringLiteral("legal") << QStringLiteral("a4pdf") << QString() << int(QPageSize::A4) << QList<int>{10, 11};
    // A4 page 7 holds lines 25-28; Legal holds six lines a page.
    QTest::newRow("A4 preview, Legal paper")
        << QStringLiteral("a4pdf") << QString() << QStringLiteral("Legal") << int(QPageSize::Legal) << QList<int>{5};
    QTest::newRow("A4 preview, Legal printer")
        << QStringLiteral("a4pdf") << QStringLiteral("legal") << QString() << int(QPageSize::Legal) << QList<int>{5};
  }
  void currentPageOnAnotherPaper() {
    QFETCH(QString, defaultQueue);
    QFETCH(QString, printer);
    QFETCH(QString, paper);
    QFETCH(int, paperId);
    QFETCH(QList<int>, expected);
    QVERIFY(cups_->setDefault(defaultQueue));
    DataReport1* w = showReport(60);
    QVERIFY(w);
    goToPage(w, 7);
    const QString queue = printer.isEmpty() ? defaultQueue : printer;
    const auto before = cups_->jobs(queue).size();
    printReport(w, [&](QPrintDialog* d) {
      QPushButton* print = printButton(d);
      if (!printer.isEmpty()) choosePrinter(d, printer);
      if (!paper.isEmpty()) choosePaper(this, d, paper);
      clickRadio(testkit::named<QRadioButton>(d, "printCurrentPage"));
      QTest::mouseClick(print, Qt::LeftButton);
    });
    const auto jobs = cups_->jobs(queue);
    QCOMPARE(jobs.size(), before + 1);
    const QStringList reference = pagesOn(w, QPageSize::PageSizeId(paperId));
    QStringList wanted;
    for (int page : expected) wanted << reference.value(page - 1);
    QCOMPARE(pdfPages(jobs.back().file), wanted);
  }

  // A range on another printer or paper: the range boxes offer the pages on
  // the printer chosen, and print them; a range beyond the pages on the paper
  // printed on prints nothing and says why.
  void rangeOnAnotherPrinter_data() {
    QTest::addColumn<QString>("defaultQueue");
    QTest::addColumn<QString>("printer");  // chosen in the dialog; empty: the default
    QTest::addColumn<QString>("paper");    // chosen in its properties; empty: its own
    QTest::addColumn<bool>("typedFirst");  // the range typed before the printer is chosen
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("offered");  // the range boxes' last page once the printer is chosen
    QTest::addColumn<int>("paperId");  // QPageSize::PageSizeId printed on
    QTest::addColumn<int>("pages");    // of the report on it: 15 on A4, 10 on Legal
    QTest::addColumn<bool>("printed");
    const int a4 = QPageSize::A4, legal = QPageSize::Legal;
    // clang-format off
    QTest::newRow("Legal to A4, 11-15")
        << "legal" << "a4pdf" << "" << false << 11 << 15 << 15 << a4 << 15 << true;
    QTest::newRow("A4 to Legal, 9-10")
        << "a4pdf" << "legal" << "" << false << 9 << 10 << 10 << legal << 10 << true;
    QTest::newRow("11-12, then the Legal printer")
        << "a4pdf" << "legal" << "" << true << 11 << 12 << 12 << legal << 10 << false;
    QTest::newRow("11-12, then Legal paper")
        << "a4pdf" << "" << "Legal" << true << 11 << 12 << 15 << legal << 10 << false;
    // clang-format on
  }
  void rangeOnAnotherPrinter() {
    QFETCH(QString, defaultQueue);
    QFETCH(QString, printer);
    QFETCH(QString, paper);
    QFETCH(bool, typedFirst);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, offered);
    QFETCH(int, paperId);
    QFETCH(int, pages);
    QFETCH(bool, printed);
    QVERIFY(cups_->setDefault(defaultQueue));
    DataReport1* w = showReport(60);
    QVERIFY(w);
    const QString queue = printer.isEmpty() ? defaultQueue : printer;
    const auto before = cups_->jobs(queue).size();
    int shown = 0;
    fixture::MessageCatcher boxes;
    printReport(w, [&](QPrintDialog* d) {
      QPushButton* print = printButton(d);
      auto* fromBox = testkit::named<QSpinBox>(d, "from");
      auto* toBox = testkit::named<QSpinBox>(d, "to");
      auto typeRange = [&] {
        clickRadio(testkit::named<QRadioButton>(d, "printRange"));
        typeInto(toBox, to);
        typeInto(fromBox, from);
      };
      if (typedFirst) typeRange();
      if (!printer.isEmpty()) choosePrinter(d, printer);
      if (!paper.isEmpty()) choosePaper(this, d, paper);
      shown = toBox->maximum();
      if (!typedFirst) typeRange();
      QCOMPARE(fromBox->value(), from);
      QCOMPARE(toBox->value(), to);
      QTest::mouseClick(print, Qt::LeftButton);
    });
    QCOMPARE(shown, offered);
    const auto jobs = cups_->jobs(queue);
    if (printed) {
      QCOMPARE(boxes.texts, QStringList());
      QCOMPARE(jobs.size(), before + 1);
      QCOMPARE(pdfPages(jobs.back().file), pagesOn(w, QPageSize::PageSizeId(paperId)).mid(from - 1, to - from + 1));
      return;
    }
    QCOMPARE(jobs.size(), before);
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("לא ניתן להדפיס את הדפים %1 עד %2: על הנייר שנבחר יש בדו\"ח "
                                                     "%3 דפים בלבד.\nלא הודפס דבר.")
                                          .arg(from)
                                          .arg(to)
                                          .arg(pages)});
    QCOMPARE(boxes.titles, QStringList{QStringLiteral("הדפסה")});
  }

  // A paused queue takes the job and keeps it: the user is told so, as information.
  void reportSaysTheQueueIsPaused() {
    DataReport1* w = showReport(5);
    QVERIFY(w);
    const auto before = cups_->jobs(QStringLiteral("a4pdf")).size();
    QVERIFY(cups_->pause(QStringLiteral("a4pdf"), true));
    fixture::MessageCatcher boxes;
    printReport(w, [](QPrintDialog* d) { QTest::mouseClick(printButton(d), Qt::LeftButton); });
    QVERIFY(cups_->pause(QStringLiteral("a4pdf"), false));
    QCOMPARE(cups_->jobs(QStringLiteral("a4pdf")).size(), before + 1);
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.texts[0], QStringLiteral("הדו\"ח נשלח למדפסת a4pdf, אך המדפסת מושהית (toner low).\n"
                                            "העבודה ממתינה בתור ההדפסה ותודפס כשהמדפסת תחזור לפעול."));
    QCOMPARE(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Information});

    // A queue that prints: nothing to say.
    printReport(w, [](QPrintDialog* d) { QTest::mouseClick(printButton(d), Qt::LeftButton); });
    QCOMPARE(boxes.texts.size(), 1);
  }

  // The line preview prints on the default printer's paper, named after its
  // order and line, and keeps silent when the queue refuses or is paused.
  void linePreviewOnTheDefaultPaper() {
    QVERIFY(cups_->setDefault(QStringLiteral("letter12")));
    fixture::makeDatabase(*dir_);
    globals().CurOrderNum = 26;
    fixture::sql("INSERT INTO Orders (Number, Order_Date, Open_Close) VALUES (26, '2024-03-05', 0)");
    fixture::sql(
        "INSERT INTO Cuts (Num, Name, MyWidth, MYHeight, Mashkof_W, Mashkof_H, Kanaf_W, Kanaf_H, Glass_W, Glass_H,"
        " Reshet_W, Reshet_H, Mahkof_Count, Kanaf_Count, Glass_Count, Reshet_Count, Order_Num, Order_Date)"
        " VALUES (3, 'חלון', 100, 120, 100, 120, 50, 118, 45, 110, 50, 118, 2, 4, 2, 2, 26, '2024-03-05')");
    FrOrder* order = fixture::openOrderWindow();
    QVERIFY(order);
    order->GetOrderAllCuts(26);
    QTRY_VERIFY(order->currentLine() != nullptr);

    const auto before = cups_->jobs(QStringLiteral("letter12")).size();
    bool seen = false;
    std::vector<CupsScheduler::Job> after, refused, paused;
    QStringList boxTexts;
    answer<FormView>(
        this,
        [&](FormView* view) {
          auto* print = testkit::named<QPushButton>(view, "CmdPrint");
          QTest::mouseClick(print, Qt::LeftButton);
          after = cups_->jobs(QStringLiteral("letter12"));
          // Refused: nothing said, nothing queued, the buttons back.
          QVERIFY(cups_->acceptJobs(QStringLiteral("letter12"), false));
          {
            fixture::MessageCatcher boxes;
            QTest::mouseClick(print, Qt::LeftButton);
            QTest::qWait(100);
            boxTexts = boxes.texts;
          }
          QVERIFY(cups_->acceptJobs(QStringLiteral("letter12"), true));
          refused = cups_->jobs(QStringLiteral("letter12"));
          // Paused: taken, and nothing said either.
          QVERIFY(cups_->pause(QStringLiteral("letter12"), true));
          {
            fixture::MessageCatcher boxes;
            QTest::mouseClick(print, Qt::LeftButton);
            QTest::qWait(100);
            boxTexts += boxes.texts;
          }
          QVERIFY(cups_->pause(QStringLiteral("letter12"), false));
          paused = cups_->jobs(QStringLiteral("letter12"));
          QVERIFY(print->isVisible() && testkit::named<QPushButton>(view, "CmdClose")->isVisible());
          QTest::mouseClick(testkit::named<QPushButton>(view, "CmdClose"), Qt::LeftButton);
        },
        &seen);
    FormView::CmdView_Click(*order);
    QVERIFY(seen);
    QCOMPARE(after.size(), before + 1);
    QCOMPARE(after.back().title, QStringLiteral("הזמנה 26 שורה 3"));
    const PdfInfo info = pdfInfo(after.back().file);
    QCOMPARE(info.pages, 1);
    QVERIFY2(std::abs(info.size.width() - 612) < 1 && std::abs(info.size.height() - 792) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(info.size.width()).arg(info.size.height())));
    QCOMPARE(info.title, QStringLiteral("הזמנה 26 שורה 3"));
    QVERIFY(boxTexts.isEmpty());
    QCOMPARE(refused.size(), after.size());
    QCOMPARE(paused.size(), after.size() + 1);
  }

  // Last, as it stops the scheduler: the print system gone between the dialog and the job.
  void reportSaysWhenThePrintSystemIsDown() {
    DataReport1* w = showReport(2);
    QVERIFY(w);
    fixture::MessageCatcher boxes;
    printReport(w, [this](QPrintDialog* d) {
      QPushButton* print = printButton(d);
      cups_->stop();
      QTest::mouseClick(print, Qt::LeftButton);
    });
    // In the user's words alone: the print system's own tell of its connection, not of the printer.
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("לא ניתן להדפיס את הדו\"ח.\nשירות ההדפסה אינו זמין.")});
  }

  // With no printer and no print system the dialog offers a PDF file alone,
  // named after the order in the home folder; printing writes it, or the
  // dialog says why it cannot and stays open.
  void reportPrintsToAFileWithoutAPrintSystem_data() {
    QTest::addColumn<QString>("home");
    QTest::addColumn<bool>("written");
    QTest::newRow("home") << QString() << true;
    QTest::newRow("home not there") << QStringLiteral("no/such/home") << false;
  }
  void reportPrintsToAFileWithoutAPrintSystem() {
    QFETCH(QString, home);
    QFETCH(bool, written);
    const QByteArray ownHome = qgetenv("HOME");
    qputenv("HOME", dir_->filePath(home).toUtf8());
    DataReport1* w = showReport(5);
    QVERIFY(w);
    QCOMPARE(w->pageCount(), 2);  // on A4
    const QString file = QDir(dir_->filePath(home)).filePath(QStringLiteral("הזמנה 26.pdf"));
    QStringList printers;
    QString fileName;
    bool open = false;
    fixture::MessageCatcher boxes;
    printReport(w, [&](QPrintDialog* d) {
      QPushButton* print = printButton(d);
      auto* list = testkit::named<QComboBox>(d, "printers");
      for (int i = 0; i < list->count(); ++i) printers << list->itemText(i);
      fileName = testkit::named<QLineEdit>(d, "filename")->text();
      // A dialog that refuses its file name stays open: seen, then cancelled.
      QTimer::singleShot(1000, d, [d, &open] {
        open = d->isVisible();
        d->reject();
      });
      QTest::mouseClick(print, Qt::LeftButton);
    });
    QTRY_VERIFY(!QApplication::activeModalWidget());
    qputenv("HOME", ownHome);
    QCOMPARE(printers.size(), 1);
    QCOMPARE(fileName, file);
    QCOMPARE(QFileInfo::exists(file), written);
    QCOMPARE(open, !written);
    if (!written) {
      QCOMPARE(boxes.texts.size(), 1);
      QVERIFY2(boxes.texts[0].contains(file), qPrintable(boxes.texts[0]));
      return;
    }
    QCOMPARE(boxes.texts, QStringList());
    const PdfInfo info = pdfInfo(file);
    QCOMPARE(info.pages, 2);
    QCOMPARE(info.title, QStringLiteral("הזמנה 26"));
    QCOMPARE(pdfPages(file), pdfPages(exported(w)));
  }
};

QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
