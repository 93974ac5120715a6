#include "orders/FormFindOrder.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "entry/Fonts.h"
#include "orders/FrOrder.h"
#include "orders/LineWriter.h"
#include "shell/CommandButton.h"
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
constexpr int kLinesWidth = 620;

// The Number of the orders list's current row, as stored; nullopt when no order is current.
std::optional<store::Value> currentNumber(const DataSource* orders) {
  const store::Recordset* rs = orders->recordset();
  if (!rs || orders->currentRow() < 0) return std::nullopt;
  return rs->value("Number");
}

// The lines of the order numbered `number`; Null or a fraction names no order's lines.
void listLines(DataSource* lines, const store::Value& number) {
  const auto order = orders::wholeOrderNumber(number);
  if (!order) {
    lines->setRecordset(nullptr);
    return;
  }
  globals().SqlText = orders::linesByDateSql(*order);
  lines->setRecordset(OpenMyDataBase()->openDynaset(globals().SqlText));
}

QPushButton* dialogButton(const char* name, const QString& caption, QStyle::StandardPixmap picture, QWidget* parent) {
  auto* b = new QPushButton(parent->style()->standardIcon(picture), caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setFont(programFont(QStringLiteral("Arial"), 11.25, true));
  b->setIconSize(QSize(22, 22));
  b->setMinimumSize(140, 40);
  b->setAutoDefault(false);
  pressOnEnter(b);
  return b;
}

}  // namespace

FormFindOrder::FormFindOrder(QWidget* parent) : QDialog(parent) {
  buildControls();
  guard([this] { Form_Load(); });
}

FormFindOrder::~FormFindOrder() {
  // The data sources raise Validate as they close; the timer goes with the dialog.
  disconnect(DataOrders, nullptr, this, nullptr);
  TimerGetOrder->stop();
}

void FormFindOrder::buildControls() {
  setObjectName(QStringLiteral("FormFindOrder"));
  setWindowTitle(QStringLiteral("חיפוש הזמנה"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  setFont(programFont(QStringLiteral("Arial"), 11));

  DataOrders = new DataSource(this);
  DataOrders->setObjectName(QStringLiteral("DataOrders"));
  DBGrid1 = new DBGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  setUpListGrid(*DBGrid1, DataOrders, QStringLiteral("הזמנות"),
                {{"מס' טלפון", "CustomerTel", 140},
                 {"כתובת", "CustomerAddress", 230},
                 {"שם לקוח", "CustomerName", 220},
                 {"תאריך הזמנה", "Order_Date", 130},
                 {"מס' הזמנה", "Number", 100}},
                {"Open_Close"});
  DBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->setFixedSize(kOrdersWidth, 300);  // the dialog fits a 1024 by 768 screen with a panel
  DataOrdersBar = DataOrders->createNavigator(this);
  DataOrdersBar->setFixedWidth(kOrdersWidth);

  DataCuts = new DataSource(this);
  DataCuts->setObjectName(QStringLiteral("DataCuts"));
  DBGrid2 = new DBGrid(this);
  DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
  setUpListGrid(*DBGrid2, DataCuts, QStringLiteral("פריטים בהזמנה"),
                {{"גובה פתח", "MYHeight", 110}, {"רוחב פתח", "MyWidth", 110}, {"שם סדרה", "Name", 220}, {"סוג חלון", "Kind", 140}},
                {"Mashkof_W", "Mashkof_H", "Kanaf_W", "Kanaf_H", "Glass_W", "Glass_H", "Reshet_W", "Reshet_H",
                 "Mashof_Kind", "Mahkof_Color", "Mahkof_Count", "Kanaf_Kind", "Kanaf_Color", "Kanaf_Count",
                 "Glass_Kind", "Glass_Color", "Glass_Count", "Reshet_Kind", "Reshet_Color", "Reshet_Count"});
  DBGrid2->view()->horizontalHeader()->setStretchLastSection(true);
  DBGrid2->setFixedSize(kLinesWidth, 210);
  DataCutsBar = DataCuts->createNavigator(this);
  DataCutsBar->setFixedWidth(kLinesWidth);

  CmdPic = dialogButton("CmdPic", QStringLiteral("טען הזמנה"), QStyle::SP_DialogOpenButton, this);
  CmdClose = dialogButton("CmdClose", QStringLiteral("סגור"), QStyle::SP_DialogCloseButton, this);

  TimerGetOrder = new QTimer(this);
  TimerGetOrder->setObjectName(QStringLiteral("TimerGetOrder"));
  TimerGetOrder->setInterval(100);

  auto* page = new QVBoxLayout(this);
  page->setSizeConstraint(QLayout::SetFixedSize);
  page->setContentsMargins(14, 12, 14, 12);
  page->setSpacing(0);
  page->addWidget(DBGrid1);
  page->addWidget(DataOrdersBar);
  page->addSpacing(10);
  page->addWidget(DBGrid2, 0, Qt::AlignHCenter);
  page->addWidget(DataCutsBar, 0, Qt::AlignHCenter);
  page->addSpacing(10);
  auto* buttons = new QHBoxLayout;  // right to left: "טען הזמנה", then "סגור"
  buttons->setSpacing(12);
  buttons->addWidget(CmdPic);
  buttons->addWidget(CmdClose);
  buttons->addStretch();
  page->addLayout(buttons);

  setTabOrder(DBGrid1, DBGrid2);
  setTabOrder(DBGrid2, CmdClose);
  setTabOrder(CmdClose, CmdPic);

  const QString lines = DBGrid2->caption();
  connectGuarded(DataOrders, &DataSource::Validate, this, [this] { DataOrders_Validate(); }, lines);
  connectGuarded(TimerGetOrder, &QTimer::timeout, this, [this] { TimerGetOrder_Timer(); }, lines);
  connectGuarded(CmdPic, &QPushButton::clicked, this, [this] { CmdPic_Click(); }, CmdPic->text());
  connectGuarded(DBGrid1, &DBGrid::DblClick, this, [this] { DBGrid1_DblClick(); }, CmdPic->text());
  connectGuarded(CmdClose, &QPushButton::clicked, this, [this] { CmdClose_Click(); }, CmdClose->text());
}

void FormFindOrder::Form_Load() {
  SetGridFont(DBGrid1);
  SetGridFont(DBGrid2);
  GetOrders();
}

void FormFindOrder::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());
}

void FormFindOrder::GetOrders() {
  globals().SqlText = orders::ordersByNumberSql();
  DataOrders->setRecordset(OpenMyDataBase()->openDynaset(globals().SqlText));
  if (DataOrders->recordset()->recordCount() > 0) DataOrders->moveLast();
  // With no order at all both lists stay empty.
  const auto number = currentNumber(DataOrders);
  if (!number) return;
  listLines(DataCuts, *number);
}

void FormFindOrder::DataOrders_Validate() {
  if (!TimerGetOrder->isActive()) TimerGetOrder->start();
}

void FormFindOrder::TimerGetOrder_Timer() {
  Get_Order();
  TimerGetOrder->stop();
}

void FormFindOrder::Get_Order() {
  if (!isVisible()) return;
  const auto number = currentNumber(DataOrders);
  if (!number) return;
  listLines(DataCuts, *number);
  DBGrid2->setCaption(QStringLiteral("שורות בהזמנה : ") + QString::fromStdString(number->toText()));
}

void FormFindOrder::Sel_Order() {
  const auto number = currentNumber(DataOrders);
  if (!number) return;  // no order to load
  // A number the program cannot carry is refused here, before anything changes.
  globals().CurOrderNum = store::orderNumberOf(*number);
  FrOrder* order = tarvex::window<FrOrder>();  // a new order window reads CurOrderNum as it loads
  order->GetOrderDetails(globals().CurOrderNum);
  showChild(order);
  close();
}

void FormFindOrder::CmdPic_Click() { Sel_Order(); }

void FormFindOrder::DBGrid1_DblClick() { Sel_Order(); }

void FormFindOrder::CmdClose_Click() { close(); }

}  // namespace tarvex
