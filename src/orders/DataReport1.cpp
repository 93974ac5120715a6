/*
 * Builds the printed order's design from fixed tables of positioned labels, fields and lines,
 * fills it from a row source and header texts, and previews, prints or writes it as a PDF.
 * makeOrderReport creates the design, setOrderReportHeader and setOrderReportLogo fill the page
 * header, and renderOrderReportPdf runs those steps without a window. The DataReport1 window owns
 * one report, which the preview paints and every print and export reads, so changes through
 * setRows, setLogo or setHeaderCaption reach all of them. Printing is two calls: askPrint prepares
 * the printer and runs the dialog, then print checks the chosen pages against the chosen paper and
 * sends them.
 */
#include "orders/DataReport1.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "entry/Fonts.h"
#include "shell/MainFrame.h"
#include "shell/MessageBox.h"
#include "shell/PrintSystem.h"
#include "shell/Program.h"
#include "shell/ShortDate.h"

namespace tarvex {

using report::Band;
using report::Item;
using report::ItemKind;
using report::Report;
using report::Section;

namespace {

// Pixels per inch of the logo bitmap; setOrderReportLogo turns the logo frame's size into the
// largest picture size it keeps.
constexpr double kDpiLogo = 300;  // the logo is kept at no more than this resolution

// One row of the design tables: kind, name, caption or column, frame, alignment, font.
struct ItemDesign {
  ItemKind kind;
  const char* name;
  // Read as Latin-1 for a field, which names a column, and as UTF-8 for a label, whose caption is
  // Hebrew.
  const char* text;  // label caption or field column
  int left, top, width, height;
  // Any letter other than 'L' or 'R' centres the text.
  char align;  // 'L', 'R', 'C'
  double points;
  bool bold, underline, boxed;
};

// Single-letter aliases keep each table row on one line.
constexpr ItemKind L = ItemKind::Label, F = ItemKind::Field, N = ItemKind::Line;

// Labels with an empty caption are filled later: LabelDate by makeOrderReport and all five by
// setOrderReportHeader.
const ItemDesign kPageHeader[] = {
    {L, "Label1", "תאריך הזמנה", 0, 2235, 2265, 300, 'C', 15.75, true, false, false},
    {L, "LabelDate", "", 270, 2595, 1695, 300, 'C', 14.25, true, false, false},
    {L, "Label34", "מס' הזמנה:", 5520, 2325, 1695, 300, 'R', 15.75, true, false, false},
    {L, "LabelOrder_Num", "", 4380, 2325, 1140, 300, 'C', 15.75, true, false, true},
    {L, "Label18", "עבור לקוח :", 9060, 2895, 1500, 240, 'R', 14.25, true, false, false},
    {L, "LabelClientName", "", 3885, 2910, 5055, 240, 'R', 14.25, true, false, false},
    {L, "Label20", "כתובת :", 9180, 3270, 1395, 240, 'R', 14.25, true, false, false},
    {L, "LabelAddress", "", 3885, 3285, 5070, 240, 'R', 14.25, true, false, false},
    {L, "Label22", "טלפון :", 9120, 3615, 1455, 240, 'R', 14.25, true, false, false},
    {L, "LabelTel", "", 3885, 3630, 5070, 240, 'R', 14.25, true, false, false},
};

// The detail band repeats once per row: lines draw the block's frame and dividers, and each field
// prints the named column of the current row.
const ItemDesign kDetail[] = {
    {N, "Line4", "", 0, 0, 10772, 0, 'L', 0, false, false, false},
    {N, "Line6", "", 0, 2238, 10772, 0, 'L', 0, false, false, false},
    {N, "Line3", "", 0, 0, 0, 2238, 'L', 0, false, false, false},
    {N, "Line5", "", 10772, 0, 0, 2250, 'L', 0, false, false, false},
    {N, "Line2", "", 5040, 0, 0, 1800, 'L', 0, false, false, false},
    {N, "Line7", "", 8736, 654, 0, 1596, 'L', 0, false, false, false},
    {N, "Line1", "", 0, 1794, 8748, 0, 'L', 0, false, false, false},
    {L, "Label35", "מס' פריט :", 9510, 30, 1194, 240, 'R', 12, true, false, false},
    {F, "Text24", "Num", 8868, 30, 564, 240, 'C', 12, true, false, true},
    {L, "Label33", "בתאריך :", 7740, 30, 900, 300, 'R', 12, true, false, false},
    {F, "Text3", "Order_Date", 6180, 30, 1560, 300, 'C', 12, false, false, false},
    {L, "Label5", "סדרה:", 10035, 324, 693, 300, 'R', 12, true, true, false},
    {F, "Text1", "Name", 5112, 324, 4908, 300, 'R', 12, true, false, false},
    {F, "Text2", "Kind", 8736, 624, 2028, 606, 'C', 11.25, true, false, true},
    {L, "Label6", "רוחב ", 6024, 588, 612, 300, 'R', 12, false, true, false},
    {L, "Label7", "גובה ", 5064, 588, 624, 300, 'R', 12, false, true, false},
    {L, "Label2", "פתח אור :", 6948, 852, 1512, 300, 'R', 11.25, false, true, false},
    {F, "Width1", "MyWidth", 6096, 852, 804, 240, 'C', 12, false, false, false},
    {F, "Height1", "MYHeight", 5136, 852, 804, 240, 'C', 12, false, false, false},
    {L, "Label17", "פתח פנימי  :", 6972, 1092, 1500, 300, 'R', 11.25, false, true, false},
    {F, "Width2", "MyWidth_2", 6108, 1152, 804, 252, 'C', 12, false, false, false},
    {F, "Height2", "MYHeight_2", 5148, 1152, 804, 252, 'C', 12, false, false, false},
    {L, "Label31", " ארגז מונו בלוק :", 6972, 1404, 1500, 300, 'R', 11.25, false, true, false},
    {F, "Text31", "Argaz_Width", 6132, 1464, 804, 240, 'C', 12, false, false, false},
    {F, "Text32", "Argaz_Height", 5172, 1464, 804, 240, 'C', 12, false, false, false},
    {L, "Label8", "רוחב", 3527, 50, 585, 300, 'R', 12, true, true, false},
    {L, "Label9", "גובה", 2961, 50, 555, 300, 'R', 12, true, true, false},
    {L, "Label10", "כמות", 2394, 50, 570, 300, 'C', 12, true, true, false},
    {L, "Label11", "סוג", 1300, 50, 585, 300, 'R', 12, true, true, false},
    {L, "Label12", "צבע", 200, 50, 570, 300, 'R', 12, true, true, false},
    {L, "Label13", "משקוף", 4296, 360, 696, 300, 'L', 12, true, true, false},
    {L, "Label14", "כנף", 4296, 636, 696, 300, 'L', 12, true, true, false},
    {L, "Label16", "רשת", 4296, 960, 696, 300, 'L', 12, true, true, false},
    {L, "Label15", "זכוכית", 4296, 1260, 696, 300, 'L', 12, true, true, false},
    // The parts table: rows frame, sash, screen, glass; columns width, height, count, kind, colour.
    {F, "Text4", "Mashkof_W", 3588, 420, 600, 300, 'R', 12, false, false, true},
    {F, "Text5", "Mashkof_H", 3012, 420, 576, 300, 'R', 12, false, false, true},
    {F, "Text6", "Mahkof_Count", 2388, 420, 600, 300, 'C', 12, false, false, true},
    {F, "Text7", "Mashof_Kind", 1200, 420, 1200, 300, 'R', 12, false, false, true},
    {F, "Text8", "Mahkof_Color", 0, 420, 1200, 300, 'R', 12, false, false, true},
    {F, "Text9", "Kanaf_W", 3588, 684, 600, 300, 'R', 12, false, false, true},
    {F, "Text10", "Kanaf_H", 3012, 684, 576, 300, 'R', 12, false, false, true},
    {F, "Text11", "Kanaf_Count", 2388, 684, 600, 300, 'C', 12, false, false, true},
    {F, "Text12", "Kanaf_Kind", 1200, 684, 1200, 300, 'R', 12, false, false, true},
    {F, "Text13", "Kanaf_Color", 0, 684, 1200, 300, 'R', 12, false, false, true},
    {F, "Text19", "Reshet_W", 3588, 984, 600, 300, 'R', 12, false, false, true},
    {F, "Text20", "Reshet_H", 3012, 984, 576, 300, 'R', 12, false, false, true},
    {F, "Text21", "Reshet_Count", 2388, 984, 600, 300, 'C', 12, false, false, true},
    {F, "Text22", "Reshet_Kind", 1200, 984, 1200, 300, 'R', 12, false, false, true},
    {F, "Text23", "Reshet_Color", 0, 984, 1200, 300, 'R', 12, false, false, true},
    {F, "Text14", "Glass_W", 3588, 1320, 600, 300, 'R', 12, false, false, true},
    {F, "Text15", "Glass_H", 3012, 1320, 576, 300, 'R', 12, false, false, true},
    {F, "Text16", "Glass_Count", 2388, 1320, 600, 300, 'C', 12, false, false, true},
    {F, "Text17", "Glass_Kind", 1200, 1320, 1200, 300, 'R', 12, false, false, true},
    {F, "Text18", "Glass_Color", 0, 1320, 1200, 300, 'R', 12, false, false, true},
    // Bottom row: U profile and slats.
    {L, "Label25", "עובי U", 7956, 1848, 696, 300, 'C', 12, true, true, false},
    {F, "Text25", "U_Thick", 7452, 1848, 504, 300, 'C', 12, false, false, false},
    {L, "Label26", "חיתוך U", 6600, 1848, 900, 300, 'C', 12, true, true, false},
    {F, "Text26", "U_Cut", 6156, 1848, 492, 300, 'C', 12, false, false, false},
    {L, "Label27", "וזה U", 5556, 1848, 564, 300, 'C', 12, true, true, false},
    {F, "Text27", "U_Vasa", 5088, 1836, 504, 300, 'C', 12, false, false, false},
    {L, "Label29", "רוחב שלב", 3708, 1872, 1140, 300, 'C', 12, true, true, false},
    {F, "Text29", "Shalav_Width", 3216, 1872, 492, 300, 'C', 12, false, false, false},
    {L, "Label30", "כמות שלב", 2016, 1872, 1140, 300, 'C', 12, true, true, false},
    {F, "Text30", "Shalav_Count", 1512, 1872, 504, 300, 'C', 12, false, false, false},
    {L, "Label28", "עובי שלב", 408, 1872, 1140, 300, 'C', 12, true, true, false},
    {F, "Text28", "Shalav_Thick", 12, 1872, 504, 300, 'C', 12, false, false, false},
};

// Label3 and Label36 have no caption; makeOrderReport marks them to print the page number and the
// page count.
const ItemDesign kPageFooter[] = {
    {L, "Label4", "דף מספר :", 5484, 0, 1128, 300, 'L', 14.25, false, false, false},
    {L, "Label3", "", 4944, 0, 540, 300, 'R', 14.25, false, false, false},
    {L, "Label37", "מתוך :", 4164, 0, 768, 300, 'L', 14.25, false, false, false},
    {L, "Label36", "", 3624, 0, 540, 300, 'R', 14.25, false, false, false},
};

// Copies a table row into a report item, picking field or caption by kind and mapping the
// alignment letter to a Qt flag.
Item makeItem(const ItemDesign& s) {
  Item it;
  it.name = QString::fromLatin1(s.name);
  it.kind = s.kind;
  if (s.kind == ItemKind::Field)
    it.field = QString::fromLatin1(s.text);
  else
    it.caption = QString::fromUtf8(s.text);
  it.left = s.left;
  it.top = s.top;
  it.width = s.width;
  it.height = s.height;
  // For example 'R' gives Qt::AlignRight, and ' ' or 'C' gives Qt::AlignHCenter.
  it.alignment = s.align == 'L' ? Qt::AlignLeft : s.align == 'R' ? Qt::AlignRight : Qt::AlignHCenter;
  it.font.points = s.points;
  it.font.bold = s.bold;
  it.font.underline = s.underline;
  it.boxed = s.boxed;
  return it;
}

// The array-reference parameter lets the table's length come from its type, so adding a row to a
// table needs no count.
template <std::size_t n>
void fill(Section& section, int height, const ItemDesign (&designs)[n]) {
  section.height = height;
  // Appends after what the section already holds, so items pushed before a fill keep their places
  // ahead of the table's items.
  for (const auto& s : designs) section.items.push_back(makeItem(s));
}

}  // namespace

// Each call builds a new design with no rows, today's date in LabelDate, and an empty logo.
std::unique_ptr<Report> makeOrderReport() {
  // Runs before any item is measured, so the report's font lookups see the substitutions.
  installFontSubstitutions();  // "David" prints in David CLM
  auto r = std::make_unique<Report>();
  r->setWidth(10800);
  r->section(Band::ReportHeader).name = QStringLiteral("Section4");
  r->section(Band::PageHeader).name = QStringLiteral("Section2");
  r->section(Band::Detail).name = QStringLiteral("Section1");
  r->section(Band::PageFooter).name = QStringLiteral("Section3");
  r->section(Band::ReportFooter).name = QStringLiteral("Section5");

  // The picture item and its rule are pushed before fill, so in the page header they come before
  // the table's labels.
  Section& header = r->section(Band::PageHeader);
  header.height = 4020;
  Item logo;
  logo.name = QStringLiteral("ImageCompanyLogo");
  logo.kind = ItemKind::Picture;
  logo.left = 30;
  logo.top = 105;
  logo.width = 10710;
  logo.height = 2010;
  header.items.push_back(logo);
  Item rule = makeItem({N, "Line8", "", 30, 2190, 10770, 0, 'L', 0, false, false, false});
  header.items.push_back(rule);
  fill(header, 4020, kPageHeader);
  // Today's date is only a default; setOrderReportHeader or setHeaderCaption replaces it with the
  // order's date.
  header.item(QStringLiteral("LabelDate"))->caption = report::generalText(toQDate(store::Date::today()));

  fill(r->section(Band::Detail), 2250, kDetail);
  fill(r->section(Band::PageFooter), 450, kPageFooter);
  // Looked up by name across the whole report; both labels sit in the page footer, and the report
  // fills them as it prints each page.
  r->item(QStringLiteral("Label3"))->special = report::Special::PageNumber;
  r->item(QStringLiteral("Label36"))->special = report::Special::PageCount;
  return r;
}

// Assumes the report holds the item ImageCompanyLogo, as every report from makeOrderReport does.
void setOrderReportLogo(Report& r, const QString& path) {
  Item* logo = r.item(QStringLiteral("ImageCompanyLogo"));
  QImage picture;
  // An empty path skips reading, so the null picture stored below clears any earlier logo.
  if (!path.isEmpty()) {
    QImageReader reader(path);
    // Applies the file's orientation tag, so a rotated photo is measured and drawn upright.
    reader.setAutoTransform(true);
    picture = reader.read();  // null for a missing file or one that is not a picture
  }
  // The size cap is the frame's size at kDpiLogo pixels per inch, so a bigger frame keeps a bigger
  // picture.
  if (!picture.isNull()) {
    // A large photo is kept at print resolution, so every page carries a modest copy.
    const QSize most(int(logo->width * kDpiLogo / report::kTwipsPerInch),
                     int(logo->height * kDpiLogo / report::kTwipsPerInch));
    // Only shrinks: a picture already within the cap on both sides is kept at its own size, and
    // one too large on either side is scaled to fit inside the cap with its proportions.
    if (picture.width() > most.width() || picture.height() > most.height())
      picture = picture.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  logo->picture = picture;
}

// Writes the five header captions by name; every one must exist in the page header, as
// makeOrderReport builds it.
void setOrderReportHeader(Report& r, const OrderReportHeader& h) {
  Section& s = r.section(Band::PageHeader);
  s.item(QStringLiteral("LabelDate"))->caption = h.date;
  s.item(QStringLiteral("LabelOrder_Num"))->caption = h.orderNumber;
  s.item(QStringLiteral("LabelClientName"))->caption = h.clientName;
  s.item(QStringLiteral("LabelAddress"))->caption = h.address;
  s.item(QStringLiteral("LabelTel"))->caption = h.tel;
}

QString orderJobName(const QString& orderNumber) {
  // Spaces around the number do not reach the job name.
  const QString number = orderNumber.trimmed();
  // For example " 26 " gives the word and "26", and an empty or blank number gives the word alone.
  return number.isEmpty() ? QStringLiteral("הזמנה") : QStringLiteral("הזמנה %1").arg(number);
}

// Builds a separate report for this call, so it never touches a preview window's report.
bool renderOrderReportPdf(const QString& pdfPath, std::unique_ptr<report::RowSource> rows,
                          const OrderReportHeader& header, const QString& logoPath, int* pages) {
  auto r = makeOrderReport();
  // Rows, header and logo are all set before writePdf, which lays out pages from them.
  r->setDataSource(std::move(rows));
  setOrderReportHeader(*r, header);
  setOrderReportLogo(*r, logoPath);
  const bool ok = r->writePdf(pdfPath, orderJobName(header.orderNumber));
  // The page count is reported even when writing failed.
  if (pages) *pages = r->pageCount();
  return ok;
}

// ---- preview window ---------------------------------------------------------

// A window of its own that the window manager keeps with the main window, so
// its print dialog and message boxes stand over it and belong to the program.
DataReport1::DataReport1(QWidget* parent)
    : QWidget(parent ? parent : dialogParent(), Qt::Window), report_(makeOrderReport()) {
  // Actions and widgets get object names so they can be found by name with findChild.
  setObjectName(QStringLiteral("DataReport1"));
  setWindowTitle(QStringLiteral(" דו\"ח הזמנות"));
  // Right to left, so the toolbar begins at the right edge, in reading order for the Hebrew
  // captions.
  setLayoutDirection(Qt::RightToLeft);

  preview_ = new report::ReportView(report_.get(), this);
  preview_->setObjectName(QStringLiteral("Preview"));
  // Either a page change or a new layout can change "page N of M", so both signals update the
  // label.
  connectGuarded(
      preview_, &report::ReportView::currentPageChanged, this, [this] { updatePageLabel(); }, windowTitle());
  connectGuarded(
      preview_, &report::ReportView::previewChanged, this, [this] { updatePageLabel(); }, windowTitle());

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("Toolbar"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Each toolbar action gets its object name and a guarded connection labelled by its own caption.
  auto add = [&](const char* name, const QString& text, auto slot) {
    QAction* a = bar->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    connectGuarded(a, &QAction::triggered, this, slot, text);
    return a;
  };
  add("CmdPrint", QStringLiteral("הדפס..."), [this] { CmdPrint_Click(); });
  add("CmdExport", QStringLiteral("שמור כקובץ PDF..."), [this] { CmdExport_Click(); });
  bar->addSeparator();
  // Page numbers start at 1; the last page is the preview's page count.
  add("CmdFirstPage", QStringLiteral("דף ראשון"), [this] { preview_->setCurrentPage(1); });
  add("CmdPrevPage", QStringLiteral("דף קודם"), [this] { preview_->setCurrentPage(preview_->currentPage() - 1); });
  // The page label sits between the previous and next buttons.
  pageLabel_ = new QLabel(bar);
  pageLabel_->setObjectName(QStringLiteral("LabelPage"));
  pageLabel_->setContentsMargins(8, 0, 8, 0);
  bar->addWidget(pageLabel_);
  add("CmdNextPage", QStringLiteral("דף הבא"), [this] { preview_->setCurrentPage(preview_->currentPage() + 1); });
  add("CmdLastPage", QStringLiteral("דף אחרון"), [this] { preview_->setCurrentPage(preview_->pageCount()); });
  bar->addSeparator();
  add("CmdZoomIn", QStringLiteral("הגדל"), [this] { preview_->zoomIn(); });
  add("CmdZoomOut", QStringLiteral("הקטן"), [this] { preview_->zoomOut(); });
  add("CmdFitWidth", QStringLiteral("רוחב הדף"), [this] { preview_->fitToWidth(); });
  add("CmdFitPage", QStringLiteral("דף שלם"), [this] { preview_->fitInView(); });
  bar->addSeparator();
  add("CmdClose", QStringLiteral("סגור"), [this] { close(); });

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(bar);
  // Stretch 1 gives the preview all space the toolbar does not take.
  box->addWidget(preview_, 1);

  QSize size(960, 900);
  // For example, on a screen whose free area is 1280 by 800 the window opens at 960 by 720, which
  // is 90 percent of the height.
  if (const QScreen* screen = this->screen()) size = size.boundedTo(screen->availableGeometry().size() * 0.9);
  resize(size);
}

DataReport1::~DataReport1() {
  // The preview points into the report, which goes before the children do.
  preview_->disconnect(this);
  delete preview_;
}

// The report takes ownership of the row source; the earlier one is replaced.
void DataReport1::setRows(std::unique_ptr<report::RowSource> rows) {
  report_->setDataSource(std::move(rows));
  // Each setter ends with refresh, so a visible preview shows the change at once.
  refresh();
}

void DataReport1::setLogo(const QString& path) {
  setOrderReportLogo(*report_, path);
  refresh();
}

// Only labels of the page header can be set here; a field, line or picture with that name is
// refused and nothing changes.
bool DataReport1::setHeaderCaption(const QString& itemName, const QString& text) {
  Item* it = report_->section(Band::PageHeader).item(itemName);
  if (!it || it->kind != ItemKind::Label) return false;
  it->caption = text;
  refresh();
  return true;
}

// A visible preview shows the report as it now stands.
void DataReport1::refresh() {
  // A hidden window skips the layout; Show lays it out when the window appears.
  if (isVisible()) preview_->updatePreview();
}

void DataReport1::Show() {
  // Laid out as the default printer will print it, so the pages on screen are the pages on paper.
  report_->setPaper(defaultPrinterPaper());
  show();
  preview_->updatePreview();
  // Always opens on page 1, whatever page an earlier showing stopped on.
  preview_->setCurrentPage(1);
  raise();
  activateWindow();
}

int DataReport1::pageCount() { return report_->pageCount(); }

// Takes the job name from the LabelOrder_Num caption as it stands now.
bool DataReport1::exportPdf(const QString& path) { return report_->writePdf(path, jobName()); }

void DataReport1::updatePageLabel() {
  const int count = preview_->pageCount();
  // For example page 2 of 5 reads "2" and "5" in the Hebrew pattern; with no pages the label is
  // blank.
  pageLabel_->setText(count > 0 ? QStringLiteral("דף %1 מתוך %2").arg(preview_->currentPage()).arg(count) : QString());
}

void DataReport1::CmdPrint_Click() {
  // Both halves share one printer object, so the paper and range chosen in the dialog reach print.
  QPrinter printer(QPrinter::HighResolution);
  if (askPrint(printer)) print(printer);
}

// Needs the LabelOrder_Num item to exist, as makeOrderReport always makes it.
QString DataReport1::jobName() const { return orderJobName(report_->item(QStringLiteral("LabelOrder_Num"))->caption); }

bool DataReport1::askPrint(QPrinter& printer) {
  // Starts from the default paper, and pageLayoutOn adds the report's margins on it, so the first
  // page count matches the preview laid out by Show.
  useDefaultPaper(printer);
  printer.setPageLayout(report_->pageLayoutOn(printer.pageLayout()));
  printer.setDocName(jobName());
  // Kept at least 1, so the dialog's range is valid even for a report with no pages.
  const int pages = std::max(1, report_->pageCount(printer.pageLayout()));
  QPrintDialog dialog(&printer, this);
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                    QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintShowPageSize |
                    QAbstractPrintDialog::PrintCollateCopies);
  dialog.setMinMax(1, pages);
  dialog.setFromTo(1, pages);
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  // Free-form page lists go to the print system, which a queue without filters ignores
  // and which would pick again among the pages sent: the range above says the same.
  for (const char* name : {"pagesRadioButton", "pagesLineEdit"})
    if (auto* w = dialog.findChild<QWidget*>(QString::fromLatin1(name))) w->hide();

  // Another printer has another paper: the range offers the pages on it. A
  // range typed already is kept as typed, for print to check, never cut short.
  auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
  auto* range = dialog.findChild<QRadioButton*>(QStringLiteral("printRange"));
  auto* from = dialog.findChild<QSpinBox*>(QStringLiteral("from"));
  auto* to = dialog.findChild<QSpinBox*>(QStringLiteral("to"));
  // The range follows printer changes only when all four widgets were found.
  if (printers && range && from && to)
    connectGuarded(
        printers, &QComboBox::currentIndexChanged, &dialog,
        [this, &printer, range, from, to] {
          // A real printer is measured on that printer's default paper; for output to a file the
          // printer's current layout is used.
          const QPageLayout paper = printer.outputFormat() == QPrinter::NativeFormat
                                        ? defaultPaperOf(printer.printerName())
                                        : printer.pageLayout();
          const int count = std::max(1, report_->pageCount(report_->pageLayoutOn(paper)));
          const bool typed = range->isChecked();
          // For example with 3 pages on the new paper and a typed range of 2 to 5, both maxima
          // become 5, so the typed 5 stays for print to refuse; with All chosen the range becomes
          // 1 to 3.
          const int most = typed ? std::max({count, from->value(), to->value()}) : count;
          from->setMaximum(most);
          to->setMaximum(most);
          if (!typed) {
            from->setValue(1);
            to->setValue(count);
          }
        },
        dialog.windowTitle());

  // Printing to a file starts from a file named after the order, not from a bare folder.
  if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
    // With no name yet, the home folder is used.
    const QString folder = file->text().isEmpty() ? QDir::homePath() : file->text();
    // For example "/home/u" becomes "/home/u/" plus the job name and ".pdf"; a path naming a file
    // is left as it is.
    if (folder.endsWith(QLatin1Char('/')) || QFileInfo(folder).isDir())
      file->setText(QDir(folder).filePath(jobName() + QStringLiteral(".pdf")));
  }
  // Only Accepted counts; cancel returns false and nothing is printed.
  return dialog.exec() == QDialog::Accepted;
}

bool DataReport1::print(QPrinter& printer) {
  // The dialog may have changed the printer or its paper: the margins follow.
  const QPageLayout paper = report_->pageLayoutOn(printer.pageLayout());
  printer.setPageLayout(paper);
  // The page count is taken on the final paper, which may differ from the preview's.
  const int count = report_->pageCount(paper);
  QPageRanges pages;
  // With neither a range nor the current page chosen, pages stays empty and every page is printed.
  if (printer.printRange() == QPrinter::PageRange) {
    pages = printer.pageRanges();
    // For example pages 4 to 6 asked with 5 pages on this paper is refused whole, and nothing is
    // printed.
    if (!pages.isEmpty() && pages.lastPage() > count) {
      const QString asked = pages.firstPage() == pages.lastPage()
                                ? QStringLiteral("את דף %1").arg(pages.firstPage())
                                : QStringLiteral("את הדפים %1 עד %2").arg(pages.firstPage()).arg(pages.lastPage());
      MsgBox(QStringLiteral("לא ניתן להדפיס %1: על הנייר שנבחר יש בדו\"ח %2 דפים בלבד.\nלא הודפס דבר.")
                 .arg(asked)
                 .arg(count),
             kRefusalFlags, QStringLiteral("הדפסה"));
      return false;
    }
  } else if (printer.printRange() == QPrinter::CurrentPage) {
    // What the preview shows, wherever it falls on the paper chosen.
    pages = report_->samePagesOn(std::max(1, preview_->currentPage()), paper);
  }

  const QString cannot = QStringLiteral("לא ניתן להדפיס את הדו\"ח.");
  // An empty text means the print system raised no objection before printing.
  QString refusal = printRefusal(printer);
  if (refusal.isEmpty()) {
    // A failed render names the file when printing to one and the printer otherwise; a successful
    // one is still checked for a refusal after sending.
    if (!report_->render(printer, true, pages))
      refusal = printer.outputFileName().isEmpty()
                    ? QStringLiteral("המדפסת לא קיבלה את העבודה.")
                    : QStringLiteral("לא ניתן לכתוב את הקובץ:\n") + printer.outputFileName();
    else
      refusal = sentJobRefusal(printer);
  }
  if (!refusal.isEmpty()) {
    MsgBox(cannot + QLatin1Char('\n') + refusal, kRefusalFlags, QStringLiteral("הדפסה"));
    return false;
  }
  // A paused queue is not an error: the job was sent, so after this notice print still returns
  // true.
  if (const auto paused = queuePaused(printer)) {
    // The administrator's words stand inside a Hebrew line, which keeps its reading order.
    const QString why = paused->isEmpty() ? QString() : QStringLiteral(" (") + *paused + QLatin1Char(')');
    MsgBox(QStringLiteral("הדו\"ח נשלח למדפסת %1, אך המדפסת מושהית%2.\n"
                          "העבודה ממתינה בתור ההדפסה ותודפס כשהמדפסת תחזור לפעול.")
               .arg(printer.printerName(), why),
           vbOKOnly | vbInformation | kRightToLeft, QStringLiteral("הדפסה"));
  }
  return true;
}

void DataReport1::CmdExport_Click() {
  // The proposed file name is the job name plus ".pdf".
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("שמירת הדו\"ח כ-PDF"),
                                                    jobName() + QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"));
  // An empty path means the user cancelled, so nothing is written and no message appears.
  if (path.isEmpty()) return;
  // Fails here only when writing fails; the message names the path.
  if (!exportPdf(path)) MsgBox(QStringLiteral("לא ניתן לכתוב את הקובץ:\n") + path, kRefusalFlags);
}

}  // namespace tarvex
