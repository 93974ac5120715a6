/*
 * The order window: it builds its controls in code, loads the lookup tables and the current order,
 * and lets the user pick a series, enter an opening, compute its cut sizes and store them as a
 * line of the order. The shared state is `globals()` (`CurOrderNum`, `CurSerialNum`, `SqlText`),
 * the shared calculation record from `lineCalc()`, and the hidden data sources in `Ui`. The
 * constructor runs `buildControls` and then `Form_Load`. A line goes through `CmdAdd_Click`, which
 * checks the boxes and the series, runs `CalcCutSizes`, calls `addLine`, and then refreshes the
 * line list and saves the customer fields. Other windows reach it through `showOpenOrder`,
 * `showChosenSeries`, `lineInputs`, `chosenSeriesSashes` and `currentLine`, and `FormView` is fed
 * from its two buttons.
 */
#include "orders/FrOrder.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "entry/Fonts.h"
#include "entry/KeyMoves.h"
#include "entry/NumberInput.h"
#include "orders/DataReport1.h"
#include "orders/FormFindOrder.h"
#include "orders/FormSelectSerial.h"
#include "orders/FormView.h"
#include "orders/LineCalc.h"
#include "orders/LineWriter.h"
#include "orders/PictureButton.h"
#include "orders/SeriesPick.h"
#include "shell/CommandButton.h"
#include "shell/DBCombo.h"
#include "shell/DBGrid.h"
#include "shell/DataSource.h"
#include "shell/ListGrids.h"
#include "shell/MessageBox.h"
#include "shell/Program.h"
#include "shell/RightToLeftBox.h"
#include "shell/RightToLeftLabel.h"
#include "shell/ShortDate.h"
#include "shell/Windows.h"
#include "store/Access.h"
#include "store/Globals.h"
#include "store/OrderNumbers.h"

namespace tarvex {

using orders::lineCalc;
using store::Value;

namespace {

// Converts a `std::string` to a `QString`, reading it as UTF-8, as `QString::fromStdString` does;
// `s` below is the reverse direction and yields UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

// Messages of the order window.
const QString kZeroValue = QStringLiteral("ערך נומרי 0 !");
// Shown by `refuseWithoutSeries` under `kSeriesTitle` whenever `CurSerialNum` is still 0.
const QString kNoSeries = QStringLiteral("לא בחרת שום סדרה, לחץ על 'בחר סדרה' ");
const QString kSeriesTitle = QStringLiteral("בחירת סדרה");
const QString kNotANumber = QStringLiteral("הערך שהוקלד אינו מספר, יש להקליד ספרות בלבד!");
// The four series messages below are raised only by `CalcCutSizes`, each under `kSeriesTitle`,
// before anything is stored.
const QString kSeriesGone = QStringLiteral("הסדרה שנבחרה אינה קיימת יותר, לחץ על 'בחר סדרה' ובחר סדרה מחדש");
const QString kSeriesIncomplete = QStringLiteral("בסדרה שנבחרה חסרים נתונים, יש להשלים אותם במסך הסדרות");
const QString kNoSashes = QStringLiteral("מספר הכנפות בסדרה שנבחרה הוא 0, יש לתקן את הסדרה במסך הסדרות");
const QString kNoSlatThickness = QStringLiteral("עובי השלב הוא 0, לחץ על 'בחר סדרה' והקלד עובי שלב גדול מ-0");
// Shown when `addLine` throws `LineLimitReached`; 32767 is the largest `std::int16_t`, the type of
// the order number used here.
const QString kLineLimit = QStringLiteral("לא ניתן להוסיף שורה: ההזמנה הגיעה למספר השורות המרבי (32767)");
// Shown when `startNextOrder` throws `OrderLimitReached` in `CmdOpenOrder_Click`.
const QString kOrderLimit = QStringLiteral("לא ניתן לפתוח הזמנה חדשה: מספרי ההזמנות הגיעו למספר המרבי (32767)");
const QString kDeleteLine = QStringLiteral("האם אתה בטוח שברצונך למחוק את ההזמנה הזו??");
const QString kDeleteLineTitle = QStringLiteral("מחיקת הזמנה");
const QString kDeleteAll = QStringLiteral("האם אתה בטוח שברצונך למחוק את  כל הזמנות ??");
const QString kDeleteAllTitle = QStringLiteral("מחיקת הכל");
const QString kOrderOpen = QStringLiteral("יש הזמנה פתוחה , סגור הזמנה קודם!!");
const QString kOrderOpenTitle = QStringLiteral("הזמנה פתוחה");
const QString kNoLinesToClose = QStringLiteral("לא ניתן לסגור הזמנה בגלל שאין אף שורה בהזמנה זו!");
const QString kCloseOrder = QStringLiteral("האם אתה בטוח שברצונך לסגור הזמנה זו?");
const QString kCloseOrderTitle = QStringLiteral("סגירת הזמנה");

// Gives the record count of the source's recordset, or 0 when none is open. The callers use it as
// a guard before `moveLast`, deleting or closing; `ds` itself must not be null.
int rowsOf(const DataSource* ds) {
  const store::Recordset* rs = ds->recordset();
  return rs ? rs->recordCount() : 0;
}

}  // namespace

// Plain pointers to the controls. Every widget, data source and the timer is created with this
// window as its Qt parent, so Qt deletes them and `Ui` only refers to them.
struct FrOrder::Ui {
  // Series row.
  QPushButton* CmdPicSerial = nullptr;
  QLabel* LabelSerial = nullptr;
  QLabel* LabelNativ = nullptr;
  QLabel* LabelKanaf = nullptr;
  QLabel* LabelKind = nullptr;

  // Line entry.
  QPushButton* CmdClear1 = nullptr;
  QFrame* FrameDoorMashkof = nullptr;
  // Input k (0 width, 1 height, 2 door frame) owns `TextNum[2k]` for its whole part and
  // `TextNum[2k+1]` for its hundredths, so the height is at indices 2 and 3.
  std::array<QLineEdit*, 6> TextNum{};  // width, height, door frame: whole part, hundredths
  QPushButton* CmdAdd = nullptr;
  // Index i here, in `DBComboColor`, `DataKind` and `DataColor`, is the same part, and each combo
  // takes its rows from the data source with the same index.
  std::array<DBCombo*, 4> DBComboKind{};  // frame, sash, glass, screen
  std::array<DBCombo*, 4> DBComboColor{};
  QPushButton* CmdOK = nullptr;

  // Order header.
  QLabel* LabelOrderDate = nullptr;
  QLabel* LabelOrderNum = nullptr;
  QLineEdit* TextCustomerName = nullptr;
  QLineEdit* TextCustomerAddress = nullptr;
  QLineEdit* TextCustomerTel = nullptr;

  // Lines.
  DBGrid* GridLines = nullptr;  // "DBGrid1"
  QPushButton* CmdFindOrder = nullptr;
  QPushButton* CmdCloseOrder = nullptr;
  QPushButton* CmdOpenOrder = nullptr;

  // Bottom row.
  QPushButton* CmdPrint = nullptr;
  QPushButton* CmdView = nullptr;
  QPushButton* CmdDel = nullptr;
  QPushButton* CmdDelAll = nullptr;
  QLabel* LabelLinesInOrder = nullptr;
  QPushButton* CmdFinish = nullptr;  // "Command2"

  // Hidden data sources.
  DataSource* DataOrder = nullptr;
  DataSource* DataAllCuts = nullptr;
  DataSource* DataCuts = nullptr;
  DataSource* DataCut = nullptr;
  DataSource* DataSerial = nullptr;
  std::array<DataSource*, 4> DataKind{};
  std::array<DataSource*, 4> DataColor{};

  // It fires once, 200 ms after each start, and runs `Timer1_Timer`.
  QTimer* TimerLastLine = nullptr;  // "Timer1": puts the line list on its last line
};

// `Form_Load` opens the database and can throw. If it does, the destructor is not run, but `ui_`
// is destroyed before the `QWidget` base deletes the children. The handlers are therefore cut
// first, so that a closing data source cannot call `DataAllCuts_Validate` through a dead `ui_`.
FrOrder::FrOrder(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui>()) {
  buildControls();
  try {
    Form_Load();
  } catch (...) {
    detachHandlers();
    throw;
  }
}

// Same reason as in the constructor: members such as `ui_` are gone before the base class deletes
// the child data sources.
FrOrder::~FrOrder() { detachHandlers(); }

void FrOrder::detachHandlers() {
  // The data sources raise Validate as they close; the labels may be gone by then.
  for (QObject* ds : findChildren<DataSource*>()) ds->disconnect(this);
  ui_->TimerLastLine->disconnect(this);
}

// ---- Layout ----------------------------------------------------------------

void FrOrder::buildControls() {
  // The window is built in five bands, top to bottom: series, entry, order header, line list and
  // buttons. The data sources, the list columns, the tab order and the button connections are set
  // up after them.
  setObjectName(QStringLiteral("FrOrder"));
  setWindowTitle(QStringLiteral("הזמנות"));
  setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  setLayoutDirection(Qt::RightToLeft);

  // Every caption and value label uses the same right-to-left label class and the David 12 font;
  // the object name lets it be found by name.
  auto label = [this](const QString& name, const QString& text) {
    auto* l = new RightToLeftLabel(text, this);
    l->setObjectName(name);
    l->setFont(programFont(QStringLiteral("David"), 12));
    return l;
  };
  // Every button is a `PictureButton` with a standard icon at 20 by 20 and a bold Arial 9 font,
  // and `pressOnEnter` is applied to each one.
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
  // Stacks a caption over its value, both centred across the column.
  auto over = [](QWidget* top, QWidget* bottom) {
    auto* v = new QVBoxLayout;
    v->addWidget(top, 0, Qt::AlignHCenter);
    v->addWidget(bottom, 0, Qt::AlignHCenter);
    return v;
  };

  // 1. Series row.
  ui_->CmdPicSerial = button(QStringLiteral("CmdPicSerial"), QStringLiteral("בחר סדרה"), QStyle::SP_FileDialogListView);
  QLabel* seriesCaption = label(QStringLiteral("Label1_0"), QStringLiteral("חישוב לפי  סידרה"));
  ui_->LabelSerial = valueLabel(QStringLiteral("LabelSerial"), QString());
  // Its room stays as designed: a long name is cut and shows whole on hover,
  // never pushing the track, sash and kind captions aside.
  ui_->LabelSerial->setFixedWidth(300);
  QLabel* nativCaption = label(QStringLiteral("Label3"), QStringLiteral("מס. נתיב"));
  ui_->LabelNativ = valueLabel(QStringLiteral("LabelNativ"), QString());
  QLabel* kanafCaption = label(QStringLiteral("Label4"), QStringLiteral("מס. כנף"));
  ui_->LabelKanaf = valueLabel(QStringLiteral("LabelKanaf"), QString());
  QLabel* kindCaption = label(QStringLiteral("Label12"), QStringLiteral("סוג חלון"));
  // Besides being shown, this caption's text is passed to `calcParts` in `CalcCutSizes`, so the
  // text that `showChosenSeries` writes here feeds the computation.
  ui_->LabelKind = valueLabel(QStringLiteral("LabelKind"), QStringLiteral("רגיל"));
  ui_->LabelKind->setMinimumWidth(220);
  ui_->LabelKind->setAutoFillBackground(true);
  {
    QPalette p = ui_->LabelKind->palette();
    p.setColor(QPalette::Window, Qt::white);
    ui_->LabelKind->setPalette(p);
  }
  // The four series value labels share a centred, sunken panel look.
  for (QLabel* v : {ui_->LabelSerial, ui_->LabelNativ, ui_->LabelKanaf, ui_->LabelKind}) {
    v->setAlignment(Qt::AlignCenter);
    v->setFrameShape(QFrame::Panel);
    v->setFrameShadow(QFrame::Sunken);
  }
  auto* seriesRow = new QHBoxLayout;
  seriesRow->addWidget(ui_->CmdPicSerial);
  seriesRow->addLayout(over(seriesCaption, ui_->LabelSerial));
  seriesRow->addLayout(over(nativCaption, ui_->LabelNativ));
  seriesRow->addLayout(over(kanafCaption, ui_->LabelKanaf));
  seriesRow->addLayout(over(kindCaption, ui_->LabelKind));
  seriesRow->addStretch();

  // 2. Line entry.
  std::array<QWidget*, 3> openingInputs{};
  // Builds the number input for opening value k, with 2k as its first box index. For k = 1 it is
  // named "Picture1_1", its boxes go to `TextNum[2]` and `TextNum[3]`, and its point label is
  // "LabelPoint_1". The hundredths start at "00" and the whole part at `whole`.
  auto numberInput = [this, &openingInputs](int k, const QString& whole) {
    auto* in = new NumberInput(QStringLiteral("Picture1_%1").arg(k), 2 * k, EntryKind::OrderWindow, whole,
                               QStringLiteral("00"), this);
    in->setAutoFillBackground(true);
    QPalette p = in->palette();
    p.setColor(QPalette::Window, Qt::white);
    in->setPalette(p);
    in->setFrameShape(QFrame::Box);
    in->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    openingInputs[static_cast<std::size_t>(k)] = in;
    ui_->TextNum[static_cast<std::size_t>(2 * k)] = in->wholeBox();
    ui_->TextNum[static_cast<std::size_t>(2 * k + 1)] = in->hundredthsBox();
    in->pointLabel()->setObjectName(QStringLiteral("LabelPoint_%1").arg(k));
    for (QLineEdit* e : {in->wholeBox(), in->hundredthsBox()}) {
      e->setFrame(false);
      // Caps each box at its minimum width, so the layout cannot stretch it.
      e->setMaximumWidth(e->minimumWidth());
    }
    return in;
  };

  QGroupBox* openingBox = box(QStringLiteral("Frame1"), QStringLiteral("הכנס נתוני פתח החלון"));
  ui_->CmdClear1 = button(QStringLiteral("CmdClear1"), QStringLiteral("נקה"), QStyle::SP_DialogResetButton);
  QLabel* widthCaption = label(QStringLiteral("Label1_1"), QStringLiteral("רוחב"));
  QLabel* heightCaption = label(QStringLiteral("Label2"), QStringLiteral("גובה"));
  {
    auto* g = new QHBoxLayout(openingBox);
    g->addWidget(ui_->CmdClear1, 0, Qt::AlignBottom);
    // Width and height start with a whole part of 0; the door-frame thickness below starts at 4.
    g->addLayout(over(widthCaption, numberInput(0, QStringLiteral("0"))));
    g->addLayout(over(heightCaption, numberInput(1, QStringLiteral("0"))));
  }

  ui_->FrameDoorMashkof = new QFrame(this);
  ui_->FrameDoorMashkof->setObjectName(QStringLiteral("FrameDoorMashkof"));
  ui_->FrameDoorMashkof->setFrameShape(QFrame::StyledPanel);
  QLabel* doorFrameCaption = label(QStringLiteral("Label11"), QStringLiteral("עובי משקוף דלת :"));
  {
    auto* g = new QHBoxLayout(ui_->FrameDoorMashkof);
    g->addLayout(over(doorFrameCaption, numberInput(2, QStringLiteral("4"))));
  }
  // Hidden until `showChosenSeries` gets a door series; its boxes are `TextNum[4]` and
  // `TextNum[5]`.
  ui_->FrameDoorMashkof->hide();

  ui_->CmdAdd = button(QStringLiteral("CmdAdd"), QStringLiteral("הוסף להזמנה"), QStyle::SP_DialogApplyButton);
  ui_->CmdAdd->setMinimumHeight(96);

  QGroupBox* kindsBox = box(QStringLiteral("Frame2"), QStringLiteral("בחר סוג וצבע לפריטים"));
  {
    auto* g = new QGridLayout(kindsBox);
    g->addWidget(label(QStringLiteral("Label5"), QStringLiteral("סוג")), 0, 1, Qt::AlignHCenter);
    g->addWidget(label(QStringLiteral("Label10"), QStringLiteral("צבע")), 0, 2, Qt::AlignHCenter);
    const std::array<QLabel*, 4> rows{label(QStringLiteral("Label6"), QStringLiteral("משקוף :")),
                                      label(QStringLiteral("Label7"), QStringLiteral("כנף :")),
                                      label(QStringLiteral("Label8"), QStringLiteral("זכוכית :")),
                                      label(QStringLiteral("Label9"), QStringLiteral("רשת :"))};
    // Grid row 0 holds the two headers. Each of rows 1 to 4 holds the part caption in column 0,
    // its kind combo in column 1 and its colour combo in column 2.
    for (int i = 0; i < 4; ++i) {
      auto idx = static_cast<std::size_t>(i);
      ui_->DBComboKind[idx] = new DBCombo(this);
      ui_->DBComboKind[idx]->setObjectName(QStringLiteral("DBComboKind_%1").arg(i));
      ui_->DBComboColor[idx] = new DBCombo(this);
      ui_->DBComboColor[idx]->setObjectName(QStringLiteral("DBComboColor_%1").arg(i));
      for (DBCombo* c : {ui_->DBComboKind[idx], ui_->DBComboColor[idx]}) c->setMinimumWidth(140);
      g->addWidget(rows[idx], i + 1, 0);
      g->addWidget(ui_->DBComboKind[idx], i + 1, 1);
      g->addWidget(ui_->DBComboColor[idx], i + 1, 2);
    }
  }
  ui_->CmdOK = button(QStringLiteral("CmdOK"), QStringLiteral("קדם חישוב"), QStyle::SP_FileDialogContentsView);

  // The door-frame input stands beside the opening's, so showing it makes the band no taller.
  auto* entryFrames = new QHBoxLayout;
  entryFrames->addWidget(openingBox, 0, Qt::AlignTop);
  entryFrames->addWidget(ui_->FrameDoorMashkof, 0, Qt::AlignTop);
  entryFrames->addWidget(ui_->CmdAdd, 0, Qt::AlignTop);
  entryFrames->addStretch();
  auto* kinds = new QVBoxLayout;
  kinds->addWidget(kindsBox);
  kinds->addWidget(ui_->CmdOK, 0, Qt::AlignHCenter);
  kinds->addStretch();

  // 3. Order header.
  QLabel* dateCaption = label(QStringLiteral("Label1_6"), QStringLiteral("תאריך הזמנה :"));
  ui_->LabelOrderDate = label(QStringLiteral("LabelOrderDate"), QStringLiteral("01/01/2002"));
  QLabel* numberCaption = label(QStringLiteral("Label1_7"), QStringLiteral("מס' הזמנה :"));
  ui_->LabelOrderNum = label(QStringLiteral("LabelOrderNum"), QStringLiteral("1"));
  for (QLabel* v : {ui_->LabelOrderDate, ui_->LabelOrderNum}) {
    QPalette p = v->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    v->setPalette(p);
  }
  // The width follows the length limit: 50 characters gives 320 pixels and 20 gives 160.
  auto customerBox = [this](const QString& name, int maxLength) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    // Absolute: a right alignment alone is mirrored for a Hebrew text, which would stand at the left.
    e->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    e->setLayoutDirection(Qt::RightToLeft);
    readRightToLeft(e);
    e->setMinimumWidth(maxLength > 20 ? 320 : 160);
    return e;
  };
  ui_->TextCustomerName = customerBox(QStringLiteral("TextCustomerName"), 50);
  ui_->TextCustomerAddress = customerBox(QStringLiteral("TextCustomerAddress"), 50);
  ui_->TextCustomerTel = customerBox(QStringLiteral("TextCustomerTel"), 20);
  auto* header = new QGridLayout;
  header->addWidget(dateCaption, 0, 0);
  header->addWidget(ui_->LabelOrderDate, 0, 1);
  header->addWidget(numberCaption, 0, 2);
  header->addWidget(ui_->LabelOrderNum, 0, 3);
  header->addWidget(label(QStringLiteral("Label14"), QStringLiteral("עבור לקוח :")), 1, 0);
  header->addWidget(ui_->TextCustomerName, 1, 1, 1, 3);
  header->addWidget(label(QStringLiteral("Label15"), QStringLiteral("כתובת :")), 2, 0);
  header->addWidget(ui_->TextCustomerAddress, 2, 1, 1, 3);
  header->addWidget(label(QStringLiteral("Label16"), QStringLiteral("מס' טלפון :")), 3, 0);
  header->addWidget(ui_->TextCustomerTel, 3, 1, 1, 3, Qt::AlignRight);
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
  ui_->GridLines = new DBGrid(this);
  ui_->GridLines->setObjectName(QStringLiteral("DBGrid1"));
  ui_->CmdFindOrder =
      button(QStringLiteral("CmdFindOrder"), QStringLiteral("חפש הזמנה"), QStyle::SP_FileDialogContentsView);
  ui_->CmdCloseOrder =
      button(QStringLiteral("CmdCloseOrder"), QStringLiteral("סגור הזמנה"), QStyle::SP_DialogCloseButton);
  ui_->CmdOpenOrder = button(QStringLiteral("CmdOpenOrder"), QStringLiteral("הזמנה חדשה"), QStyle::SP_FileIcon);
  // Disabled at the start; it is enabled only by `CmdCloseOrder_Click` and disabled again by
  // opening, loading or showing an order.
  ui_->CmdOpenOrder->setEnabled(false);
  auto* orderButtons = new QVBoxLayout;
  for (QPushButton* b : {ui_->CmdFindOrder, ui_->CmdCloseOrder, ui_->CmdOpenOrder}) {
    b->setMinimumSize(120, 56);
    orderButtons->addWidget(b);
  }
  orderButtons->addStretch();
  auto* linesRow = new QHBoxLayout;
  // Stretch factor 1, so the grid takes the spare width and the order buttons keep their size.
  linesRow->addWidget(ui_->GridLines, 1);
  linesRow->addLayout(orderButtons);

  // 5. Bottom row.
  ui_->LabelLinesInOrder = label(QStringLiteral("LabelLinesInOrder"), QStringLiteral("0"));
  ui_->CmdPrint = button(QStringLiteral("CmdPrint"), QStringLiteral("הדפס הזמנה"), QStyle::SP_DialogSaveButton);
  ui_->CmdView = button(QStringLiteral("CmdView"), QStringLiteral("הצג שורה"), QStyle::SP_FileDialogInfoView);
  ui_->CmdDel = button(QStringLiteral("CmdDel"), QStringLiteral("מחק שורה"), QStyle::SP_TrashIcon);
  ui_->CmdDelAll = button(QStringLiteral("CmdDelAll"), QStringLiteral("מחק הכל"), QStyle::SP_DialogDiscardButton);
  ui_->CmdFinish = button(QStringLiteral("Command2"), QStringLiteral("סיום"), QStyle::SP_DialogCancelButton);
  auto* bottomRow = new QHBoxLayout;
  bottomRow->addWidget(label(QStringLiteral("Label13"), QStringLiteral("שורות בהזמנה :")));
  bottomRow->addWidget(ui_->LabelLinesInOrder);
  bottomRow->addSpacing(24);
  for (QPushButton* b : {ui_->CmdPrint, ui_->CmdView, ui_->CmdDel, ui_->CmdDelAll}) {
    b->setMinimumSize(110, 40);
    bottomRow->addWidget(b);
  }
  bottomRow->addStretch();
  ui_->CmdFinish->setMinimumSize(110, 40);
  bottomRow->addWidget(ui_->CmdFinish);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(8, 6, 8, 6);
  page->setSpacing(6);
  page->addLayout(seriesRow);
  page->addLayout(entryRow);
  // Only the line band stretches, so extra window height goes to the list.
  page->addLayout(linesRow, 1);
  page->addLayout(bottomRow);

  // Hidden data sources. Made after the controls bound to them, so the
  // controls go first when the window is destroyed.
  auto source = [this](const QString& name) {
    auto* d = new DataSource(this);
    d->setObjectName(name);
    return d;
  };
  ui_->DataOrder = source(QStringLiteral("DataOrder"));
  ui_->DataAllCuts = source(QStringLiteral("DataAllCuts"));
  ui_->DataCuts = source(QStringLiteral("DataCuts"));
  ui_->DataCut = source(QStringLiteral("DataCut"));
  ui_->DataSerial = source(QStringLiteral("DataSerial"));
  for (int i = 0; i < 4; ++i) {
    auto idx = static_cast<std::size_t>(i);
    ui_->DataKind[idx] = source(QStringLiteral("DataKind_%1").arg(i));
    ui_->DataColor[idx] = source(QStringLiteral("DataColor_%1").arg(i));
    ui_->DBComboKind[idx]->setRowSource(ui_->DataKind[idx]);
    ui_->DBComboColor[idx]->setRowSource(ui_->DataColor[idx]);
  }
  // Created with no `Ui` field, so it exists only as a child named "DataMDI".
  source(QStringLiteral("DataMDI"));

  // The line list: five visible columns, read from the right as line number,
  // window kind, series, opening width, opening height.
  setUpListGrid(*ui_->GridLines, ui_->DataAllCuts, QStringLiteral("שורות בהזמנה"),
                {{"גובה פתח", "MYHeight", 85, "0.00"},
                 {"רוחב פתח", "MyWidth", 85, "0.00"},
                 {"שם סדרה", "Name", 330},
                 {"סוג חלון", "Kind", 160},
                 {"מס' ", "Num", 45}},
                {"Mashkof_H", "Kanaf_W", "Kanaf_H", "Glass_W", "Glass_H", "Reshet_W", "Reshet_H", "Mashof_Kind",
                 "Mahkof_Color", "Mahkof_Count", "Kanaf_Kind", "Kanaf_Color", "Kanaf_Count", "Glass_Kind",
                 "Glass_Color", "Glass_Count", "Reshet_Kind", "Reshet_Color", "Reshet_Count"});
  // The grid reads right to left like the window, so its first column would
  // stand at the right: show the five in reverse, number at the right edge.
  QHeaderView* columns = ui_->GridLines->view()->horizontalHeader();
  // The argument to `visualIndex` is a logical index, so each pass moves logical column 4 − v to
  // visual place v. Pass 0 puts "Num" first and pass 4 puts the opening height last. The visual
  // order becomes Num, Kind, Name, MyWidth, MYHeight, and in right-to-left reading the number
  // stands at the right edge.
  for (int v = 0; v < 5; ++v) columns->moveSection(columns->visualIndex(4 - v), v);

  // Started by `Form_Load`, `GetOrderAllCuts` and `CmdAdd_Click`.
  ui_->TimerLastLine = new QTimer(this);
  ui_->TimerLastLine->setObjectName(QStringLiteral("Timer1"));
  ui_->TimerLastLine->setInterval(200);
  ui_->TimerLastLine->setSingleShot(true);

  // Tab order.
  // clang-format off
  const QList<QWidget*> tabs{
      ui_->TextNum[0], ui_->TextNum[1], ui_->TextNum[2], ui_->TextNum[3], ui_->CmdAdd,
      ui_->DBComboKind[0], ui_->DBComboColor[0], ui_->DBComboKind[1], ui_->DBComboColor[1],
      ui_->DBComboKind[2], ui_->DBComboColor[2], ui_->DBComboKind[3], ui_->DBComboColor[3],
      ui_->CmdOK, ui_->CmdFinish, ui_->CmdPicSerial, ui_->GridLines,
      ui_->CmdDelAll, ui_->CmdDel, ui_->CmdView, ui_->CmdPrint, ui_->CmdClear1,
      ui_->TextNum[4], ui_->TextNum[5], ui_->CmdCloseOrder, ui_->CmdOpenOrder, ui_->CmdFindOrder,
      ui_->TextCustomerName, ui_->TextCustomerAddress, ui_->TextCustomerTel};
  // clang-format on
  for (int i = 0; i + 1 < tabs.size(); ++i) setTabOrder(tabs[i], tabs[i + 1]);
  // The frames, group boxes and number-input containers take no focus, so Tab stops only on the
  // boxes, combos and buttons in the chain just set, pair by pair in list order.
  for (QWidget* w :
       {static_cast<QWidget*>(openingBox), static_cast<QWidget*>(kindsBox),
        static_cast<QWidget*>(ui_->FrameDoorMashkof), openingInputs[0], openingInputs[1], openingInputs[2]})
    w->setFocusPolicy(Qt::NoFocus);

  // Events.
  auto on = [this](QPushButton* b, void (FrOrder::*handler)()) {
    // Each button's click reaches its handler through `connectGuarded`, with the button's caption
    // passed as the last argument.
    connectGuarded(
        b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); }, b->text());
  };
  on(ui_->CmdPicSerial, &FrOrder::CmdPicSerial_Click);
  on(ui_->CmdClear1, &FrOrder::CmdClear1_Click);
  on(ui_->CmdAdd, &FrOrder::CmdAdd_Click);
  on(ui_->CmdOK, &FrOrder::CmdOK_Click);
  on(ui_->CmdFindOrder, &FrOrder::CmdFindOrder_Click);
  on(ui_->CmdCloseOrder, &FrOrder::CmdCloseOrder_Click);
  on(ui_->CmdOpenOrder, &FrOrder::CmdOpenOrder_Click);
  on(ui_->CmdPrint, &FrOrder::CmdPrint_Click);
  on(ui_->CmdView, &FrOrder::CmdView_Click);
  on(ui_->CmdDel, &FrOrder::CmdDel_Click);
  on(ui_->CmdDelAll, &FrOrder::CmdDelAll_Click);
  // The finish button's handler keeps its designed name, `Command2_Click`.
  on(ui_->CmdFinish, &FrOrder::Command2_Click);
  // The list's caption is passed as that last argument for the timer and data-source connections.
  const QString lines = ui_->GridLines->caption();
  connectGuarded(
      ui_->TimerLastLine, &QTimer::timeout, this, [this] { Timer1_Timer(); }, lines);
  // `Validate`, `recordsetChanged` and `rowsChanged` all run `DataAllCuts_Validate`, so the line
  // count label follows every change to the list.
  connectGuarded(
      ui_->DataAllCuts, &DataSource::Validate, this, [this] { DataAllCuts_Validate(); }, lines);
  // A new, refreshed or shortened list has its own count.
  connectGuarded(
      ui_->DataAllCuts, &DataSource::recordsetChanged, this, [this] { DataAllCuts_Validate(); }, lines);
  connectGuarded(
      ui_->DataAllCuts, &DataSource::rowsChanged, this, [this] { DataAllCuts_Validate(); }, lines);

  ui_->TextNum[0]->setFocus();
}

// ---- Loading and reading an order -------------------------------------------

void FrOrder::Form_Load() {
  // No series is chosen after loading, so `refuseWithoutSeries` refuses until one is picked.
  globals().CurSerialNum = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // Table i fills `DataColor[i]` and so the colour combo of part i, in the same order as the
    // kinds below.
    static const char* const colors[] = {"MashkofColor", "KanafColor", "GlassColor", "ReshetColor"};
    ui_->DataColor[i]->setRecordset(OpenMyDataBase()->openTable(colors[i]));
  }
  for (std::size_t i = 0; i < 4; ++i) {
    static const char* const kinds[] = {"MashkofKind", "KanafKind", "GlassKind", "ReshetKind"};
    ui_->DataKind[i]->setRecordset(OpenMyDataBase()->openTable(kinds[i]));
  }
  // `CmdPrint_Click` later replaces this with the print query.
  ui_->DataCut->setRecordset(OpenMyDataBase()->openTable("Cuts"));
  GetOrderDetails(globals().CurOrderNum);
  SetLabelsFontSize(this);
  SetGridFont(ui_->GridLines);
  ui_->TimerLastLine->start();
}

// Clears the customer boxes first, so an order with no row, or with empty fields, never shows the
// previous customer. The query text is kept in `globals().SqlText`.
void FrOrder::GetOrderDetails(std::int16_t MyOrder) {
  ui_->TextCustomerName->setText(QString());
  ui_->TextCustomerAddress->setText(QString());
  ui_->TextCustomerTel->setText(QString());
  globals().SqlText = orders::orderRowSql(MyOrder);
  ui_->DataOrder->setRecordset(OpenMyDataBase()->openDynaset(globals().SqlText));
  const auto details = orders::readOrderDetails(*ui_->DataOrder->recordset());
  // With no order row the labels stay as they were and the line list is not reloaded.
  if (!details) return;
  ui_->LabelOrderNum->setText(QString::number(globals().CurOrderNum));
  // The date label is changed only when the row has a date.
  if (details->Order_Date) ui_->LabelOrderDate->setText(shortDateText(*details->Order_Date));
  const std::pair<const std::optional<std::string>&, QLineEdit*> customer[] = {
      {details->CustomerName, ui_->TextCustomerName},
      {details->CustomerAddress, ui_->TextCustomerAddress},
      {details->CustomerTel, ui_->TextCustomerTel}};
  // A null field leaves its box empty, as cleared above.
  for (const auto& [text, box] : customer)
    if (text) box->setText(q(*text));
  GetOrderAllCuts(MyOrder);
}

// Disables "new order", reopens the order's line list, and restarts the timer that moves to its
// last line.
void FrOrder::GetOrderAllCuts(std::int16_t MyOrder) {
  ui_->CmdOpenOrder->setEnabled(false);
  globals().SqlText = orders::linesByDateSql(MyOrder);
  ui_->DataAllCuts->setRecordset(OpenMyDataBase()->openDynaset(globals().SqlText));
  ui_->TimerLastLine->start();
}

// Reopens the current order's row and writes the three customer boxes and the close flag. The
// connection is closed whether or not the write throws, and the error still goes out to the
// caller.
void FrOrder::SaveOrderDetails(bool CloseOrder) {
  globals().SqlText = orders::orderRowSql(globals().CurOrderNum);
  auto db = OpenMyDataBase();
  ui_->DataOrder->setRecordset(db->openDynaset(globals().SqlText));
  try {
    orders::saveOrderDetails(*ui_->DataOrder->recordset(), s(ui_->TextCustomerName->text()),
                             s(ui_->TextCustomerAddress->text()), s(ui_->TextCustomerTel->text()), CloseOrder);
  } catch (...) {
    db->close();
    throw;
  }
  db->close();
}

// Closes the window through `unloadWindow`.
void FrOrder::Command2_Click() { unloadWindow(this); }

void FrOrder::Timer1_Timer() {
  // `moveLast` runs only on a list with rows. Stopping matters when this is called directly,
  // because the timer is single-shot already.
  if (rowsOf(ui_->DataAllCuts) > 0) ui_->DataAllCuts->moveLast();
  ui_->TimerLastLine->stop();
}

// Shows the list's record count, or 0 when no list is open.
void FrOrder::DataAllCuts_Validate() { ui_->LabelLinesInOrder->setText(QString::number(rowsOf(ui_->DataAllCuts))); }

// ---- Number boxes ----------------------------------------------------------
// NumberInput gives the boxes this behaviour; the handlers do the same by name.

void FrOrder::TextNum_GotFocus(int Index) { SelectAllText(ui_->TextNum[static_cast<std::size_t>(Index)]); }

// Moves the focus according to the key, through `MoveFocusByKey`.
void FrOrder::TextNum_KeyDown(int Index, int KeyCode) {
  MoveFocusByKey(ui_->TextNum[static_cast<std::size_t>(Index)], KeyCode);
}

void FrOrder::TextNum_LostFocus(int Index) {
  QLineEdit* box = ui_->TextNum[static_cast<std::size_t>(Index)];
  // `Index` tells `numberBoxTextOnLeaving` which box this is, so it can treat whole parts and
  // hundredths apart.
  box->setText(numberBoxTextOnLeaving(box->text(), Index, EntryKind::OrderWindow));
}

// Resets only the width and height. The door-frame boxes 4 and 5 keep their value, and the focus
// goes back to the width's whole part with its text selected.
void FrOrder::resetOpeningBoxes() {
  ui_->TextNum[0]->setText(QStringLiteral("0"));
  ui_->TextNum[1]->setText(QStringLiteral("00"));
  ui_->TextNum[2]->setText(QStringLiteral("0"));
  ui_->TextNum[3]->setText(QStringLiteral("00"));
  ui_->TextNum[0]->setFocus();
  ui_->TextNum[0]->setSelection(0, static_cast<int>(ui_->TextNum[0]->text().length()));
}

// ---- The cut computation ---------------------------------------------------

bool FrOrder::CalcCutSizes() {
  // `r` is the shared calculation record; `calcOpening` and `calcParts` fill it, and
  // `CmdAdd_Click` and `FormView` read it.
  orders::LineCalc& r = lineCalc();
  // Shows the refusal and returns false, so a check can return it directly.
  auto refuse = [](const QString& text, const QString& title = QString()) {
    MsgBox(text, kRefusalFlags, title);
    return false;
  };
  // Reads the two boxes starting at `whole` as one number. On failure it reports the problem and
  // selects the box to correct; the empty result makes the caller stop.
  auto boxValue = [this](int whole) -> std::optional<double> {
    auto v = orders::twoBoxValue(s(ui_->TextNum[static_cast<std::size_t>(whole)]->text()),
                                 s(ui_->TextNum[static_cast<std::size_t>(whole) + 1]->text()));
    if (!v) {
      // The box to mend: the whole part unless only the hundredths are wrong.
      QLineEdit* bad = ui_->TextNum[static_cast<std::size_t>(whole)];
      // Tries the whole part with hundredths "0". With a whole part "12" and hundredths "x5" this
      // succeeds, so the hundredths box is blamed; with a whole part "1a" it fails and the whole
      // box stays chosen.
      if (orders::twoBoxValue(s(bad->text()), "0")) bad = ui_->TextNum[static_cast<std::size_t>(whole) + 1];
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
  // The door-frame thickness is read only for a door series; any other series computes with D = 0.
  if (r.IsDoorSeries) {
    const auto d = boxValue(4);
    if (!d) return false;
    D = *d;
  }

  // Reopens the series table on each computation and seeks the current series. `DataSerial` stays
  // on that record, and `CmdAdd_Click` and `chosenSeriesSashes` read it there.
  ui_->DataSerial->setRecordset(OpenMyDataBase()->openTable("Serials"));
  store::Recordset* rs = ui_->DataSerial->recordset();
  if (!orders::seekSeries(*rs, globals().CurSerialNum)) return refuse(kSeriesGone, kSeriesTitle);
  const auto amounts = orders::seriesAmounts(*rs);
  if (!amounts) return refuse(kSeriesIncomplete, kSeriesTitle);
  // `checkDivisors` reports a series with 0 sashes or a slat thickness of 0 before the computation
  // uses them.
  switch (orders::checkDivisors(r, *amounts)) {
    case orders::CalcRefusal::NoSashes: return refuse(kNoSashes, kSeriesTitle);
    case orders::CalcRefusal::NoSlatThickness: return refuse(kNoSlatThickness, kSeriesTitle);
    case orders::CalcRefusal::None: break;
  }

  // The opening is computed first, then the parts, from the series amounts, the door thickness and
  // the window-kind caption.
  orders::calcOpening(r, *W, *H);
  orders::calcParts(r, *amounts, D, s(ui_->LabelKind->text()));
  return true;
}

// ---- Adding and deleting lines ---------------------------------------------

void FrOrder::CmdAdd_Click() {
  // The whole parts alone decide: an opening of 0.50 is refused as 0.
  for (std::size_t i : {std::size_t{0}, std::size_t{2}}) {
    // Hundredths of "0" leave only the whole part. Whole "0" with hundredths "50" gives 0, so
    // `kZeroValue` is shown and the box is focused but not selected; a whole part that is not a
    // number gets `kNotANumber` and is selected.
    const auto whole = orders::twoBoxValue(s(ui_->TextNum[i]->text()), "0");
    if (!whole || *whole == 0) {
      MsgBox(whole ? kZeroValue : kNotANumber, kRefusalFlags);
      ui_->TextNum[i]->setFocus();
      if (!whole) ui_->TextNum[i]->selectAll();
      return;
    }
  }
  // The series check comes before `CalcCutSizes`, so a missing series gives its own message rather
  // than a series-table one.
  if (refuseWithoutSeries()) return;
  if (!CalcCutSizes()) return;

  // The line takes the series name from the label and each part's kind and colour from the combos'
  // current text.
  orders::LineEntry e;
  e.Name = s(ui_->LabelSerial->text());
  for (std::size_t i = 0; i < 4; ++i) {
    e.Kinds[i] = s(ui_->DBComboKind[i]->text());
    e.Colors[i] = s(ui_->DBComboColor[i]->text());
  }
  // The sash count comes from the series record that `CalcCutSizes` has just found.
  e.Kanaf_Num = ui_->DataSerial->recordset()->value("Kanaf_Num").toInt();
  e.Order_Num = globals().CurOrderNum;
  e.Order_Date = store::Date::today();
  globals().SqlText = orders::linesByNumberSql(globals().CurOrderNum);
  try {
    // The recordset returned by `addLine` becomes `DataCuts`' source. If either catch below is
    // taken, the boxes, the list and the customer fields stay as they were.
    orders::AddedLine added = orders::addLine(OpenMyDataBase(), lineCalc(), e);
    ui_->DataCuts->setRecordset(std::move(added.rs));
  } catch (const store::EngineError& err) {
    showEngineError(err);  // nothing was stored
    return;
  } catch (const orders::LineLimitReached&) {
    MsgBox(kLineLimit, kRefusalFlags);
    return;
  }

  resetOpeningBoxes();
  // Refreshes an open list, or opens the order's line list when none is open yet.
  if (ui_->DataAllCuts->recordset()) {
    ui_->DataAllCuts->refresh();
  } else {
    ui_->DataAllCuts->setRecordset(OpenMyDataBase()->openDynaset(orders::linesByDateSql(globals().CurOrderNum)));
  }
  // Saves the customer fields with the order still open, then moves the list to the new last line.
  SaveOrderDetails(false);
  ui_->TimerLastLine->start();
}

void FrOrder::CmdClear1_Click() { resetOpeningBoxes(); }

void FrOrder::CmdDel_Click() {
  // Needs a line, a "yes" and a current row. Any of them missing leaves the list as it was.
  if (rowsOf(ui_->DataAllCuts) == 0) return;
  if (MsgBox(kDeleteLine, kQuestionFlags, kDeleteLineTitle) != vbYes) return;
  const int row = ui_->DataAllCuts->currentRow();
  if (row < 0) return;                  // no line is selected
  ui_->DataAllCuts->deleteRows({row});  // and reads the list again
}

void FrOrder::CmdDelAll_Click() {
  if (rowsOf(ui_->DataAllCuts) == 0) return;
  if (MsgBox(kDeleteAll, kQuestionFlags, kDeleteAllTitle) != vbYes) return;
  // Emitting `Validate` runs the connected `DataAllCuts_Validate` before the lines are deleted.
  emit ui_->DataAllCuts->Validate();
  orders::deleteAllLines(*ui_->DataAllCuts->recordset());
  // The list then shows the order as stored: no lines.
  ui_->DataAllCuts->refresh();
}

// ---- Opening and closing orders ----------------------------------------------

void FrOrder::CmdOpenOrder_Click() {
  // `startNextOrder` gives no choice while an order is still open, and throws once the numbers are
  // used up; both keep the current order.
  auto db = OpenMyDataBase();
  ui_->DataOrder->setRecordset(db->openTable("Orders"));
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
  // From here on the new number is the current order for every window that reads `globals()`.
  globals().CurOrderNum = next->number;
  // The connection is closed before the line list is opened through a fresh `OpenMyDataBase` call.
  db->close();
  // While an order is open only "close order" is enabled; `CmdCloseOrder_Click` swaps them back.
  ui_->CmdOpenOrder->setEnabled(false);
  ui_->CmdCloseOrder->setEnabled(true);
  globals().SqlText = orders::linesByDateSql(globals().CurOrderNum);
  ui_->DataAllCuts->setRecordset(OpenMyDataBase()->openDynaset(globals().SqlText));
  // The window shows the new order: its number and date, no customer yet.
  ui_->LabelOrderNum->setText(QString::number(next->number));
  ui_->LabelOrderDate->setText(shortDateText(next->date));
  ui_->TextCustomerName->setText(QString());
  ui_->TextCustomerAddress->setText(QString());
  ui_->TextCustomerTel->setText(QString());
  // The new order's list has no lines, and this sets the count label from it.
  DataAllCuts_Validate();
}

void FrOrder::CmdCloseOrder_Click() {
  // An order with no lines cannot be closed.
  if (rowsOf(ui_->DataAllCuts) == 0) {
    MsgBox(kNoLinesToClose, kRefusalFlags);
    return;
  }
  if (MsgBox(kCloseOrder, kQuestionFlags, kCloseOrderTitle) != vbYes) return;
  // Saves with the close flag set, swaps the order buttons, prints the order and then closes the
  // window.
  SaveOrderDetails(true);
  ui_->CmdOpenOrder->setEnabled(true);
  ui_->CmdCloseOrder->setEnabled(false);
  CmdPrint_Click();
  unloadWindow(this);
}

// ---- Printing ----------------------------------------------------------------

void FrOrder::CmdPrint_Click() {
  // The customer fields are saved even when there are no lines, which is the case where nothing is
  // printed.
  SaveOrderDetails(false);
  if (rowsOf(ui_->DataAllCuts) <= 0) return;
  const std::int16_t order = globals().CurOrderNum;
  globals().SqlText = orders::printLinesSql(order);
  auto db = OpenMyDataBase();
  // `DataCut` is left on the print query, and the lines are renumbered on the same connection.
  ui_->DataCut->setRecordset(db->openDynaset(globals().SqlText));
  orders::renumberLines(*db, order);

  std::shared_ptr<store::Database> cn;
  // The report reads through its own connection to `globals().DbPath`, filled in by
  // `OpenReportConnection`.
  OpenReportConnection(cn, globals().DbPath);
  globals().SqlText = orders::printLinesSql(order);
  // The lines as one read gives them: a line another station deletes later stays on the report.
  auto rows = cn->readRows(globals().SqlText);
  // The report's one window instance; each print replaces its rows and header captions.
  DataReport1* report = tarvex::window<DataReport1>();
  report->setDataSource(std::move(rows));
  // The logo is set only when its file exists.
  if (QFileInfo::exists(q(globals().LogoPath))) report->setLogo(q(globals().LogoPath));
  // The header captions, each found by name, copy what this window shows, so unsaved edits in the
  // boxes reach the report too.
  report->setHeaderCaption(QStringLiteral("LabelDate"), ui_->LabelOrderDate->text());
  report->setHeaderCaption(QStringLiteral("LabelOrder_Num"), QString::number(order));
  report->setHeaderCaption(QStringLiteral("LabelClientName"), ui_->TextCustomerName->text());
  report->setHeaderCaption(QStringLiteral("LabelAddress"), ui_->TextCustomerAddress->text());
  report->setHeaderCaption(QStringLiteral("LabelTel"), ui_->TextCustomerTel->text());
  report->Show();
}

// ---- What other windows show and read -----------------------------------------

void FrOrder::showOpenOrder(const QString& orderDate) {
  // Shows the current global order with a date given by the caller, disables "new order" and
  // reloads the line list without restarting the last-line timer.
  const std::int16_t order = globals().CurOrderNum;
  ui_->LabelOrderNum->setText(QString::number(order));
  ui_->LabelOrderDate->setText(orderDate);
  ui_->CmdOpenOrder->setEnabled(false);
  globals().SqlText = orders::linesByDateSql(order);
  ui_->DataAllCuts->setRecordset(OpenMyDataBase()->openDynaset(globals().SqlText));
  // Selection length = the text's length, its start unchanged.
  QLineEdit* width = ui_->TextNum[0];
  // Keeps the selection's start, or the cursor when nothing is selected. With text "120" and the
  // cursor at 1, the selection runs from "2" through the end.
  const int start = width->hasSelectedText() ? width->selectionStart() : width->cursorPosition();
  width->setSelection(start, int(width->text().length()));
}

// Shows the picked series, shows the door-frame input only for a door series, and brings this
// window forward inside its MDI area when it has one.
void FrOrder::showChosenSeries(const orders::SeriesPick& pick) {
  ui_->LabelSerial->setText(q(pick.name));
  ui_->LabelNativ->setText(q(pick.nativ));
  ui_->LabelKanaf->setText(q(pick.kanaf));
  ui_->LabelKind->setText(q(pick.kindCaption));
  ui_->FrameDoorMashkof->setVisible(pick.door);
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
  activateWindow();
  // A door series puts the focus on the door-frame thickness, `TextNum[4]`; any other series puts
  // it on the width.
  QLineEdit* next = ui_->TextNum[pick.door ? 4 : 0];
  next->setFocus();
  next->setSelection(0, static_cast<int>(next->text().length()));
}

// Copies the series caption and the four kind and colour texts as they stand in the controls.
FrOrder::LineInputs FrOrder::lineInputs() const {
  LineInputs in;
  in.series = ui_->LabelSerial->text();
  for (std::size_t i = 0; i < 4; ++i) {
    in.kinds[i] = ui_->DBComboKind[i]->text();
    in.colours[i] = ui_->DBComboColor[i]->text();
  }
  return in;
}

store::Value FrOrder::chosenSeriesSashes() const {
  const store::Recordset* rs = ui_->DataSerial->recordset();
  // Gives the sash count only when `DataSerial` has a recordset whose last seek matched and a
  // current row; otherwise it gives an empty `Value`.
  const bool found = rs && !rs->noMatch() && ui_->DataSerial->currentRow() >= 0;
  return found ? rs->value("Kanaf_Num") : store::Value();
}

const store::Recordset* FrOrder::currentLine() const {
  const store::Recordset* rs = ui_->DataAllCuts->recordset();
  // Gives null when no list is open, the list is empty, no row is current or the current row is
  // deleted; otherwise the list positioned on its current row.
  if (!rs || rs->recordCount() <= 0 || ui_->DataAllCuts->currentRow() < 0 || rs->currentDeleted()) return nullptr;
  return rs;
}

// ---- Other windows -------------------------------------------------------------

bool FrOrder::refuseWithoutSeries() {
  // A `CurSerialNum` of 0 means no series has been picked since `Form_Load`.
  if (globals().CurSerialNum != 0) return false;
  MsgBox(kNoSeries, kRefusalFlags, kSeriesTitle);
  return true;
}

void FrOrder::CmdPicSerial_Click() { FormSelectSerial::Open(); }

void FrOrder::CmdFindOrder_Click() {
  // The find window runs modally, and the line count is read again after it closes.
  tarvex::window<FormFindOrder>()->exec();
  DataAllCuts_Validate();
}

// Both buttons hand this window to `FormView`, which reads it through `CalcCutSizes`, `lineInputs`
// and `currentLine`.
void FrOrder::CmdOK_Click() { FormView::CmdOK_Click(*this); }

void FrOrder::CmdView_Click() { FormView::CmdView_Click(*this); }

}  // namespace tarvex
