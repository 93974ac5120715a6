#include "orders/FrOrder.h"

#include <QDate>
#include <algorithm>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "entry/Fonts.h"
#include "entry/KeyMoves.h"
#include "entry/NumberInput.h"
#include "orders/LineCalc.h"
#include "orders/LineWriter.h"
#include "orders/PictureButton.h"
#include "shell/CommandButton.h"
#include "shell/DBCombo.h"
#include "shell/DBGrid.h"
#include "shell/DataSource.h"
#include "shell/MessageBox.h"
#include "shell/Program.h"
#include "shell/ShortDate.h"
#include "shell/Windows.h"
#include "store/Access.h"
#include "store/Globals.h"
#include "store/OrderNumbers.h"

#include "orders/FormSelectSerial.h"
#include "orders/FormView.h"
#include "orders/FormFindOrder.h"
#include "orders/DataReport1.h"

namespace tarvex {

using orders::lineCalc;
using store::Value;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

// Messages of the order window.
const QString kZeroValue = QStringLiteral("ערך נומרי 0 !");
const QString kNoSeries = QStringLiteral("לא בחרת שום סדרה, לחץ על 'בחר סדרה' ");
const QString kSeriesTitle = QStringLiteral("בחירת סדרה");
const QString kNotANumber = QStringLiteral("הערך שהוקלד אינו מספר, יש להקליד ספרות בלבד!");
const QString kSeriesGone =
    QStringLiteral("הסדרה שנבחרה אינה קיימת יותר, לחץ על 'בחר סדרה' ובחר סדרה מחדש");
const QString kSeriesIncomplete =
    QStringLiteral("בסדרה שנבחרה חסרים נתונים, יש להשלים אותם במסך הסדרות");
const QString kNoSashes = QStringLiteral("מספר הכנפות בסדרה שנבחרה הוא 0, יש לתקן את הסדרה במסך הסדרות");
const QString kNoSlatThickness =
    QStringLiteral("עובי השלב הוא 0, לחץ על 'בחר סדרה' והקלד עובי שלב גדול מ-0");
const QString kLineLimit = QStringLiteral("לא ניתן להוסיף שורה: ההזמנה הגיעה למספר השורות המרבי (32767)");
const QString kOrderLimit =
    QStringLiteral("לא ניתן לפתוח הזמנה חדשה: מספרי ההזמנות הגיעו למספר המרבי (32767)");
const QString kDeleteLine = QStringLiteral("האם אתה בטוח שברצונך למחוק את ההזמנה הזו??");
const QString kDeleteLineTitle = QStringLiteral("מחיקת הזמנה");
const QString kDeleteAll = QStringLiteral("האם אתה בטוח שברצונך למחוק את  כל הזמנות ??");
const QString kDeleteAllTitle = QStringLiteral("מחיקת הכל");
const QString kOrderOpen = QStringLiteral("יש הזמנה פתוחה , סגור הזמנה קודם!!");
const QString kOrderOpenTitle = QStringLiteral("הזמנה פתוחה");
const QString kNoLinesToClose = QStringLiteral("לא ניתן לסגור הזמנה בגלל שאין אף שורה בהזמנה זו!");
const QString kCloseOrder = QStringLiteral("האם אתה בטוח שברצונך לסגור הזמנה זו?");
const QString kCloseOrderTitle = QStringLiteral("סגירת הזמנה");


// A date as the system writes it in short form.
QString shortDateText(const store::Date& d) {
  return tarvex::shortDateText(QDate(d.year, d.month, d.day));
}

int rowsOf(const DataSource* ds) {
  const store::Recordset* rs = ds->recordset();
  return rs ? rs->recordCount() : 0;
}

}  // namespace

FrOrder::FrOrder(QWidget* parent) : QWidget(parent) {
  buildControls();
  try {
    Form_Load();
  } catch (...) {
    detachHandlers();
    throw;
  }
}

FrOrder::~FrOrder() { detachHandlers(); }

void FrOrder::detachHandlers() {
  // The data sources raise Validate as they close; the labels may be gone by then.
  for (QObject* ds : findChildren<DataSource*>()) ds->disconnect(this);
  Timer1->disconnect(this);
}

// ---- Layout ----------------------------------------------------------------

void FrOrder::buildControls() {
  setObjectName(QStringLiteral("FrOrder"));
  setWindowTitle(QStringLiteral("הזמנות"));
  setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  setLayoutDirection(Qt::RightToLeft);

  auto label = [this](const QString& name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->setFont(programFont(QStringLiteral("David"), 12));
    return l;
  };
  auto button = [this](const QString& name, const QString& text, QStyle::StandardPixmap icon) {
    auto* b = new PictureButton(name, text, style()->standardIcon(icon), this);
    b->setFont(programFont(QStringLiteral("Arial"), 9, true));
    b->setIconSize(QSize(20, 20));
    pressOnEnter(b);
    return b;
  };
  auto box = [this](const QString& name, const QString& title) {
    auto* g = new QGroupBox(title, this);
    g->setObjectName(name);
    g->setFont(programFont(QStringLiteral("David"), 12));
    return g;
  };
  auto valueLabel = [&](const QString& name, const QString& text) {
    QLabel* l = label(name, text);
    l->setMinimumWidth(80);
    return l;
  };
  auto over = [](QWidget* top, QWidget* bottom) {
    auto* v = new QVBoxLayout;
    v->addWidget(top, 0, Qt::AlignHCenter);
    v->addWidget(bottom, 0, Qt::AlignHCenter);
    return v;
  };

  // 1. Series row.
  CmdPicSerial = button(QStringLiteral("CmdPicSerial"), QStringLiteral("בחר סדרה"), QStyle::SP_FileDialogListView);
  Label1[0] = label(QStringLiteral("Label1_0"), QStringLiteral("חישוב לפי  סידרה"));
  LabelSerial = valueLabel(QStringLiteral("LabelSerial"), QString());
  LabelSerial->setMinimumWidth(220);
  Label3 = label(QStringLiteral("Label3"), QStringLiteral("מס. נתיב"));
  LabelNativ = valueLabel(QStringLiteral("LabelNativ"), QString());
  Label4 = label(QStringLiteral("Label4"), QStringLiteral("מס. כנף"));
  LabelKanaf = valueLabel(QStringLiteral("LabelKanaf"), QString());
  Label12 = label(QStringLiteral("Label12"), QStringLiteral("סוג חלון"));
  LabelKind = valueLabel(QStringLiteral("LabelKind"), QStringLiteral("רגיל"));
  LabelKind->setMinimumWidth(220);
  LabelKind->setAutoFillBackground(true);
  {
    QPalette p = LabelKind->palette();
    p.setColor(QPalette::Window, Qt::white);
    LabelKind->setPalette(p);
  }
  for (QLabel* v : {LabelSerial, LabelNativ, LabelKanaf, LabelKind}) {
    v->setAlignment(Qt::AlignCenter);
    v->setFrameShape(QFrame::Panel);
    v->setFrameShadow(QFrame::Sunken);
  }
  auto* seriesRow = new QHBoxLayout;
  seriesRow->addWidget(CmdPicSerial);
  seriesRow->addLayout(over(Label1[0], LabelSerial));
  seriesRow->addLayout(over(Label3, LabelNativ));
  seriesRow->addLayout(over(Label4, LabelKanaf));
  seriesRow->addLayout(over(Label12, LabelKind));
  seriesRow->addStretch();

  // 2. Line entry.
  auto numberInput = [this](int k, const QString& whole) {
    auto* in = new NumberInput(QStringLiteral("Picture1_%1").arg(k), 2 * k, EntryKind::OrderWindow, whole,
                               QStringLiteral("00"), this);
    in->setAutoFillBackground(true);
    QPalette p = in->palette();
    p.setColor(QPalette::Window, Qt::white);
    in->setPalette(p);
    in->setFrameShape(QFrame::Box);
    in->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Picture1[static_cast<std::size_t>(k)] = in;
    TextNum[static_cast<std::size_t>(2 * k)] = in->wholeBox();
    TextNum[static_cast<std::size_t>(2 * k + 1)] = in->hundredthsBox();
    LabelPoint[static_cast<std::size_t>(k)] = in->pointLabel();
    in->pointLabel()->setObjectName(QStringLiteral("LabelPoint_%1").arg(k));
    for (QLineEdit* e : {in->wholeBox(), in->hundredthsBox()}) {
      e->setFrame(false);
      e->setMaximumWidth(e->minimumWidth());
    }
    return in;
  };

  Frame1 = box(QStringLiteral("Frame1"), QStringLiteral("הכנס נתוני פתח החלון"));
  CmdClear1 = button(QStringLiteral("CmdClear1"), QStringLiteral("נקה"), QStyle::SP_DialogResetButton);
  Label1[1] = label(QStringLiteral("Label1_1"), QStringLiteral("רוחב"));
  Label2 = label(QStringLiteral("Label2"), QStringLiteral("גובה"));
  {
    auto* g = new QHBoxLayout(Frame1);
    g->addWidget(CmdClear1, 0, Qt::AlignBottom);
    g->addLayout(over(Label1[1], numberInput(0, QStringLiteral("0"))));
    g->addLayout(over(Label2, numberInput(1, QStringLiteral("0"))));
  }

  FrameDoorMashkof = new QFrame(this);
  FrameDoorMashkof->setObjectName(QStringLiteral("FrameDoorMashkof"));
  FrameDoorMashkof->setFrameShape(QFrame::StyledPanel);
  Label11 = label(QStringLiteral("Label11"), QStringLiteral("עובי משקוף דלת :"));
  {
    auto* g = new QHBoxLayout(FrameDoorMashkof);
    g->addLayout(over(Label11, numberInput(2, QStringLiteral("4"))));
  }
  FrameDoorMashkof->hide();

  CmdAdd = button(QStringLiteral("CmdAdd"), QStringLiteral("הוסף להזמנה"), QStyle::SP_DialogApplyButton);
  CmdAdd->setMinimumHeight(96);

  Frame2 = box(QStringLiteral("Frame2"), QStringLiteral("בחר סוג וצבע לפריטים"));
  Label5 = label(QStringLiteral("Label5"), QStringLiteral("סוג"));
  Label10 = label(QStringLiteral("Label10"), QStringLiteral("צבע"));
  Label6 = label(QStringLiteral("Label6"), QStringLiteral("משקוף :"));
  Label7 = label(QStringLiteral("Label7"), QStringLiteral("כנף :"));
  Label8 = label(QStringLiteral("Label8"), QStringLiteral("זכוכית :"));
  Label9 = label(QStringLiteral("Label9"), QStringLiteral("רשת :"));
  {
    auto* g = new QGridLayout(Frame2);
    g->addWidget(Label5, 0, 1, Qt::AlignHCenter);
    g->addWidget(Label10, 0, 2, Qt::AlignHCenter);
    const std::array<QLabel*, 4> rows{Label6, Label7, Label8, Label9};
    for (int i = 0; i < 4; ++i) {
      auto idx = static_cast<std::size_t>(i);
      DBComboKind[idx] = new DBCombo(this);
      DBComboKind[idx]->setObjectName(QStringLiteral("DBComboKind_%1").arg(i));
      DBComboColor[idx] = new DBCombo(this);
      DBComboColor[idx]->setObjectName(QStringLiteral("DBComboColor_%1").arg(i));
      for (DBCombo* c : {DBComboKind[idx], DBComboColor[idx]}) c->setMinimumWidth(140);
      g->addWidget(rows[idx], i + 1, 0);
      g->addWidget(DBComboKind[idx], i + 1, 1);
      g->addWidget(DBComboColor[idx], i + 1, 2);
    }
  }
  CmdOK = button(QStringLiteral("CmdOK"), QStringLiteral("קדם חישוב"), QStyle::SP_FileDialogContentsView);

  // The door-frame input stands beside the opening's, so showing it makes the band no taller.
  auto* entryFrames = new QHBoxLayout;
  entryFrames->addWidget(Frame1, 0, Qt::AlignTop);
  entryFrames->addWidget(FrameDoorMashkof, 0, Qt::AlignTop);
  entryFrames->addWidget(CmdAdd, 0, Qt::AlignTop);
  entryFrames->addStretch();
  auto* kinds = new QVBoxLayout;
  kinds->addWidget(Frame2);
  kinds->addWidget(CmdOK, 0, Qt::AlignHCenter);
  kinds->addStretch();

  // 3. Order header.
  Label1[6] = label(QStringLiteral("Label1_6"), QStringLiteral("תאריך הזמנה :"));
  LabelOrderDate = label(QStringLiteral("LabelOrderDate"), QStringLiteral("01/01/2002"));
  Label1[7] = label(QStringLiteral("Label1_7"), QStringLiteral("מס' הזמנה :"));
  LabelOrderNum = label(QStringLiteral("LabelOrderNum"), QStringLiteral("1"));
  for (QLabel* v : {LabelOrderDate, LabelOrderNum}) {
    QPalette p = v->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    v->setPalette(p);
  }
  Label14 = label(QStringLiteral("Label14"), QStringLiteral("עבור לקוח :"));
  Label15 = label(QStringLiteral("Label15"), QStringLiteral("כתובת :"));
  Label16 = label(QStringLiteral("Label16"), QStringLiteral("מס' טלפון :"));
  auto customerBox = [this](const QString& name, int maxLength) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setLayoutDirection(Qt::RightToLeft);
    e->setMinimumWidth(maxLength > 20 ? 320 : 160);
    return e;
  };
  TextCustomerName = customerBox(QStringLiteral("TextCustomerName"), 50);
  TextCustomerAddress = customerBox(QStringLiteral("TextCustomerAddress"), 50);
  TextCustomerTel = customerBox(QStringLiteral("TextCustomerTel"), 20);
  auto* header = new QGridLayout;
  header->addWidget(Label1[6], 0, 0);
  header->addWidget(LabelOrderDate, 0, 1);
  header->addWidget(Label1[7], 0, 2);
  header->addWidget(LabelOrderNum, 0, 3);
  header->addWidget(Label14, 1, 0);
  header->addWidget(TextCustomerName, 1, 1, 1, 3);
  header->addWidget(Label15, 2, 0);
  header->addWidget(TextCustomerAddress, 2, 1, 1, 3);
  header->addWidget(Label16, 3, 0);
  header->addWidget(TextCustomerTel, 3, 1, 1, 3, Qt::AlignRight);
  // The order header stands at the right under the entry frames, beside the
  // kinds and colours, so the whole window fits a 1024 by 768 screen.
  auto* rightOfEntry = new QVBoxLayout;
  rightOfEntry->addLayout(entryFrames);
  rightOfEntry->addLayout(header);
  rightOfEntry->addStretch();
  auto* entryRow = new QHBoxLayout;
  entryRow->addLayout(rightOfEntry);
  entryRow->addLayout(kinds);
  entryRow->addStretch();

  // 4. Lines.
  DBGrid1 = new DBGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  CmdFindOrder = button(QStringLiteral("CmdFindOrder"), QStringLiteral("חפש הזמנה"), QStyle::SP_FileDialogContentsView);
  CmdCloseOrder = button(QStringLiteral("CmdCloseOrder"), QStringLiteral("סגור הזמנה"), QStyle::SP_DialogCloseButton);
  CmdOpenOrder = button(QStringLiteral("CmdOpenOrder"), QStringLiteral("הזמנה חדשה"), QStyle::SP_FileIcon);
  CmdOpenOrder->setEnabled(false);
  auto* orderButtons = new QVBoxLayout;
  for (QPushButton* b : {CmdFindOrder, CmdCloseOrder, CmdOpenOrder}) {
    b->setMinimumSize(120, 56);
    orderButtons->addWidget(b);
  }
  orderButtons->addStretch();
  auto* linesRow = new QHBoxLayout;
  linesRow->addWidget(DBGrid1, 1);
  linesRow->addLayout(orderButtons);

  // 5. Bottom row.
  Label13 = label(QStringLiteral("Label13"), QStringLiteral("שורות בהזמנה :"));
  LabelLinesInOrder = label(QStringLiteral("LabelLinesInOrder"), QStringLiteral("0"));
  CmdPrint = button(QStringLiteral("CmdPrint"), QStringLiteral("הדפס הזמנה"), QStyle::SP_DialogSaveButton);
  CmdView = button(QStringLiteral("CmdView"), QStringLiteral("הצג שורה"), QStyle::SP_FileDialogInfoView);
  CmdDel = button(QStringLiteral("CmdDel"), QStringLiteral("מחק שורה"), QStyle::SP_TrashIcon);
  CmdDelAll = button(QStringLiteral("CmdDelAll"), QStringLiteral("מחק הכל"), QStyle::SP_DialogDiscardButton);
  Command2 = button(QStringLiteral("Command2"), QStringLiteral("סיום"), QStyle::SP_DialogCancelButton);
  auto* bottomRow = new QHBoxLayout;
  bottomRow->addWidget(Label13);
  bottomRow->addWidget(LabelLinesInOrder);
  bottomRow->addSpacing(24);
  for (QPushButton* b : {CmdPrint, CmdView, CmdDel, CmdDelAll}) {
    b->setMinimumSize(110, 40);
    bottomRow->addWidget(b);
  }
  bottomRow->addStretch();
  Command2->setMinimumSize(110, 40);
  bottomRow->addWidget(Command2);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(8, 6, 8, 6);
  page->setSpacing(6);
  page->addLayout(seriesRow);
  page->addLayout(entryRow);
  page->addLayout(linesRow, 1);
  page->addLayout(bottomRow);

  // Hidden data sources. Made after the controls bound to them, so the
  // controls go first when the window is destroyed.
  auto source = [this](const QString& name) {
    auto* d = new DataSource(this);
    d->setObjectName(name);
    return d;
  };
  DataOrder = source(QStringLiteral("DataOrder"));
  DataAllCuts = source(QStringLiteral("DataAllCuts"));
  DataCuts = source(QStringLiteral("DataCuts"));
  DataCut = source(QStringLiteral("DataCut"));
  DataSerial = source(QStringLiteral("DataSerial"));
  for (int i = 0; i < 4; ++i) {
    auto idx = static_cast<std::size_t>(i);
    DataKind[idx] = source(QStringLiteral("DataKind_%1").arg(i));
    DataColor[idx] = source(QStringLiteral("DataColor_%1").arg(i));
    DBComboKind[idx]->setRowSource(DataKind[idx]);
    DBComboColor[idx]->setRowSource(DataColor[idx]);
  }
  DataMDI = source(QStringLiteral("DataMDI"));

  // The line list: five visible columns, read from the right as line number,
  // window kind, series, opening width, opening height.
  DBGrid1->setDataSource(DataAllCuts);
  DBGrid1->setCaption(QStringLiteral("שורות בהזמנה"));
  DBGrid1->setAllowAddNew(false);
  DBGrid1->setAllowUpdate(false);
  DBGrid1->setAllowDelete(false);
  const QString fixed2 = QStringLiteral("0.00");
  DBGrid1->addColumn(QStringLiteral("גובה פתח"), QStringLiteral("MYHeight"), true, fixed2);
  DBGrid1->addColumn(QStringLiteral("רוחב פתח"), QStringLiteral("MyWidth"), true, fixed2);
  DBGrid1->addColumn(QStringLiteral("שם סדרה"), QStringLiteral("Name"));
  DBGrid1->addColumn(QStringLiteral("סוג חלון"), QStringLiteral("Kind"));
  DBGrid1->addColumn(QStringLiteral("מס' "), QStringLiteral("Num"));
  for (const char* f : {"Mashkof_H", "Kanaf_W", "Kanaf_H", "Glass_W", "Glass_H", "Reshet_W", "Reshet_H",
                        "Mashof_Kind", "Mahkof_Color", "Mahkof_Count", "Kanaf_Kind", "Kanaf_Color",
                        "Kanaf_Count", "Glass_Kind", "Glass_Color", "Glass_Count", "Reshet_Kind",
                        "Reshet_Color", "Reshet_Count"})
    DBGrid1->addColumn(QString::fromLatin1(f), QString::fromLatin1(f), false);
  DBGrid1->setColumnWidth(2, 170);
  DBGrid1->setColumnWidth(3, 170);
  // The grid reads right to left like the window, so its first column would
  // stand at the right: show the five in reverse, number at the right edge.
  QHeaderView* columns = DBGrid1->view()->horizontalHeader();
  for (int v = 0; v < 5; ++v) columns->moveSection(columns->visualIndex(4 - v), v);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(200);
  Timer1->setSingleShot(true);

  // Tab order.
  const QList<QWidget*> tabs{TextNum[0],     TextNum[1],     TextNum[2],          TextNum[3],     CmdAdd,
                             DBComboKind[0], DBComboColor[0], DBComboKind[1],     DBComboColor[1], DBComboKind[2],
                             DBComboColor[2], DBComboKind[3], DBComboColor[3],    CmdOK,          Command2,
                             CmdPicSerial,   DBGrid1,        CmdDelAll,           CmdDel,         CmdView,
                             CmdPrint,       CmdClear1,      TextNum[4],          TextNum[5],     CmdCloseOrder,
                             CmdOpenOrder,   CmdFindOrder,   TextCustomerName,    TextCustomerAddress,
                             TextCustomerTel};
  for (int i = 0; i + 1 < tabs.size(); ++i) setTabOrder(tabs[i], tabs[i + 1]);
  for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2), static_cast<QWidget*>(FrameDoorMashkof),
                     static_cast<QWidget*>(Picture1[0]), static_cast<QWidget*>(Picture1[1]),
                     static_cast<QWidget*>(Picture1[2])})
    w->setFocusPolicy(Qt::NoFocus);

  // Events.
  auto on = [this](QPushButton* b, void (FrOrder::*handler)()) {
    connectGuarded(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); }, b->text());
  };
  on(CmdPicSerial, &FrOrder::CmdPicSerial_Click);
  on(CmdClear1, &FrOrder::CmdClear1_Click);
  on(CmdAdd, &FrOrder::CmdAdd_Click);
  on(CmdOK, &FrOrder::CmdOK_Click);
  on(CmdFindOrder, &FrOrder::CmdFindOrder_Click);
  on(CmdCloseOrder, &FrOrder::CmdCloseOrder_Click);
  on(CmdOpenOrder, &FrOrder::CmdOpenOrder_Click);
  on(CmdPrint, &FrOrder::CmdPrint_Click);
  on(CmdView, &FrOrder::CmdView_Click);
  on(CmdDel, &FrOrder::CmdDel_Click);
  on(CmdDelAll, &FrOrder::CmdDelAll_Click);
  on(Command2, &FrOrder::Command2_Click);
  const QString lines = DBGrid1->caption();
  connectGuarded(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); }, lines);
  connectGuarded(DataAllCuts, &DataSource::Validate, this, [this] { DataAllCuts_Validate(); }, lines);
  // A new, refreshed or shortened list has its own count.
  connectGuarded(DataAllCuts, &DataSource::recordsetChanged, this, [this] { DataAllCuts_Validate(); }, lines);
  connectGuarded(DataAllCuts, &DataSource::rowsChanged, this, [this] { DataAllCuts_Validate(); }, lines);

  TextNum[0]->setFocus();
}

// ---- Loading and reading an order -------------------------------------------

void FrOrder::Form_Load() {
  globals().CurSerialNum = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    static const char* const colors[] = {"MashkofColor", "KanafColor", "GlassColor", "ReshetColor"};
    DataColor[i]->setRecordset(OpenMyDataBase()->openTable(colors[i]));
  }
  for (std::size_t i = 0; i < 4; ++i) {
    static const char* const kinds[] = {"MashkofKind", "KanafKind", "GlassKind", "ReshetKind"};
    DataKind[i]->setRecordset(OpenMyDataBase()->openTable(kinds[i]));
  }
  DataCut->setRecordset(OpenMyDataBase()->openTable("Cuts"));
  GetOrderDetails(globals().CurOrderNum);
  SetLabelsFontSize(this);
  SetGridFont(DBGrid1);
  Timer1->start();
}

void FrOrder::GetOrderDetails(std::int16_t MyOrder) {
  TextCustomerName->setText(QString());
  TextCustomerAddress->setText(QString());
  TextCustomerTel->setText(QString());
  globals().SqlText = orders::orderRowSql(MyOrder);
  DataOrder->setRecordset(OpenMyDataBase()->openDynaset(globals().SqlText));
  const auto details = orders::readOrderDetails(*DataOrder->recordset());
  if (!details) return;
  LabelOrderNum->setText(QString::number(globals().CurOrderNum));
  if (details->Order_Date) LabelOrderDate->setText(shortDateText(*details->Order_Date));
  const std::pair<const std::optional<std::string>&, QLineEdit*> customer[] = {
      {details->CustomerName, TextCustomerName},
      {details->CustomerAddress, TextCustomerAddress},
      {details->CustomerTel, TextCustomerTel}};
  for (const auto& [text, box] : customer)
    if (text) box->setText(q(*text));
  GetOrderAllCuts(MyOrder);
}

void FrOrder::GetOrderAllCuts(std::int16_t MyOrder) {
  CmdOpenOrder->setEnabled(false);
  globals().SqlText = orders::linesByDateSql(MyOrder);
  DataAllCuts->setRecordset(OpenMyDataBase()->openDynaset(globals().SqlText));
  Timer1->start();
}

void FrOrder::SaveOrderDetails(bool CloseOrder) {
  globals().SqlText = orders::orderRowSql(globals().CurOrderNum);
  auto db = OpenMyDataBase();
  DataOrder->setRecordset(db->openDynaset(globals().SqlText));
  try {
    orders::saveOrderDetails(*DataOrder->recordset(), s(TextCustomerName->text()),
                             s(TextCustomerAddress->text()), s(TextCustomerTel->text()), CloseOrder);
  } catch (...) {
    db->close();
    throw;
  }
  db->close();
}

void FrOrder::Command2_Click() { unloadWindow(this); }

void FrOrder::Timer1_Timer() {
  if (rowsOf(DataAllCuts) > 0) DataAllCuts->moveLast();
  Timer1->stop();
}

void FrOrder::DataAllCuts_Validate() { LabelLinesInOrder->setText(QString::number(rowsOf(DataAllCuts))); }

// ---- Number boxes ----------------------------------------------------------
// NumberInput gives the boxes this behaviour; the handlers do the same by name.

void FrOrder::TextNum_GotFocus(int Index) { SelectAllText(TextNum[static_cast<std::size_t>(Index)]); }

void FrOrder::TextNum_KeyDown(int Index, int KeyCode) {
  MoveFocusByKey(TextNum[static_cast<std::size_t>(Index)], KeyCode);
}

void FrOrder::TextNum_LostFocus(int Index) {
  QLineEdit* box = TextNum[static_cast<std::size_t>(Index)];
  box->setText(numberBoxTextOnLeaving(box->text(), Index, EntryKind::OrderWindow));
}

void FrOrder::resetOpeningBoxes() {
  TextNum[0]->setText(QStringLiteral("0"));
  TextNum[1]->setText(QStringLiteral("00"));
  TextNum[2]->setText(QStringLiteral("0"));
  TextNum[3]->setText(QStringLiteral("00"));
  TextNum[0]->setFocus();
  TextNum[0]->setSelection(0, static_cast<int>(TextNum[0]->text().length()));
}

// ---- The cut computation ---------------------------------------------------

bool FrOrder::CalcCutSizes() {
  orders::LineCalc& r = lineCalc();
  auto refuse = [](const QString& text, const QString& title = QString()) {
    MsgBox(text, kRefusalFlags, title);
    return false;
  };
  auto boxValue = [this](int whole) -> std::optional<double> {
    auto v = orders::twoBoxValue(s(TextNum[static_cast<std::size_t>(whole)]->text()),
                                 s(TextNum[static_cast<std::size_t>(whole) + 1]->text()));
    if (!v) {
      // The box to mend: the whole part unless only the hundredths are wrong.
      QLineEdit* bad = TextNum[static_cast<std::size_t>(whole)];
      if (orders::twoBoxValue(s(bad->text()), "0")) bad = TextNum[static_cast<std::size_t>(whole) + 1];
      MsgBox(kNotANumber, kRefusalFlags);
      bad->setFocus();
      bad->selectAll();
    }
    return v;
  };

  // Every input is checked before the record changes: a refused line leaves it as it was.
  const auto W = boxValue(0);
  if (!W) return false;
  const auto H = boxValue(2);
  if (!H) return false;
  double D = 0;
  if (r.IsDoorSeries) {
    const auto d = boxValue(4);
    if (!d) return false;
    D = *d;
  }

  DataSerial->setRecordset(OpenMyDataBase()->openTable("Serials"));
  store::Recordset* rs = DataSerial->recordset();
  if (!orders::seekSeries(*rs, globals().CurSerialNum)) return refuse(kSeriesGone, kSeriesTitle);
  const auto amounts = orders::seriesAmounts(*rs);
  if (!amounts) return refuse(kSeriesIncomplete, kSeriesTitle);
  switch (orders::checkDivisors(r, *amounts)) {
    case orders::CalcRefusal::NoSashes: return refuse(kNoSashes, kSeriesTitle);
    case orders::CalcRefusal::NoSlatThickness: return refuse(kNoSlatThickness, kSeriesTitle);
    case orders::CalcRefusal::None: break;
  }

  orders::calcOpening(r, *W, *H);
  orders::calcParts(r, *amounts, D, s(LabelKind->text()));
  return true;
}

// ---- Adding and deleting lines ---------------------------------------------

void FrOrder::CmdAdd_Click() {
  // The whole parts alone decide: an opening of 0.50 is refused as 0.
  for (std::size_t i : {std::size_t{0}, std::size_t{2}}) {
    const auto whole = orders::twoBoxValue(s(TextNum[i]->text()), "0");
    if (!whole || *whole == 0) {
      MsgBox(whole ? kZeroValue : kNotANumber, kRefusalFlags);
      TextNum[i]->setFocus();
      if (!whole) TextNum[i]->selectAll();
      return;
    }
  }
  if (refuseWithoutSeries()) return;
  if (!CalcCutSizes()) return;

  orders::LineEntry e;
  e.Name = s(LabelSerial->text());
  for (std::size_t i = 0; i < 4; ++i) {
    e.Kinds[i] = s(DBComboKind[i]->text());
    e.Colors[i] = s(DBComboColor[i]->text());
  }
  e.Kanaf_Num = DataSerial->recordset()->value("Kanaf_Num").toInt();
  e.Order_Num = globals().CurOrderNum;
  e.Order_Date = store::Date::today();
  globals().SqlText = orders::linesByNumberSql(globals().CurOrderNum);
  try {
    orders::AddedLine added = orders::addLine(OpenMyDataBase(), lineCalc(), e);
    DataCuts->setRecordset(std::move(added.rs));
  } catch (const store::EngineError& err) {
    showEngineError(err);  // nothing was stored
    return;
  } catch (const orders::LineLimitReached&) {
    MsgBox(kLineLimit, kRefusalFlags);
    return;
  }

  resetOpeningBoxes();
  if (DataAllCuts->recordset()) {
    DataAllCuts->refresh();
  } else {
    DataAllCuts->setRecordset(OpenMyDataBase()->openDynaset(orders::linesByDateSql(globals().CurOrderNum)));
  }
  SaveOrderDetails(false);
  Timer1->start();
}

void FrOrder::CmdClear1_Click() { resetOpeningBoxes(); }

void FrOrder::CmdDel_Click() {
  if (rowsOf(DataAllCuts) == 0) return;
  if (MsgBox(kDeleteLine, kQuestionFlags, kDeleteLineTitle) != vbYes) return;
  const int row = DataAllCuts->currentRow();
  if (row < 0) return;  // no line is selected
  DataAllCuts->deleteRows({row});  // and reads the list again
}

void FrOrder::CmdDelAll_Click() {
  if (rowsOf(DataAllCuts) == 0) return;
  if (MsgBox(kDeleteAll, kQuestionFlags, kDeleteAllTitle) != vbYes) return;
  emit DataAllCuts->Validate();
  orders::deleteAllLines(*DataAllCuts->recordset());
  // The list then shows the order as stored: no lines.
  DataAllCuts->refresh();
}

// ---- Opening and closing orders ----------------------------------------------

void FrOrder::CmdOpenOrder_Click() {
  auto db = OpenMyDataBase();
  DataOrder->setRecordset(db->openTable("Orders"));
  std::optional<store::OrderChoice> next;
  try {
    next = store::startNextOrder(*db);
  } catch (const store::OrderLimitReached&) {
    MsgBox(kOrderLimit, kRefusalFlags);
    return;
  }
  if (!next) {
    MsgBox(kOrderOpen, kRefusalFlags, kOrderOpenTitle);
    return;
  }
  globals().CurOrderNum = next->number;
  db->close();
  CmdOpenOrder->setEnabled(false);
  CmdCloseOrder->setEnabled(true);
  globals().SqlText = orders::linesByDateSql(globals().CurOrderNum);
  DataAllCuts->setRecordset(OpenMyDataBase()->openDynaset(globals().SqlText));
  // The window shows the new order: its number and date, no customer yet.
  LabelOrderNum->setText(QString::number(next->number));
  LabelOrderDate->setText(shortDateText(next->date));
  TextCustomerName->setText(QString());
  TextCustomerAddress->setText(QString());
  TextCustomerTel->setText(QString());
  DataAllCuts_Validate();
}

void FrOrder::CmdCloseOrder_Click() {
  if (rowsOf(DataAllCuts) == 0) {
    MsgBox(kNoLinesToClose, kRefusalFlags);
    return;
  }
  if (MsgBox(kCloseOrder, kQuestionFlags, kCloseOrderTitle) != vbYes) return;
  SaveOrderDetails(true);
  CmdOpenOrder->setEnabled(true);
  CmdCloseOrder->setEnabled(false);
  CmdPrint_Click();
  unloadWindow(this);
}

// ---- Printing ----------------------------------------------------------------

void FrOrder::CmdPrint_Click() {
  SaveOrderDetails(false);
  if (rowsOf(DataAllCuts) <= 0) return;
  const std::int16_t order = globals().CurOrderNum;
  globals().SqlText = orders::printLinesSql(order);
  auto db = OpenMyDataBase();
  DataCut->setRecordset(db->openDynaset(globals().SqlText));
  orders::renumberLines(*db, order);

  std::shared_ptr<store::Database> cn;
  OpenReportConnection(cn, globals().DbPath);
  globals().SqlText = orders::printLinesSql(order);
  // The lines as one read gives them: a line another station deletes later stays on the report.
  auto rows = cn->readRows(globals().SqlText);
  DataReport1* report = tarvex::window<DataReport1>();
  report->setDataSource(std::move(rows));
  if (QFileInfo::exists(q(globals().LogoPath))) report->setLogo(q(globals().LogoPath));
  report->setHeaderCaption(QStringLiteral("LabelDate"), LabelOrderDate->text());
  report->setHeaderCaption(QStringLiteral("LabelOrder_Num"), QString::number(order));
  report->setHeaderCaption(QStringLiteral("LabelClientName"), TextCustomerName->text());
  report->setHeaderCaption(QStringLiteral("LabelAddress"), TextCustomerAddress->text());
  report->setHeaderCaption(QStringLiteral("LabelTel"), TextCustomerTel->text());
  report->Show();
}

// ---- Other windows -------------------------------------------------------------

bool FrOrder::refuseWithoutSeries() {
  if (globals().CurSerialNum != 0) return false;
  MsgBox(kNoSeries, kRefusalFlags, kSeriesTitle);
  return true;
}

void FrOrder::CmdPicSerial_Click() { FormSelectSerial::Open(); }

void FrOrder::CmdFindOrder_Click() {
  tarvex::window<FormFindOrder>()->exec();
  DataAllCuts_Validate();
}

void FrOrder::CmdOK_Click() { FormView::CmdOK_Click(*this); }

void FrOrder::CmdView_Click() { FormView::CmdView_Click(*this); }

}  // namespace tarvex
