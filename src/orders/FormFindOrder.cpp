/*
 * A modal dialog that lists every order and, under it, the lines of the order under the cursor,
 * and loads the chosen order into the order window. The constructor builds the two grids and their
 * data sources, then fills the orders list, makes its last row current and lists that row's lines.
 * Moving the orders cursor raises Validate, which starts a 100 ms timer; on timeout the lines are
 * read again for the order then current, so several moves in quick succession give one query.
 * Loading, by button or double click, stores the order number in the program globals, fills the
 * order window, shows it and closes the dialog.
 */
#include "orders/FormFindOrder.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "entry/Fonts.h"
#include "orders/FrOrder.h"
#include "orders/LineWriter.h"
#include "orders/PictureButton.h"
#include "shell/DBGrid.h"
#include "shell/DataSource.h"
#include "shell/ListGrids.h"
#include "shell/MessageBox.h"
#include "shell/Program.h"
#include "shell/Windows.h"
#include "store/Access.h"
#include "store/Globals.h"
#include "store/OrderNumbers.h"

namespace tarvex {

namespace {

constexpr int kOrdersWidth = 940;
constexpr int kLinesWidth = 720;

// The Number of the orders list's current row, as stored; nullopt when no order is current.
std::optional<store::Value> currentNumber(const DataSource* orders) {
  // With no recordset, or no row current, no number is returned and callers leave the lines list
  // unchanged.
  const store::Recordset* rs = orders->recordset();
  if (!rs || orders->currentRow() < 0) return std::nullopt;
  return rs->value("Number");
}

// The lines of the order numbered `number`; Null or a fraction names no order's lines.
void listLines(DataSource* lines, const store::Value& number) {
  // Only a whole order number selects lines; otherwise the lines list is emptied rather than left
  // with another order's rows.
  const auto order = orders::wholeOrderNumber(number);
  if (!order) {
    lines->setRecordset(nullptr);
    return;
  }
  // The statement is kept in globals().SqlText before it is run.
  globals().SqlText = orders::linesByDateSql(*order);
  lines->setRecordset(OpenMyDataBase()->openDynaset(globals().SqlText));
}

// A picture button as every window has them, the picture over its caption,
// the caption in Arial 11.25 bold.
QPushButton* dialogButton(const char* name, const QString& caption, QStyle::StandardPixmap picture, QWidget* parent) {
  PictureButton* b =
      createPictureButton(QString::fromLatin1(name), caption, parent->style()->standardIcon(picture), parent);
  // Sets the button font to Arial 11.25 bold, separate from the dialog's Arial 11.
  b->setFont(programFont(QStringLiteral("Arial"), 11.25, true));
  b->setMinimumWidth(120);
  return b;
}

}  // namespace

// The names in quotes are the grids' and button's object names, set in buildControls.
struct FormFindOrder::Ui {
  DBGrid* GridOrders = nullptr;  // "DBGrid1": every order
  DataSource* DataOrders = nullptr;
  DBGrid* GridLines = nullptr;  // "DBGrid2": the lines of the current order
  DataSource* DataCuts = nullptr;
  QPushButton* CmdLoad = nullptr;  // "CmdPic"
  QPushButton* CmdClose = nullptr;
  QTimer* TimerGetOrder = nullptr;
};

FormFindOrder::FormFindOrder(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui>()) {
  buildControls();
  // Runs only after every control exists, since Form_Load fills both grids.
  guard([this] { Form_Load(); });
}

FormFindOrder::~FormFindOrder() {
  // The data sources raise Validate as they close; the timer goes with the dialog.
  disconnect(ui_->DataOrders, nullptr, this, nullptr);
  ui_->TimerGetOrder->stop();
}

void FormFindOrder::buildControls() {
  setObjectName(QStringLiteral("FormFindOrder"));
  setWindowTitle(QStringLiteral("חיפוש הזמנה"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowFlags(kFixedDialogFlags);
  setModal(true);
  setFont(programFont(QStringLiteral("Arial"), 11));

  ui_->DataOrders = new DataSource(this);
  ui_->DataOrders->setObjectName(QStringLiteral("DataOrders"));
  ui_->GridOrders = new DBGrid(this);
  ui_->GridOrders->setObjectName(QStringLiteral("DBGrid1"));
  setUpListGrid(*ui_->GridOrders, ui_->DataOrders, QStringLiteral("הזמנות"),
                {{"מס' טלפון", "CustomerTel", 110},
                 {"כתובת", "CustomerAddress", 330},
                 {"שם לקוח", "CustomerName", 330},
                 {"תאריך הזמנה", "Order_Date", 100},
                 {"מס' הזמנה", "Number", 75}},
                {"Open_Close"});
  // The grid and its navigator bar share one width so they line up.
  ui_->GridOrders->setFixedSize(kOrdersWidth, 300);  // the dialog fits a 1024 by 768 screen with a panel
  QWidget* ordersBar = ui_->DataOrders->createNavigator(this);
  ordersBar->setFixedWidth(kOrdersWidth);

  ui_->DataCuts = new DataSource(this);
  ui_->DataCuts->setObjectName(QStringLiteral("DataCuts"));
  ui_->GridLines = new DBGrid(this);
  ui_->GridLines->setObjectName(QStringLiteral("DBGrid2"));
  setUpListGrid(
      *ui_->GridLines, ui_->DataCuts, QStringLiteral("פריטים בהזמנה"),
      {{"גובה פתח", "MYHeight", 80}, {"רוחב פתח", "MyWidth", 80}, {"שם סדרה", "Name", 330}, {"סוג חלון", "Kind", 160}},
      {"Mashkof_W",  "Mashkof_H",   "Kanaf_W",      "Kanaf_H",      "Glass_W",      "Glass_H",     "Reshet_W",
       "Reshet_H",   "Mashof_Kind", "Mahkof_Color", "Mahkof_Count", "Kanaf_Kind",   "Kanaf_Color", "Kanaf_Count",
       "Glass_Kind", "Glass_Color", "Glass_Count",  "Reshet_Kind",  "Reshet_Color", "Reshet_Count"});
  ui_->GridLines->setFixedSize(kLinesWidth, 210);
  QWidget* linesBar = ui_->DataCuts->createNavigator(this);
  linesBar->setFixedWidth(kLinesWidth);

  ui_->CmdLoad = dialogButton("CmdPic", QStringLiteral("טען הזמנה"), QStyle::SP_DialogOpenButton, this);
  ui_->CmdClose = dialogButton("CmdClose", QStringLiteral("סגור"), QStyle::SP_DialogCloseButton, this);

  ui_->TimerGetOrder = new QTimer(this);
  ui_->TimerGetOrder->setObjectName(QStringLiteral("TimerGetOrder"));
  // The timer repeats until stopped; TimerGetOrder_Timer stops it after one run.
  ui_->TimerGetOrder->setInterval(100);

  auto* page = new QVBoxLayout(this);
  // The dialog takes the size of its layout and cannot be resized.
  page->setSizeConstraint(QLayout::SetFixedSize);
  page->setContentsMargins(14, 12, 14, 12);
  page->setSpacing(0);
  page->addWidget(ui_->GridOrders);
  page->addWidget(ordersBar);
  page->addSpacing(10);
  page->addWidget(ui_->GridLines, 0, Qt::AlignHCenter);
  page->addWidget(linesBar, 0, Qt::AlignHCenter);
  page->addSpacing(10);
  auto* buttons = new QHBoxLayout;  // right to left: "טען הזמנה", then "סגור"
  buttons->setSpacing(12);
  buttons->addWidget(ui_->CmdLoad);
  buttons->addWidget(ui_->CmdClose);
  buttons->addStretch();
  page->addLayout(buttons);

  // Tab order runs from the close button to the load button, not in the order they were added.
  setTabOrder(ui_->GridOrders, ui_->GridLines);
  setTabOrder(ui_->GridLines, ui_->CmdClose);
  setTabOrder(ui_->CmdClose, ui_->CmdLoad);

  const QString lines = ui_->GridLines->caption();
  // Errors in the cursor handling are reported under the lines grid's caption.
  connectGuarded(
      ui_->DataOrders, &DataSource::Validate, this, [this] { DataOrders_Validate(); }, lines);
  connectGuarded(
      ui_->TimerGetOrder, &QTimer::timeout, this, [this] { TimerGetOrder_Timer(); }, lines);
  connectGuarded(
      ui_->CmdLoad, &QPushButton::clicked, this, [this] { CmdPic_Click(); }, ui_->CmdLoad->text());
  connectGuarded(
      ui_->GridOrders, &DBGrid::DblClick, this, [this] { DBGrid1_DblClick(); }, ui_->CmdLoad->text());
  connectGuarded(
      ui_->CmdClose, &QPushButton::clicked, this, [this] { CmdClose_Click(); }, ui_->CmdClose->text());
}

void FormFindOrder::Form_Load() {
  SetGridFont(ui_->GridOrders);
  SetGridFont(ui_->GridLines);
  GetOrders();
}

void FormFindOrder::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred when it opens; shown again after the window manager minimized it, it stays where it was.
  if (centred_) return;
  centred_ = true;
  // Falls back to the primary screen before the dialog has one of its own.
  if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());
}

void FormFindOrder::GetOrders() {
  globals().SqlText = orders::ordersByNumberSql();
  ui_->DataOrders->setRecordset(OpenMyDataBase()->openDynaset(globals().SqlText));
  // Makes the last row current, and its lines are listed next.
  if (ui_->DataOrders->recordset()->recordCount() > 0) ui_->DataOrders->moveLast();
  // With no order at all both lists stay empty.
  const auto number = currentNumber(ui_->DataOrders);
  if (!number) return;
  listLines(ui_->DataCuts, *number);
}

void FormFindOrder::DataOrders_Validate() {
  // A Validate while the timer runs does not restart it, so the lines are read at most 100 ms
  // after the first move of a burst.
  if (!ui_->TimerGetOrder->isActive()) ui_->TimerGetOrder->start();
}

void FormFindOrder::TimerGetOrder_Timer() {
  Get_Order();
  // Stopped after every run, so one Validate gives one reload.
  ui_->TimerGetOrder->stop();
}

void FormFindOrder::Get_Order() {
  // A hidden dialog reads nothing, so cursor moves while it is closing run no query.
  if (!isVisible()) return;
  const auto number = currentNumber(ui_->DataOrders);
  if (!number) return;
  listLines(ui_->DataCuts, *number);
  // The lines grid's caption shows the order number as text after a Hebrew prefix.
  ui_->GridLines->setCaption(QStringLiteral("שורות בהזמנה : ") + QString::fromStdString(number->toText()));
}

void FormFindOrder::Sel_Order() {
  const auto number = currentNumber(ui_->DataOrders);
  if (!number) return;  // no order to load
  // A number the program cannot carry is refused here, before anything changes.
  globals().CurOrderNum = store::orderNumberOf(*number);
  FrOrder* order = tarvex::window<FrOrder>();  // a new order window reads CurOrderNum as it loads
  order->GetOrderDetails(globals().CurOrderNum);
  showChild(order);
  // Closes only after the order window is shown.
  close();
}

// The load button and a double click on the orders grid both go to Sel_Order.
void FormFindOrder::CmdPic_Click() { Sel_Order(); }

void FormFindOrder::DBGrid1_DblClick() { Sel_Order(); }

void FormFindOrder::CmdClose_Click() { close(); }

}  // namespace tarvex
