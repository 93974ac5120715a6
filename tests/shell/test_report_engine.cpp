// The banded report engine: values in general form, pages with their header
// and footer, detail blocks kept whole, items placed and aligned in their frames.
#include <QDate>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "shell/ShortDate.h"
#include "shell/report/Report.h"
#include "support/PdfText.h"

using namespace tarvex::report;
using tarvex::testing::PdfWord;
using tarvex::testing::pdfWords;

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

  // A number too wide for its frame is narrowed no further than it still reads
  // (80% of its width), then cut keeping its leading digits; it stays inside
  // its frame, whatever the alignment and boxing.
  void wideNumberKeepsItsBeginning_data() {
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
    // clang-format on
  }

  void wideNumberKeepsItsBeginning() {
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
    QVERIFY2(number.startsWith(kept.text) && kept.text.size() < number.size() && kept.text.size() >= 4,
             qPrintable(kept.text));

    // The same beginning printed at its own width: the narrowed one is at least 80% as wide.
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
