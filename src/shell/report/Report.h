// A small banded report: sections of items placed in twips, filled with rows,
// laid out into pages once and painted on any paged device (printer, PDF).
#pragma once

#include <QImage>
#include <QPageLayout>
#include <QPageRanges>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class QFont;
class QPainter;
class QRectF;
class QPagedPaintDevice;

namespace tarvex::report {

inline constexpr int kTwipsPerInch = 1440;

// The rows a report prints, one detail block each, in their order.
class RowSource {
 public:
  virtual ~RowSource() = default;
  // Moves to the first row; false when there is none.
  virtual bool first() = 0;
  // Moves to the next row; false when there is no further row.
  virtual bool next() = 0;
  // The named column of the current row; an invalid QVariant is Null.
  virtual QVariant value(const QString& column) const = 0;
};

// Rows held in memory: for tests, benchmarks and small reports.
class TableRows : public RowSource {
 public:
  TableRows(QStringList columns, std::vector<QVariantList> rows);
  bool first() override;
  bool next() override;
  QVariant value(const QString& column) const override;

 private:
  QStringList columns_;
  std::vector<QVariantList> rows_;
  std::size_t pos_ = 0;
};

// A value as a field prints it: numbers in general form (up to 15 significant
// digits, no fixed decimals), dates in the system's short date form, Null as nothing.
QString generalText(const QVariant& v);

enum class ItemKind { Label, Field, Line, Picture };

// What a label shows instead of its caption.
enum class Special { None, PageNumber, PageCount };

struct Font {
  QString family = QStringLiteral("David");
  double points = 12;
  bool bold = false;
  bool underline = false;
};

struct Item {
  QString name;
  ItemKind kind = ItemKind::Label;
  QString caption;                               // a label's text
  QString field;                                 // a field's column
  int left = 0, top = 0, width = 0, height = 0;  // twips; a line runs from (left, top) by (width, height)
  Qt::Alignment alignment = Qt::AlignLeft;       // left, right or centre inside the frame
  Font font;
  bool boxed = false;  // drawn with a frame around it
  Special special = Special::None;
  QImage picture;  // a picture item's content; null = empty area
};

struct Section {
  QString name;
  int height = 0;  // twips
  std::vector<Item> items;
  Item* item(const QString& itemName);
  const Item* item(const QString& itemName) const;
};

// Sections in printing order.
enum class Band { ReportHeader = 0, PageHeader, Detail, PageFooter, ReportFooter };

class Report {
 public:
  Report();
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  // The printable width of the design, twips.
  int width() const { return width_; }
  void setWidth(int twips);

  Section& section(Band band);
  const Section& section(Band band) const;
  // Sections counted from 1 in printing order (2 is the page header).
  Section& Sections(int index);
  // An item of any section by name; nullptr if none.
  Item* item(const QString& itemName);

  // The rows; they are read when the report is next laid out.
  void setDataSource(std::unique_ptr<RowSource> rows);

  // Page size, orientation and margins the report is laid out for: those of
  // setPaper, or of pdfLayout() until then.
  QPageLayout pageLayout() const;
  // Lays the report out on a paper (size, orientation and unprintable edge),
  // with the margins of pageLayoutOn.
  void setPaper(const QPageLayout& paper);
  // The report's margins on a paper (its size and orientation), each widened
  // to the paper's unprintable edge (minimum margins) where that is wider.
  QPageLayout pageLayoutOn(const QPageLayout& paper) const;
  // A4 portrait with side margins that leave the design width: a PDF file's paper.
  QPageLayout pdfLayout() const;

  // Marks the layout stale after the design, the rows or the page change.
  void invalidate();
  // Number of pages on the report's own page layout.
  int pageCount();
  // Number of pages on another page layout.
  int pageCount(const QPageLayout& layout);
  // The pages on another page layout that hold the detail blocks of page
  // (from 1) of the report's own layout; a page without blocks maps to the
  // page of the same number, or the last.
  QPageRanges samePagesOn(int page, const QPageLayout& layout);
  // Paints the pages on the device (its page layout set from pageLayout()
  // unless keepDeviceLayout): every page, or those in pages (from 1). A design
  // wider than the device's printable width is scaled down to it, never cut.
  // False when the device cannot be painted on.
  bool render(QPagedPaintDevice& device, bool keepDeviceLayout = false, const QPageRanges& pages = {});
  // Writes every page into a PDF file titled title, on pdfLayout(); false when
  // the file cannot be written.
  bool writePdf(const QString& path, const QString& title = QString());
  // Paints one page of the report's own page layout, its printable area's top
  // left at the painter's origin, at the given device units per twip (a preview).
  void paintPage(QPainter& p, int page, double unitsPerTwipX, double unitsPerTwipY);

 private:
  struct Layout;
  struct Mapping;
  struct Fit;
  Fit fitOn(const QPageLayout& layout) const;
  void layoutFor(int pageHeightTwips);
  void paintLaidOut(QPainter& p, const Mapping& m, int page) const;
  void paintSection(QPainter& p, const Mapping& m, const Section& s, int top, int row, int page) const;
  static void paintText(QPainter& p, const QRectF& frame, const Item& it, const QFont& font, const QString& text,
                        double inset);

  int width_ = 10800;
  Section sections_[5];
  std::unique_ptr<RowSource> rows_;
  std::unique_ptr<Layout> layout_;
  QPageLayout paper_;  // invalid until setPaper: A4
};

}  // namespace tarvex::report
