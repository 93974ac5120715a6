/*
 * Lays out and paints a banded report. On the first layout after invalidate, the rows are read
 * once into cached field texts. layoutFor then places bands onto pages for a page height in twips,
 * and a later call with the same height keeps those pages. fitOn turns a page layout into that
 * height plus a scale. render and paintPage map twips to device units through a Mapping, and
 * paintSection draws each placed band's items. setWidth and setDataSource call invalidate
 * themselves; other edits to the design need an explicit invalidate before they show.
 */
#include "shell/report/Report.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "shell/ShortDate.h"
#include "shell/report/TextFit.h"

namespace tarvex::report {

namespace {

// Twips are the design unit: 20 per point and 1440 per inch, so the default width of 10800 twips
// is 7.5 inches.
constexpr int kTwipsPerPoint = 20;
constexpr int kLinePen = 15;   // one screen pixel at 96 dpi
constexpr int kBoxInset = 30;  // keeps a boxed text off its frame

constexpr double kTopBottomMarginPt = 36;  // half an inch

QFont makeFont(const Font& f) {
  QFont q(f.family);
  q.setPointSizeF(f.points);
  q.setBold(f.bold);
  q.setUnderline(f.underline);
  q.setHintingPreference(QFont::PreferNoHinting);  // advances as designed, at any scale
  return q;
}

}  // namespace

// ---- rows -------------------------------------------------------------------

TableRows::TableRows(QStringList columns, std::vector<QVariantList> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

bool TableRows::first() {
  pos_ = 0;
  return !rows_.empty();
}

bool TableRows::next() {
  // next stops pos_ at the end rather than past it, so further calls keep returning false and
  // value returns Null.
  if (pos_ < rows_.size()) ++pos_;
  return pos_ < rows_.size();
}

QVariant TableRows::value(const QString& column) const {
  if (pos_ >= rows_.size()) return {};
  // The lookup is exact and case-sensitive. A row shorter than the column list reads its missing
  // cells as Null.
  const int c = columns_.indexOf(column, 0);
  if (c < 0 || c >= rows_[pos_].size()) return {};
  return rows_[pos_][c];
}

QString generalText(const QVariant& v) {
  // An absent value and a typed null both print as empty text.
  if (!v.isValid() || v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = v.toDouble();
      if (d == 0) return QStringLiteral("0");  // never "-0"
      // General form with 15 significant digits: 2.5 prints "2.5" and 1e20 prints "1e+20".
      return QString::number(d, 'g', 15);
    }
    // Booleans print as True or False whatever the locale.
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate: return shortDateText(v.toDate());
    case QMetaType::QDateTime: return shortDateText(v.toDateTime().date());
    default: return v.toString();
  }
}

// ---- design -----------------------------------------------------------------

Item* Section::item(const QString& itemName) {
  for (auto& i : items)
    if (i.name == itemName) return &i;
  return nullptr;
}

// The const overload reuses the non-const search, which only reads.
const Item* Section::item(const QString& itemName) const { return const_cast<Section*>(this)->item(itemName); }

// The pages as laid out: which band stands where, and the text of every field of every row.
struct Report::Layout {
  struct Placed {
    Band band;
    int top;
    int row;  // detail row, -1 for the other bands
  };
  // Set once the rows have been pulled from the source, so laying out again at another height does
  // not read them again.
  bool rowsRead = false;
  std::vector<std::vector<QString>> fieldTexts;  // [row][item index in the detail section]
  // -1 means no pages have been placed yet.
  int pageHeight = -1;                           // printable height laid out for, twips
  std::vector<std::vector<Placed>> pages;
  // Each band's fonts are indexed like that band's items. Lines and pictures hold a default QFont
  // so that the indexes line up.
  std::vector<QFont> fonts[5];  // [band][item index]
};

Report::Report() : layout_(std::make_unique<Layout>()) {
  static const char* names[] = {"ReportHeader", "PageHeader", "Detail", "PageFooter", "ReportFooter"};
  // Names follow Band order, which Sections(int) and paintSection's band index both rely on.
  for (int i = 0; i < 5; ++i) sections_[i].name = QString::fromLatin1(names[i]);
}

Report::~Report() = default;

void Report::setWidth(int twips) {
  width_ = twips;
  invalidate();
}

Section& Report::section(Band band) { return sections_[int(band)]; }
const Section& Report::section(Band band) const { return sections_[int(band)]; }

Section& Report::Sections(int index) {
  // Indexes 1 to 5 map to bands 0 to 4. Anything else throws, for example "report section 6".
  if (index < 1 || index > 5) throw std::out_of_range("report section " + std::to_string(index));
  return sections_[index - 1];
}

Item* Report::item(const QString& itemName) {
  for (auto& s : sections_)
    if (auto* i = s.item(itemName)) return i;
  return nullptr;
}

void Report::setDataSource(std::unique_ptr<RowSource> rows) {
  rows_ = std::move(rows);
  invalidate();
}

// A fresh Layout drops the pages, texts and fonts together, so the next layout calls first() on
// the rows again.
void Report::invalidate() { layout_ = std::make_unique<Layout>(); }

// An invalid paper_ means setPaper has not been called yet, so the A4 PDF paper is used.
QPageLayout Report::pageLayout() const { return paper_.isValid() ? pageLayoutOn(paper_) : pdfLayout(); }

void Report::setPaper(const QPageLayout& paper) { paper_ = paper; }

QPageLayout Report::pdfLayout() const {
  return pageLayoutOn(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
}

QPageLayout Report::pageLayoutOn(const QPageLayout& paper) const {
  QPageLayout edge = paper;
  edge.setUnits(QPageLayout::Point);
  const QMarginsF least = edge.minimumMargins();
  const double paperWidth = edge.fullRect(QPageLayout::Point).width();
  // The side margins centre the design. A4 is about 595.3 pt wide and 10800 twips is 540 pt, so
  // each side gets about 27.6 pt. A design wider than the paper gives 0, not a negative margin.
  const double side = std::max(0.0, (paperWidth - double(width_) / kTwipsPerPoint) / 2);
  // Each margin is at least the paper's unprintable edge, and the top and bottom margins are also
  // at least half an inch.
  const QMarginsF margins(std::max(side, least.left()), std::max(kTopBottomMarginPt, least.top()),
                          std::max(side, least.right()), std::max(kTopBottomMarginPt, least.bottom()));
  QPageLayout layout(edge.pageSize(), edge.orientation(), margins, QPageLayout::Point, least);
  return layout;
}

// ---- layout -----------------------------------------------------------------

void Report::layoutFor(int pageHeight) {
  Layout& L = *layout_;
  // Only Field items of the detail section get text; the others keep an empty string, so text
  // indexes match the detail items.
  if (!L.rowsRead) {
    L.rowsRead = true;
    const Section& detail = section(Band::Detail);
    if (rows_ && rows_->first()) {
      do {
        std::vector<QString> texts(detail.items.size());
        for (std::size_t i = 0; i < detail.items.size(); ++i)
          if (detail.items[i].kind == ItemKind::Field) texts[i] = generalText(rows_->value(detail.items[i].field));
        L.fieldTexts.push_back(std::move(texts));
      } while (rows_->next());
    }
    for (int b = 0; b < 5; ++b) {
      L.fonts[b].clear();
      for (const auto& i : sections_[b].items)
        L.fonts[b].push_back(i.kind == ItemKind::Label || i.kind == ItemKind::Field ? makeFont(i.font) : QFont());
    }
  }
  // With the same height as last time, the pages stand as they are.
  if (L.pageHeight == pageHeight) return;
  L.pageHeight = pageHeight;
  L.pages.clear();

  const int footer = section(Band::PageFooter).height;
  // For example, a page height of 15000 with a 720-twip page footer puts the footer at 14280.
  const int bottom = pageHeight - footer;  // where the page footer starts
  int y = 0;
  bool pageHasRows = false;
  // Only the first page gets the report header, placed above its page header; every page gets a
  // page header.
  auto startPage = [&](bool first) {
    L.pages.emplace_back();
    y = 0;
    pageHasRows = false;
    if (first) {
      L.pages.back().push_back({Band::ReportHeader, y, -1});
      y += section(Band::ReportHeader).height;
    }
    L.pages.back().push_back({Band::PageHeader, y, -1});
    y += section(Band::PageHeader).height;
  };
  // The page footer is pinned at bottom, not after the last band, so footers line up on every
  // page.
  auto endPage = [&] { L.pages.back().push_back({Band::PageFooter, bottom, -1}); };

  startPage(true);
  const int detailHeight = section(Band::Detail).height;
  // With headers ending at 1200, bottom at 14280 and detail at 1000: rows 0 to 12 end at 14200,
  // and row 13 would reach 15200, so it opens page 2.
  for (int row = 0; row < int(L.fieldTexts.size()); ++row) {
    // A block goes whole to the next page; a block taller than a page stands alone.
    if (pageHasRows && y + detailHeight > bottom) {
      endPage();
      startPage(false);
    }
    L.pages.back().push_back({Band::Detail, y, row});
    y += detailHeight;
    pageHasRows = true;
  }
  const int reportFooter = section(Band::ReportFooter).height;
  // The report footer moves to a new page only when it overflows and the page already has rows. A
  // footer of zero height never forces a page.
  if (reportFooter > 0 && y + reportFooter > bottom && pageHasRows) {
    endPage();
    startPage(false);
  }
  // The report footer is placed even at zero height, and the page footer then closes the last
  // page.
  L.pages.back().push_back({Band::ReportFooter, y, -1});
  endPage();
}

// How the design stands on a page layout: scaled down to the printable width
// when it is wider, and the page height in design twips at that scale.
struct Report::Fit {
  double scale = 1;
  int pageHeight = 0;  // twips of the design
  double left = 0;     // centres a design narrower than the printable width, twips
};

Report::Fit Report::fitOn(const QPageLayout& layout) const {
  const QRectF paint = layout.paintRect(QPageLayout::Point);
  const double printable = paint.width() * kTwipsPerPoint;
  Fit f;
  // The scale only shrinks the design: 9000 printable twips for a 10800-twip design gives 0.8333.
  // A narrower design stays at 1.
  if (printable > 0 && printable < width_) f.scale = printable / width_;
  // The height is in design twips, so shrinking the design gives more room: 700 pt at 0.8333 is
  // 14000 / 0.8333 = 16800 twips.
  f.pageHeight = int(std::floor(paint.height() * kTwipsPerPoint / f.scale));
  // For example, 12000 printable twips and a 10800-twip design give 600 on each side. A scaled
  // design fills the width exactly, so left is 0.
  f.left = std::max(0.0, printable / f.scale - width_) / 2;
  return f;
}

int Report::pageCount() { return pageCount(pageLayout()); }

int Report::pageCount(const QPageLayout& layout) {
  // This replaces the cached pages, so afterwards layout_ holds the pages for this layout, not for
  // the report's own.
  layoutFor(fitOn(layout).pageHeight);
  return int(layout_->pages.size());
}

QPageRanges Report::samePagesOn(int page, const QPageLayout& layout) {
  // The pages on the report's own layout must be read first, because the second pageCount below
  // replaces them.
  const int own = pageCount();
  page = std::clamp(page, 1, own);
  int first = -1, last = -1;
  for (const auto& placed : layout_->pages[page - 1])
    if (placed.row >= 0) {
      if (first < 0) first = placed.row;
      last = placed.row;
    }
  // From here on, layout_->pages describes the other layout, which the loop below searches.
  const int count = pageCount(layout);
  QPageRanges same;
  if (first < 0) {
    // A page with no detail rows maps to the page of the same number, capped at the other layout's
    // last page.
    same.addPage(std::min(page, count));
    return same;
  }
  // Every page holding any row from first to last is added once; the break stops at the first
  // match.
  for (int p = 0; p < count; ++p)
    for (const auto& placed : layout_->pages[p])
      if (placed.row >= first && placed.row <= last) {
        same.addPage(p + 1);
        break;
      }
  return same;
}

// ---- painting ---------------------------------------------------------------

// Twips to the device's own units. The painter itself is never scaled, so fonts
// keep their point sizes on the device and a preview records them as it expects.
struct Report::Mapping {
  double sx = 1, sy = 1;  // device units per twip
  double left = 0;        // centres a design narrower than the printable width, twips
  QRectF rect(const QRectF& twips, double top) const {
    return QRectF((left + twips.left()) * sx, (top + twips.top()) * sy, twips.width() * sx, twips.height() * sy);
  }
};

bool Report::render(QPagedPaintDevice& device, bool keepDeviceLayout, const QPageRanges& pages) {
  // keepDeviceLayout lets a paper already set on the device, such as a printer's, stand.
  if (!keepDeviceLayout) device.setPageLayout(pageLayout());
  const Fit fit = fitOn(device.pageLayout());
  layoutFor(fit.pageHeight);

  QPainter p;
  if (!p.begin(&device)) return false;
  // Only a design wider than the paper's printable width is scaled, as a whole.
  if (fit.scale < 1) p.scale(fit.scale, fit.scale);
  Mapping m;
  // Device units per twip come from the logical DPI: at the PDF writer's 1200 dpi, one twip is
  // 0.8333 units.
  m.sx = device.logicalDpiX() / double(kTwipsPerInch);
  m.sy = device.logicalDpiY() / double(kTwipsPerInch);
  m.left = fit.left;
  bool first = true;
  for (int page = 0; page < int(layout_->pages.size()); ++page) {
    // pages counts from 1, and an empty range paints every page.
    if (!pages.isEmpty() && !pages.contains(page + 1)) continue;
    // A new page is started only between painted pages, because the device opens on its first
    // page.
    if (!first && !device.newPage()) return false;
    first = false;
    paintLaidOut(p, m, page);
  }
  return p.end();
}

void Report::paintPage(QPainter& p, int page, double unitsPerTwipX, double unitsPerTwipY) {
  // pageCount() lays out on the report's own layout first. Here page counts from 0.
  if (page < 0 || page >= pageCount()) return;
  const Fit fit = fitOn(pageLayout());
  Mapping m;
  m.sx = unitsPerTwipX;
  m.sy = unitsPerTwipY;
  m.left = fit.left;
  // Scaled as the printer scales it, when the paper's printable width is narrower.
  p.save();
  if (fit.scale < 1) p.scale(fit.scale, fit.scale);
  paintLaidOut(p, m, page);
  p.restore();
}

void Report::paintLaidOut(QPainter& p, const Mapping& m, int page) const {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const auto& placed : layout_->pages[page])
    paintSection(p, m, section(placed.band), placed.top, placed.row, page);
}

bool Report::writePdf(const QString& path, const QString& title) {
  QPdfWriter pdf(path);
  pdf.setCreator(QStringLiteral("Tarvex"));
  pdf.setTitle(title);
  pdf.setResolution(1200);
  pdf.setPageLayout(pdfLayout());
  return render(pdf, true);
}

void Report::paintSection(QPainter& p, const Mapping& m, const Section& s, int top, int row, int page) const {
  // The band index comes from where s lies in sections_, so s must be one of this report's
  // sections.
  const int band = int(&s - sections_);
  QPen pen(Qt::black, kLinePen * m.sx);
  pen.setCapStyle(Qt::SquareCap);
  for (std::size_t idx = 0; idx < s.items.size(); ++idx) {
    const Item& it = s.items[idx];
    const QRectF frame = m.rect(QRectF(it.left, it.top, it.width, it.height), top);
    switch (it.kind) {
      case ItemKind::Line:
        p.setPen(pen);
        // A line runs from its frame's top left to its bottom right, so a height of zero gives a
        // horizontal line.
        p.drawLine(QLineF(frame.topLeft(), frame.bottomRight()));
        // continue skips the frame drawing below, so a line is never boxed.
        continue;
      case ItemKind::Picture: {
        if (it.picture.isNull() || frame.isEmpty()) break;
        // The picture keeps its aspect ratio and is centred: a 200x100 image in a 1000x1000 frame
        // draws 1000x500.
        QRectF target(QPointF(), QSizeF(it.picture.size()).scaled(frame.size(), Qt::KeepAspectRatio));
        target.moveCenter(frame.center());
        p.drawImage(target, it.picture);
        break;
      }
      case ItemKind::Label:
      case ItemKind::Field: {
        QString text;
        // The page number and page count replace both caption and field text. The count is that of
        // the pages laid out now.
        if (it.special == Special::PageNumber)
          text = QString::number(page + 1);
        else if (it.special == Special::PageCount)
          text = QString::number(layout_->pages.size());
        else if (it.kind == ItemKind::Label)
          text = it.caption;
        else if (row >= 0 && idx < layout_->fieldTexts[row].size())
          text = layout_->fieldTexts[row][idx];
        // Empty text is not drawn, but a boxed item still gets its frame.
        if (text.isEmpty()) break;
        // An item added since the layout was made has no cached font yet.
        const auto& fonts = layout_->fonts[band];
        const QFont font = idx < fonts.size() ? fonts[idx] : makeFont(it.font);
        // Boxed text is pulled in 30 twips from both sides, converted to device units.
        paintText(p, frame, it, font, text, it.boxed ? kBoxInset * m.sx : 0);
        break;
      }
    }
    if (it.boxed) {
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRect(frame);
    }
  }
}

void Report::paintText(QPainter& p, const QRectF& frame, const Item& it, const QFont& font, const QString& text,
                       double inset) {
  p.setFont(font);
  p.setPen(Qt::black);
  // The default is centre. If both left and right are set, right wins because it is tested last.
  Qt::Alignment h = Qt::AlignHCenter;
  if (it.alignment & Qt::AlignLeft) h = Qt::AlignLeft;
  if (it.alignment & Qt::AlignRight) h = Qt::AlignRight;
  drawFittedText(p, frame.adjusted(inset, 0, -inset, 0), h, text);
}

}  // namespace tarvex::report
