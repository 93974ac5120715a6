#include "orders/FormView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "entry/Fonts.h"
#include "orders/CutsColumns.h"
#include "orders/FrOrder.h"
#include "orders/LineCalc.h"
#include "orders/LinePreviewValues.h"
#include "orders/PictureButton.h"
#include "shell/DBCombo.h"
#include "shell/DataSource.h"
#include "shell/MessageBox.h"
#include "shell/PrintSystem.h"
#include "shell/Program.h"
#include "shell/ShortDate.h"
#include "shell/Windows.h"
#include "shell/report/TextFit.h"
#include "store/Globals.h"

namespace tarvex {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

std::string decimalSeparator() { return QLocale().decimalPoint().toStdString(); }

QIcon printerPicture() {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.2));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(6.5, 2.5, 11, 8));  // paper going in
  p.setBrush(QColor(150, 150, 150));
  p.drawRoundedRect(QRectF(2.5, 9.5, 19, 9), 2, 2);  // body
  p.setBrush(Qt::white);
  p.drawRect(QRectF(6.5, 15.5, 11, 6));  // paper coming out
  p.setBrush(QColor(0, 160, 0));
  p.drawEllipse(QPointF(18.5, 12.5), 1, 1);
  return QIcon(pm);
}

QIcon curvedArrowPicture() {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath arc;
  arc.moveTo(19, 19);
  arc.cubicTo(19, 6, 10, 5, 7, 9);
  p.setPen(QPen(QColor(0, 90, 170), 2.6, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(arc);
  QPainterPath head;
  head.moveTo(3, 12);
  head.lineTo(5, 4);
  head.lineTo(11, 9.5);
  head.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 90, 170));
  p.drawPath(head);
  return QIcon(pm);
}

// A label that shows a value and stays legible whatever it holds: a text
// too wide for it is narrowed a little, and then a number is rounded (never
// past its hundredths) and any other text cut keeping its beginning, so it
// never widens the fixed window; a text with Hebrew in it reads right to
// left also when it begins with a Latin letter or a digit.
class ValueLabel : public QLabel {
 public:
  explicit ValueLabel(QWidget* parent) : QLabel(parent) {}
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    const Qt::Alignment h = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    report::drawFittedText(p, contentsRect(), h, text());
  }
};

}  // namespace

struct FormView::Ui {
  QLabel* LabelDate = nullptr;
  QLabel* LabelName = nullptr;
  QLabel* LabelOpenWidth = nullptr;
  QLabel* LabelOpenHeight = nullptr;
  // Per part (frame, sash, glass, screen).
  std::array<QLabel*, 4> LabelWidth{};
  std::array<QLabel*, 4> LabelHeight{};
  std::array<QLabel*, 4> LabelCount{};
  std::array<QLabel*, 4> LabelKind{};
  std::array<QLabel*, 4> LabelColor{};
  PictureButton* CmdPrint = nullptr;
  PictureButton* CmdClose = nullptr;
};

FormView::FormView(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui>()) {
  buildControls();
  Form_Load();
}

FormView::~FormView() = default;

void FormView::buildControls() {
  setObjectName(QStringLiteral("FormView"));
  setWindowTitle(QStringLiteral("הזמנה"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowFlags(kFixedDialogFlags);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);

  const Qt::Alignment right = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
  auto label = [this, right](const char* name, const QString& text, double points, bool bold = false,
                             bool underline = false, bool value = false) {
    QLabel* l = value ? new ValueLabel(this) : new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = programFont(QStringLiteral("David"), points, bold);
    f.setUnderline(underline);
    l->setFont(f);
    l->setAlignment(right);
    return l;
  };
  // A label showing a number reads left to right, so a minus stays in front.
  auto number = [](QLabel* l) {
    l->setLayoutDirection(Qt::LeftToRight);
    return l;
  };

  QLabel* title = label("Label1", QStringLiteral("הזמנה"), 20.25, true);
  title->setAlignment(Qt::AlignCenter);
  QLabel* dateCaption = label("Label17", QStringLiteral("תאריך :"), 14.25, true);
  ui_->LabelDate = number(label("LabelDate", QString(), 14.25, true, false, true));
  QLabel* seriesCaption = label("Label13", QStringLiteral("שם סדרה :"), 14.25);
  ui_->LabelName = label("LabelName", QString(), 14.25, false, false, true);
  QLabel* widthCaption = label("Label2", QStringLiteral("רוחב הפתח"), 14.25, false, true);
  QLabel* heightCaption = label("Label3", QStringLiteral("גובה הפתח"), 14.25, false, true);
  ui_->LabelOpenWidth = number(label("LabelOpenWidth", QString(), 14.25, false, false, true));
  ui_->LabelOpenHeight = number(label("LabelOpenHeight", QString(), 14.25, false, false, true));
  for (QLabel* l : {widthCaption, heightCaption, ui_->LabelOpenWidth, ui_->LabelOpenHeight})
    l->setAlignment(Qt::AlignCenter);

  QLabel* partHeading = label("Label15", QStringLiteral("פריט"), 14.25, false, true);
  QLabel* widthHeading = label("Label11", QStringLiteral("רוחב"), 14.25, false, true);
  QLabel* heightHeading = label("Label10", QStringLiteral("גובה"), 14.25, false, true);
  QLabel* countHeading = label("Label4", QStringLiteral("כמות"), 14.25, false, true);
  QLabel* kindHeading = label("Label5", QStringLiteral("סוג"), 14.25, false, true);
  QLabel* colourHeading = label("Label14", QStringLiteral("צבע"), 14.25, false, true);
  QLabel* frameRow = label("Label6", QStringLiteral("משקוף :"), 14.25);
  QLabel* sashRow = label("Label7", QStringLiteral("כנף :"), 14.25);
  QLabel* glassRow = label("Label8", QStringLiteral("זכוכית :"), 14.25);
  QLabel* screenRow = label("Label9", QStringLiteral("רשת :"), 14.25);
  for (int i = 0; i < 4; ++i) {
    auto name = [i](const char* base) { return QStringLiteral("%1_%2").arg(QLatin1String(base)).arg(i); };
    auto make = [&](const char* base) {
      const QByteArray n = name(base).toLatin1();
      return label(n.constData(), QString(), 12, false, false, true);
    };
    ui_->LabelWidth[i] = number(make("LabelWidth"));
    ui_->LabelHeight[i] = number(make("LabelHeight"));
    ui_->LabelCount[i] = number(make("LabelCount"));
    ui_->LabelKind[i] = make("LabelKind");
    ui_->LabelColor[i] = make("LabelColor");
  }

  ui_->CmdPrint = createPictureButton(QStringLiteral("CmdPrint"), QStringLiteral("הדפס"), printerPicture(), this);
  ui_->CmdClose = createPictureButton(QStringLiteral("CmdClose"), QStringLiteral("סגור"), curvedArrowPicture(), this);
  // Hidden while printing without moving anything else.
  for (PictureButton* b : {ui_->CmdPrint, ui_->CmdClose}) {
    QSizePolicy sp = b->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    b->setSizePolicy(sp);
  }
  connectGuarded(
      ui_->CmdPrint, &QPushButton::clicked, this, [this] { CmdPrint_Click(); }, ui_->CmdPrint->text());
  connectGuarded(
      ui_->CmdClose, &QPushButton::clicked, this, [this] { CmdClose_Click(); }, ui_->CmdClose->text());

  // Title at the top centre, the date at the top left.
  auto* top = new QGridLayout;
  top->setColumnStretch(0, 1);
  top->setColumnStretch(2, 1);
  auto* date = new QHBoxLayout;
  date->addStretch(1);
  date->addWidget(dateCaption);
  date->addWidget(ui_->LabelDate);
  top->addWidget(title, 0, 1);
  top->addLayout(date, 0, 2);

  // The series name, left of its caption which stands right of the centre.
  auto* series = new QGridLayout;
  series->setColumnStretch(0, 1);
  series->setColumnStretch(1, 1);
  series->addWidget(seriesCaption, 0, 0, Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
  series->addWidget(ui_->LabelName, 0, 1);

  // The opening: width at the right, height at its left, values under them.
  auto* opening = new QGridLayout;
  opening->setHorizontalSpacing(40);
  opening->addWidget(widthCaption, 0, 1);
  opening->addWidget(heightCaption, 0, 2);
  opening->addWidget(ui_->LabelOpenWidth, 1, 1);
  opening->addWidget(ui_->LabelOpenHeight, 1, 2);
  opening->setColumnStretch(0, 1);
  opening->setColumnStretch(3, 1);
  opening->setColumnMinimumWidth(1, 150);
  opening->setColumnMinimumWidth(2, 150);

  // The table: a heading row and the four parts, columns from the right.
  auto* table = new QGridLayout;
  table->setHorizontalSpacing(18);
  table->setVerticalSpacing(12);
  QLabel* headings[6] = {partHeading, widthHeading, heightHeading, countHeading, kindHeading, colourHeading};
  const int widths[6] = {90, 120, 120, 60, 150, 150};
  for (int c = 0; c < 6; ++c) {
    table->addWidget(headings[c], 0, c);
    table->setColumnMinimumWidth(c, widths[c]);
  }
  QLabel* rowNames[4] = {frameRow, sashRow, glassRow, screenRow};
  for (int i = 0; i < 4; ++i) {
    QLabel* cells[6] = {rowNames[i],        ui_->LabelWidth[i], ui_->LabelHeight[i],
                        ui_->LabelCount[i], ui_->LabelKind[i],  ui_->LabelColor[i]};
    for (int c = 0; c < 6; ++c) table->addWidget(cells[c], i + 1, c);
  }

  // The buttons side by side under the table, "סגור" left of "הדפס".
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ui_->CmdPrint);
  buttons->addSpacing(24);
  buttons->addWidget(ui_->CmdClose);
  buttons->addStretch(1);

  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(24, 16, 24, 16);
  all->addLayout(top);
  all->addLayout(series);
  all->addSpacing(10);
  all->addLayout(opening);
  all->addSpacing(18);
  all->addLayout(table);
  all->addSpacing(18);
  all->addStretch(1);
  all->addLayout(buttons);

  setTabOrder(ui_->CmdPrint, ui_->CmdClose);
  setFixedSize(QSize(800, 420).expandedTo(sizeHint()));
}

void FormView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (centred_) return;
  centred_ = true;
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  ui_->CmdPrint->setFocus();
}

void FormView::Form_Load() {
  ui_->LabelName->clear();
  ui_->LabelOpenWidth->clear();
  ui_->LabelOpenHeight->clear();
  for (int i = 0; i < 4; ++i)
    for (QLabel* l :
         {ui_->LabelKind[i], ui_->LabelColor[i], ui_->LabelCount[i], ui_->LabelWidth[i], ui_->LabelHeight[i]})
      l->clear();
  ui_->LabelDate->setText(shortDateText(store::Date::today()));
}

void FormView::showValues(const orders::LinePreview& v) {
  if (v.name) ui_->LabelName->setText(q(*v.name));
  ui_->LabelDate->setText(shortDateText(store::Date::today()));
  for (int i = 0; i < 4; ++i)
    if (v.kind[i]) ui_->LabelKind[i]->setText(q(*v.kind[i]));
  for (int i = 0; i < 4; ++i)
    if (v.color[i]) ui_->LabelColor[i]->setText(q(*v.color[i]));
  ui_->LabelOpenWidth->setText(q(v.openWidth));
  ui_->LabelOpenHeight->setText(q(v.openHeight));
  for (int i = 0; i < 4; ++i) {
    ui_->LabelWidth[i]->setText(q(v.width[i]));
    ui_->LabelHeight[i]->setText(q(v.height[i]));
  }
  for (int i = 0; i < 4; ++i) ui_->LabelCount[i]->setText(q(v.count[i]));
}

void FormView::CmdOK_Click(FrOrder& order) {
  const QString title = QStringLiteral("בחירת סדרה");
  if (order.refuseWithoutSeries()) return;
  if (!order.CalcCutSizes()) return;

  // The series row on which the computation left DataSerial gives the counts.
  const store::Value kanaf = order.chosenSeriesSashes();
  if (kanaf.isNull()) {
    MsgBox(QStringLiteral("הסדרה שנבחרה אינה קיימת עוד בטבלת הסדרות, או שחסר בה מספר הכנפיים. "
                          "לחץ על 'בחר סדרה' ובחר סדרה מחדש."),
           kRefusalFlags, title);
    return;
  }

  const FrOrder::LineInputs inputs = order.lineInputs();
  std::array<std::string, 4> kinds, colors;
  for (size_t i = 0; i < 4; ++i) {
    kinds[i] = inputs.kinds[i].toStdString();
    colors[i] = inputs.colours[i].toStdString();
  }
  const orders::LinePreview values = orders::previewOfCalculation(
      orders::lineCalc().CutSizes, inputs.series.toStdString(), kinds, colors, kanaf.toDouble(), decimalSeparator());

  FormView* view = tarvex::window<FormView>();
  view->showValues(values);
  view->jobName_ = QStringLiteral("הזמנה %1 שורה חדשה").arg(globals().CurOrderNum);
  view->show();
  view->raise();
  view->activateWindow();
}

void FormView::CmdView_Click(FrOrder& order) {
  const store::Recordset* rs = order.currentLine();
  if (!rs) return;

  // By name, in the columns' own order: a column missing from the file shows empty
  // instead of shifting the values after it.
  std::vector<store::Value> columns;
  for (int c = 0; c < orders::cuts::ColumnCount; ++c) {
    const int i = rs->fieldIndex(orders::cuts::columnName(c));
    columns.push_back(i < 0 ? store::Value() : rs->value(i));
  }
  const orders::LinePreview values = orders::previewOfStoredLine(columns, rs->value("Name"), decimalSeparator());

  FormView* view = tarvex::window<FormView>();
  view->showValues(values);
  view->jobName_ = QStringLiteral("הזמנה %1 שורה %2")
                       .arg(q(rs->value(orders::cuts::Order_Num).toText()), q(rs->value(orders::cuts::Num).toText()));
  // A window still open from a pre-calculation waits like a modal one now.
  if (view->isVisible()) view->hide();
  view->exec();
}

void FormView::CmdPrint_Click() {
  const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  if (printer.isNull()) {
    // No printer: nothing to print on; the window stays as it was.
    return;
  }
  QPrinter device(printer, QPrinter::HighResolution);
  useDefaultPaper(device);
  device.setDocName(jobName_);
  printOn(device);
}

QImage FormView::printPicture(double scale) {
  ui_->CmdPrint->hide();
  ui_->CmdClose->hide();
  QImage picture((QSizeF(size()) * scale).toSize(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  }
  ui_->CmdPrint->show();
  ui_->CmdClose->show();
  return picture;
}

void FormView::printOn(QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) {
    // A printer that cannot start: nothing is printed and the window stays as it was.
    return;
  }
  // As large as on the screen, smaller if the page is narrower; at the top, centred.
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  const double screenDpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  double scale = printer.resolution() / screenDpi;
  scale = std::min({scale, page.width() / width(), page.height() / height()});
  const QRectF target((page.width() - width() * scale) / 2, 0, width() * scale, height() * scale);
  // The picture is drawn at no more than 300 dots to the inch: sharp on paper, small in memory.
  const double pictureScale = std::min(scale, 300.0 / screenDpi);
  painter.drawImage(target, printPicture(pictureScale));
  painter.end();
}

void FormView::CmdClose_Click() { unloadWindow(this); }

}  // namespace tarvex
