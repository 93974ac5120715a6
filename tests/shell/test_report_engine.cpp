// The banded report engine: values in general form, pages with their header
// and footer, detail blocks kept whole, items placed and aligned in their frames.
#include <QDate>
#include <QFontMetricsF>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "shell/ShortDate.h"
#include "shell/report/Report.h"
#include "shell/report/TextFit.h"
#include "support/PdfText.h"
#include "support/Rounding.h"

using namespace tarvex::report;
using tarvex::testing::isRoundingOf;
using tarvex::testing::PdfWord;
using tarvex::testing::pdfWords;
using tarvex::testing::roundedAt;

namespace {

constexpr int kHeader = 2000, kDetail = 3000, kFooter = 1000;

Item text(const QString& name, ItemKind kind, const QString& content, int left, int top, int width,
          Qt::Alignment align = Qt::AlignLeft) {
  Item i;
  i.name = name;
  i.kind = kind;
  (kind == ItemKind::Field ? i.field : i.caption) = content;
  i.left = left;
  i.top = top;
  i.width = width;
  i.height = 400;
  i.alignment = align;
  i.font.points = 12;
  return i;
}

// Header "8888" on every page; a block with its row's first and last marks; page N and count M in the footer.
std::unique_ptr<Report> sampleReport(int rows, int detailHeight = kDetail) {
  auto r = std::make_unique<Report>();
  r->section(Band::PageHeader).height = kHeader;
  r->section(Band::PageHeader).items.push_back(text("Head", ItemKind::Label, "8888", 0, 100, 2000));
  r->section(Band::Detail).height = detailHeight;
  r->section(Band::Detail).items.push_back(text("First", ItemKind::Field, "A", 0, 0, 2000));
  r->section(Band::Detail).items.push_back(text("Last", ItemKind::Field, "B", 0, detailHeight - 450, 2000));
  r->section(Band::PageFooter).height = kFooter;
  Item n = text("Page", ItemKind::Label, QString(), 0, 100, 2000);
  n.special = Special::PageNumber;
  Item m = text("Pages", ItemKind::Label, QString(), 5000, 100, 2000);
  m.special = Special::PageCount;
  r->section(Band::PageFooter).items = {n, m};
  std::vector<QVariantList> data;
  for (int i = 1; i <= rows; ++i) data.push_back({1000 + i, 2000 + i});
  r->setDataSource(std::make_unique<TableRows>(QStringList{"A", "B"}, std::move(data)));
  return r;
}

// What is wrong with fitted as the fitting of text into room, measured by
// advance; empty when nothing is. A number prints as the value rounded at its
// last printed digit, with its hundredths, narrowed below kNarrowest only at
// its hundredths, and with every further digit that fits at kNarrowest; any
// other text keeps its beginning, narrowed no further than kNarrowest.
QString faultOfFit(const QString& text, double room, const Advance& advance, const Fitted& fitted) {
  constexpr double eps = 1e-6;
  if (fitted.scale <= 0 || fitted.scale > 1) return QStringLiteral("scale %1").arg(fitted.scale);
  if (advance(fitted.text) * fitted.scale > room + eps) return QStringLiteral("wider than its room");
  const auto number = parseNumberText(text);
  if (!number) {
    if (!text.startsWith(fitted.text)) return QStringLiteral("not the text's beginning");
    return fitted.scale < kNarrowest - eps ? QStringLiteral("narrowed past legibility") : QString();
  }
  const int decimals = roundedAt(fitted.text, text);
  if (decimals < 0) return QStringLiteral("another number");
  const int least = std::min<int>(2, int(number->digits.size()));
  if (fitted.scale < kNarrowest - eps && fitted.text != roundedText(*number, least))
    return QStringLiteral("narrowed past legibility for more than its hundredths");
  if (decimals < number->digits.size() && advance(roundedText(*number, decimals + 1)) * kNarrowest <= room + eps)
    return QStringLiteral("a digit more would fit");
  return {};
}

const PdfWord* find(const std::vector<PdfWord>& words, const QString& text) {
  for (const auto& w : words)
    if (w.text == text) return &w;
  return nullptr;
}

}  // namespace

class TestReportEngine : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

 private slots:
  void generalForm_data() {
    // clang-format off
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("fraction") << QVariant(37.5) << "37.5";
    QTest::newRow("whole double") << QVariant(120.0) << "120";
    QTest::newRow("zero") << QVariant(0.0) << "0";
    QTest::newRow("negative zero") << QVariant(-0.0) << "0";
    QTest::newRow("a third") << QVariant(100.0 / 3) << "33.3333333333333";
    QTest::newRow("hundredths") << QVariant(0.1 + 0.2) << "0.3";
    QTest::newRow("negative") << QVariant(-12.25) << "-12.25";
    QTest::newRow("long") << QVariant(qlonglong(42)) << "42";
    QTest::newRow("int") << QVariant(7) << "7";
    QTest::newRow("text") << QVariant(QStringLiteral("אור")) << "אור";
    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("date") << QVariant(QDate(2024, 3, 5))
                          << tarvex::shortDateText(QDate(2024, 3, 5));
    // clang-format on
  }
  void generalForm() {
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(generalText(value), text);
  }

  // Four blocks fit under the header; the fifth goes whole to the next page.
  void pagesKeepBlocksWholeWithHeaderAndFooter_data() {
    // clang-format off
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::newRow("none") << 0 << 1;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("page full") << 4 << 1;
    QTest::newRow("two full") << 8 << 2;
    QTest::newRow("one over") << 9 << 3;
    // clang-format on
  }
  void pagesKeepBlocksWholeWithHeaderAndFooter() {
    QFETCH(int, rows);
    QFETCH(int, pages);
    auto r = sampleReport(rows);
    QCOMPARE(r->pageCount(), pages);
    const QString pdf = dir_.filePath(QStringLiteral("pages%1.pdf").arg(rows));
    QVERIFY(r->writePdf(pdf));
    const auto words = pdfWords(pdf);

    const QMarginsF margins = r->pageLayout().margins(QPageLayout::Point);
    const double footerTop = r->pageLayout().fullRect(QPageLayout::Point).height() - margins.bottom() - kFooter / 20.0;
    int lastPage = 1;
    double lastY = 0;
    for (int i = 1; i <= rows; ++i) {
      const PdfWord* first = find(words, QString::number(1000 + i));
      const PdfWord* last = find(words, QString::number(2000 + i));
      QVERIFY2(first && last, qPrintable(QStringLiteral("row %1").arg(i)));
      QCOMPARE(first->page, last->page);                            // never split
      QVERIFY(last->box.bottom() < footerTop);                      // never under the footer
      QVERIFY(first->page > lastPage || first->box.top() > lastY);  // in row order
      lastPage = first->page;
      lastY = first->box.top();
    }
    for (int page = 1; page <= pages; ++page) {
      int heads = 0;
      QString number, count;
      for (const auto& w : words) {
        if (w.page != page) continue;
        if (w.text == QLatin1String("8888")) {
          ++heads;
          QVERIFY(w.box.bottom() < margins.top() + kHeader / 20.0);
        }
        if (w.box.top() > footerTop) (w.box.left() < margins.left() + 100 ? number : count) = w.text;
      }
      QCOMPARE(heads, 1);
      QCOMPARE(number, QString::number(page));
      QCOMPARE(count, QString::number(pages));
    }
  }

  // A block taller than a page stands alone on each page instead of looping.
  void blockTallerThanPage() {
    auto r = sampleReport(2, 20000);
    QCOMPARE(r->pageCount(), 2);
    QVERIFY(r->writePdf(dir_.filePath(QStringLiteral("tall.pdf"))));
  }

  // Laid out on another paper, the report pages by it; a PDF file stays on A4.
  void paperOfTheLayout() {
    auto r = sampleReport(20);
    QCOMPARE(r->pageCount(), 5);  // four blocks a page
    r->setPaper(QPageLayout(QPageSize(QPageSize::Legal), QPageLayout::Portrait, QMarginsF()));
    QCOMPARE(r->pageLayout().pageSize().id(), QPageSize::Legal);
    QCOMPARE(r->pageCount(), 4);  // five
    const QString pdf = dir_.filePath(QStringLiteral("legal.pdf"));
    QVERIFY(r->writePdf(pdf));
    QCOMPARE(tarvex::testing::pdfPages(pdf).size(), 5);
    // An unprintable edge wider than the margins takes room from every page.
    r->setPaper(QPageLayout(QPageSize(QPageSize::Legal), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point,
                            QMarginsF(20, 200, 20, 200)));
    QCOMPARE(r->pageLayout().margins(QPageLayout::Point).top(), 200.0);
    QCOMPARE(r->pageCount(), 7);  // three
  }

  // The pages of another paper that hold the blocks of a page of the report's own.
  void samePagesOnAnotherPaper_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("own");    // QPageSize::PageSizeId laid out on
    QTest::addColumn<int>("page");   // of it
    QTest::addColumn<int>("other");  // QPageSize::PageSizeId of the paper printed on
    QTest::addColumn<QList<int>>("pages");
    // Four blocks a page on A4, five on Legal, three on Letter.
    const int a4 = QPageSize::A4, legal = QPageSize::Legal, letter = QPageSize::Letter;
    QTest::newRow("same paper") << 12 << a4 << 2 << a4 << QList<int>{2};
    QTest::newRow("A4 5-8 on Legal") << 12 << a4 << 2 << legal << QList<int>{1, 2};
    QTest::newRow("A4 9-12 on Legal") << 12 << a4 << 3 << legal << QList<int>{2, 3};
    QTest::newRow("Legal 6-10 on A4") << 12 << legal << 2 << a4 << QList<int>{2, 3};
    QTest::newRow("Legal 11-15 on Letter") << 15 << legal << 3 << letter << QList<int>{4, 5};
    QTest::newRow("Letter 4-6 on Legal") << 15 << letter << 2 << legal << QList<int>{1, 2};
    QTest::newRow("no blocks") << 0 << a4 << 1 << legal << QList<int>{1};
    QTest::newRow("beyond the last page") << 12 << a4 << 9 << legal << QList<int>{2, 3};
  }
  void samePagesOnAnotherPaper() {
    QFETCH(int, rows);
    QFETCH(int, own);
    QFETCH(int, page);
    QFETCH(int, other);
    QFETCH(QList<int>, pages);
    auto paper = [](int id) {
      return QPageLayout(QPageSize(QPageSize::PageSizeId(id)), QPageLayout::Portrait, QMarginsF());
    };
    auto r = sampleReport(rows);
    r->setPaper(paper(own));
    QPageRanges expected;
    for (int p : pages) expected.addPage(p);
    QCOMPARE(r->samePagesOn(page, r->pageLayoutOn(paper(other))), expected);
  }

  // Text stands left, right or centred in its frame.
  void alignmentInsideFrame() {
    Report r;
    r.section(Band::PageHeader).height = 3000;
    auto& items = r.section(Band::PageHeader).items;
    items.push_back(text("L", ItemKind::Label, "111", 1000, 0, 3000, Qt::AlignLeft));
    items.push_back(text("R", ItemKind::Label, "222", 1000, 500, 3000, Qt::AlignRight));
    items.push_back(text("C", ItemKind::Label, "333", 1000, 1000, 3000, Qt::AlignHCenter));
    const QString pdf = dir_.filePath(QStringLiteral("align.pdf"));
    QVERIFY(r.writePdf(pdf));
    const auto words = pdfWords(pdf);
    const double x0 = r.pageLayout().margins(QPageLayout::Point).left();
    const double left = x0 + 1000 / 20.0, right = x0 + 4000 / 20.0;
    const PdfWord* l = find(words, "111");
    const PdfWord* rr = find(words, "222");
    const PdfWord* c = find(words, "333");
    QVERIFY(l && rr && c);
    QVERIFY(std::abs(l->box.left() - left) < 2);
    QVERIFY(std::abs(rr->box.right() - right) < 2);
    QVERIFY(std::abs(c->box.center().x() - (left + right) / 2) < 2);
  }

  // Fitting a text into its room, with widths of our own (ten units a
  // character) and with the widths of the report's fonts at several rooms.
  void fittingKeepsTheNumber_data() {
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("room");       // for ten units a character
    QTest::addColumn<QString>("expected");  // at ten units a character
    QTest::newRow("fits whole") << "33.3333333333333" << 160.0 << "33.3333333333333";
    QTest::newRow("rounded at the last digit that fits") << "15.2666666666667" << 60.0 << "15.2667";
    QTest::newRow("rounded at the hundredths") << "15.2666666666667" << 45.0 << "15.27";
    QTest::newRow("rounded up at thousandths") << "14.4166666666667" << 50.0 << "14.417";
    QTest::newRow("hundredths kept, narrowed further") << "1236.75" << 40.0 << "1236.75";
    QTest::newRow("digits beyond hundredths dropped") << "1236.7512" << 60.0 << "1236.75";
    QTest::newRow("rounding carries into the whole") << "9.99999999999999" << 40.0 << "10";
    QTest::newRow("negative, its hundredths narrowed") << "-411.853333333333" << 50.0 << "-411.85";
    QTest::newRow("whole number narrowed") << "120" << 20.0 << "120";
    QTest::newRow("exponent written out") << "1.00000000000122e-08" << 50.0 << "0";
    QTest::newRow("decimal comma") << "15,2666666666667" << 60.0 << "15,2667";
    QTest::newRow("text keeps its beginning") << "AL 4500 הזזה" << 50.0 << "AL 450";
    QTest::newRow("date keeps its beginning") << "05/03/2024" << 50.0 << "05/03/";
    // clang-format on
  }

  void fittingKeepsTheNumber() {
    QFETCH(QString, text);
    QFETCH(double, room);
    QFETCH(QString, expected);
    const Advance tenEach = [](const QString& s) { return 10.0 * s.size(); };
    const Fitted own = fitText(text, room, tenEach);
    QCOMPARE(own.text, expected);
    const QString fault = faultOfFit(text, room, tenEach, own);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // The same rules in the fonts the report prints in, whatever their widths.
    for (const bool bold : {false, true}) {
      QFont font(QStringLiteral("David"));
      font.setPointSizeF(12);
      font.setBold(bold);
      const QFontMetricsF metrics(font);
      const Advance width = [&metrics](const QString& s) { return metrics.horizontalAdvance(s); };
      for (const double share : {1.0, 0.9, 0.75, 0.6, 0.45, 0.3}) {
        const double r = share * width(text);
        const QString f = faultOfFit(text, r, width, fitText(text, r, width));
        QVERIFY2(f.isEmpty(), qPrintable(QStringLiteral("%1 at %2: %3").arg(text).arg(share).arg(f)));
      }
    }
  }

  // A number too wide for its frame prints as its value rounded at the last
  // digit that fits at 80% of its width, never past its hundredths, which are
  // narrowed further if they must; it stays inside its frame, whatever the
  // alignment and boxing.
  void wideNumberKeepsItsValue_data() {
    // clang-format off
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("boxed");
    QTest::addColumn<bool>("whole");
    QTest::newRow("fits: printed whole") << "33.3333333333333" << 3000 << int(Qt::AlignRight) << false << true;
    QTest::newRow("sash width in its 600 twips, boxed") << "33.3333333333333" << 600 << int(Qt::AlignRight) << true
                                                       << false;
    QTest::newRow("centred opening width in 804") << "1234.56333333333" << 804 << int(Qt::AlignHCenter) << false
                                                 << false;
    QTest::newRow("negative, left aligned") << "-411.853333333333" << 504 << int(Qt::AlignLeft) << false << false;
    QTest::newRow("frame height in a sash column") << "1236.75" << 600 << int(Qt::AlignRight) << true << false;
    // clang-format on
  }

  void wideNumberKeepsItsValue() {
    QFETCH(QString, number);
    QFETCH(int, frame);
    QFETCH(int, alignment);
    QFETCH(bool, boxed);
    QFETCH(bool, whole);
    Report r;
    r.section(Band::PageHeader).height = 3000;
    Item narrow = text("N", ItemKind::Label, number, 5000, 0, frame, Qt::Alignment(alignment));
    narrow.boxed = boxed;
    r.section(Band::PageHeader).items.push_back(narrow);
    const QString pdf = dir_.filePath(QStringLiteral("narrow.pdf"));
    QVERIFY(r.writePdf(pdf));
    const auto words = pdfWords(pdf);
    QCOMPARE(int(words.size()), 1);
    const PdfWord kept = words.front();
    const double x0 = r.pageLayout().margins(QPageLayout::Point).left();
    QVERIFY(kept.box.left() >= x0 + 5000 / 20.0 - 1);
    QVERIFY(kept.box.right() <= x0 + (5000 + frame) / 20.0 + 1);
    if (whole) {
      QCOMPARE(kept.text, number);
      return;
    }
    QVERIFY2(isRoundingOf(kept.text, number), qPrintable(kept.text));
    if (roundedAt(kept.text, number) <= 2) return;  // the hundredths may be narrowed further

    // The same number printed at its own width: the narrowed one is at least 80% as wide.
    Report wideOpen;
    wideOpen.section(Band::PageHeader).height = 3000;
    wideOpen.section(Band::PageHeader).items.push_back(text("K", ItemKind::Label, kept.text, 0, 0, 9000));
    const QString reference = dir_.filePath(QStringLiteral("reference.pdf"));
    QVERIFY(wideOpen.writePdf(reference));
    const auto referenceWords = pdfWords(reference);
    const PdfWord* natural = find(referenceWords, kept.text);
    QVERIFY(natural);
    QVERIFY2(kept.box.width() >= 0.79 * natural->box.width(),
             qPrintable(QStringLiteral("%1 of %2").arg(kept.box.width()).arg(natural->box.width())));
  }

  // A text with Hebrew in it reads right to left as a paragraph, also when it
  // begins with a Latin word or a number: read from the right, its first word
  // stands rightmost and the Hebrew word last, at the left; "AL 4500" keeps
  // its own left-to-right order.
  void hebrewTextReadsRightToLeft_data() {
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("leftLatin");   // of the two Latin words, the one printed further left
    QTest::addColumn<QString>("rightLatin");
    QTest::newRow("series beginning with a Latin run") << "AL 4500 הזזה" << "AL" << "4500";
    QTest::newRow("kind beginning with a number") << "4500 AL הזזה" << "AL" << "4500";
    // clang-format on
  }

  void hebrewTextReadsRightToLeft() {
    QFETCH(QString, text);
    QFETCH(QString, leftLatin);
    QFETCH(QString, rightLatin);
    Report r;
    r.section(Band::PageHeader).height = 3000;
    r.section(Band::PageHeader).items.push_back(::text("T", ItemKind::Label, text, 1000, 0, 4000, Qt::AlignRight));
    const QString pdf = dir_.filePath(QStringLiteral("rtl.pdf"));
    QVERIFY(r.writePdf(pdf));
    const auto words = pdfWords(pdf);
    const PdfWord* first = find(words, leftLatin);
    const PdfWord* second = find(words, rightLatin);
    QVERIFY(first && second);
    double hebrewRight = 0;
    for (const auto& w : words)
      if (w.text.front().script() == QChar::Script_Hebrew) hebrewRight = std::max(hebrewRight, w.box.right());
    QVERIFY(hebrewRight > 0);
    QVERIFY(hebrewRight < first->box.left() && hebrewRight < second->box.left());
    QVERIFY(first->box.left() < second->box.left());
  }
};

QTEST_MAIN(TestReportEngine)
#include "test_report_engine.moc"
