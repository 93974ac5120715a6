// Printing through a real print system: a CUPS scheduler of the test's own
// with PDF queues (A4 and Letter papers, unprintable edges of 0, 12 and 54
// points). The preview's print button is clicked and its print dialog answered
// as a user does; what reached the queue is read back: pages, paper, job name,
// and a refused job.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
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

// Answers the next modal window of type T with answer, once it shows.
template <class T>
void answer(QObject* context, std::function<void(T*)> answer, bool* seen) {
  auto* timer = new QTimer(context);
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, context, [timer, answer, seen] {
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!w) return;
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

 private slots:
  void initTestCase() {
    cups_ = std::make_unique<CupsScheduler>();
    if (!cups_->skipReason().isEmpty()) QSKIP(qPrintable(cups_->skipReason()));
    QVERIFY2(cups_->addQueue(QStringLiteral("a4pdf"), QStringLiteral("A4"), 0), qPrintable(cups_->log()));
    QVERIFY2(cups_->addQueue(QStringLiteral("letter12"), QStringLiteral("Letter"), 12), qPrintable(cups_->log()));
    QVERIFY2(cups_->addQueue(QStringLiteral("wide54"), QStringLiteral("A4"), 54), qPrintable(cups_->log()));
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(cups_->setDefault(QStringLiteral("a4pdf")));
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
      QTest::mouseClick(testkit::named<QRadioButton>(d, "printRange"), Qt::LeftButton);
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
      QTest::mouseClick(testkit::named<QRadioButton>(d, "printCurrentPage"), Qt::LeftButton);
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
    QVERIFY2(boxes.texts[0].contains(QStringLiteral("אינה מקבלת עבודות הדפסה")), qPrintable(boxes.texts[0]));
    QVERIFY2(boxes.texts[0].contains(QStringLiteral("out of paper")), qPrintable(boxes.texts[0]));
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

  // The line preview prints on the default printer's paper, named after its
  // order and line, and keeps silent when the queue refuses.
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
    std::vector<CupsScheduler::Job> after, refused;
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
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts[0].startsWith(QStringLiteral("לא ניתן להדפיס את הדו\"ח.")), qPrintable(boxes.texts[0]));
    QVERIFY2(boxes.texts[0].contains(QStringLiteral("שירות ההדפסה אינו זמין")), qPrintable(boxes.texts[0]));
  }
};

QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
