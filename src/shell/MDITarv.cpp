/*
 * The program's main MDI window: a right-to-left frame with a four-button toolbar, a status bar
 * clock and the start-up check. MDIForm_Load runs first: it sets the database and logo paths in
 * globals() and builds or checks the Orders table, returning false when start-up should stop. Each
 * toolbar button and menu item carries a text tag, and GetOrder or Toolbar1_ButtonMenuClick acts
 * on that tag. The order paths share DataMDI, ruleDate_ and globals().CurOrderNum: applyOrderRule
 * fills them, and orderStep or the new-order window reads them.
 */
#include "shell/MDITarv.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "catalogue/FrColorKind.h"
#include "catalogue/FrSerials.h"
#include "orders/FormFindOrder.h"
#include "orders/FrOrder.h"
#include "orders/LineCalc.h"
#include "orders/LineWriter.h"
#include "shell/DataSource.h"
#include "shell/DbErrorHandler.h"
#include "shell/MainFrame.h"
#include "shell/MessageBox.h"
#include "shell/Program.h"
#include "shell/RightToLeftLabel.h"
#include "shell/ShortDate.h"
#include "shell/Windows.h"
#include "store/Access.h"
#include "store/Clock.h"
#include "store/Globals.h"
#include "store/OrderNumbers.h"
#include "store/OrdersCheck.h"

namespace tarvex {

namespace {

// The four pictures of the toolbar, stored at 64 by 64 and shown at 32 by 32.
QIcon toolbarPicture(int which) {
  // Indexed by button position 0 to 3, in the same order as the button definitions in
  // buildToolbar.
  static const char* const kFiles[] = {":/toolbar/orders.png", ":/toolbar/series.png",
                                       ":/toolbar/kinds-and-colours.png", ":/toolbar/exit.png"};
  return QIcon(QString::fromLatin1(kFiles[which]));
}

}  // namespace

// Widgets and data that the window's methods share after construction, held through ui_ so they
// live as long as the window.
struct MDITarv::Ui {
  DataSource* DataMDI = nullptr;  // the Orders table of the last open-or-create rule
  QList<QAction*> buttons;        // the four toolbar buttons, in order
  QLabel* panelDate = nullptr;
  QLabel* panelTime = nullptr;
};

MDITarv::MDITarv(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui>()) {
  setObjectName(QStringLiteral("MDITarv"));
  setWindowTitle(QStringLiteral("Tarvex"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowIcon(toolbarPicture(0));

  auto* mdi = new QMdiArea(this);
  mdi->setObjectName(QStringLiteral("MDIClient"));
  mdi->setBackground(palette().brush(QPalette::Dark));
  // A window larger than the area (a small screen) is scrolled into view, never cut.
  mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi);
  setMdiArea(mdi);

  // Parented to this window, so the DataSource filters this window's events. A Close reaching it
  // raises Validate while a recordset is assigned, and this happens before closeEvent ends the
  // program.
  ui_->DataMDI = new DataSource(this);
  ui_->DataMDI->setObjectName(QStringLiteral("DataMDI"));

  buildToolbar();
  buildStatusBar();
}

MDITarv::~MDITarv() = default;

void MDITarv::buildToolbar() {
  QToolBar* Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setMovable(false);
  Toolbar1->setFloatable(false);
  Toolbar1->setIconSize(QSize(32, 32));
  Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Disabling its toggle action keeps the user from hiding the toolbar through the context menu.
  Toolbar1->toggleViewAction()->setEnabled(false);

  struct Button {
    const char* caption;
    const char* tag;
  };
  // The tag, not the caption, decides what a button does; GetOrder compares it against these four
  // strings.
  const Button defs[] = {{"הזמנות", "Order"}, {"סדרות", "Serials"}, {"סוג וצבע", "ColorKind"}, {"יציאה", "Exit"}};
  int i = 0;
  for (const auto& b : defs) {
    auto* a = new QAction(toolbarPicture(i), QString::fromUtf8(b.caption), this);
    a->setData(QString::fromLatin1(b.tag));
    // Numbered from 1, matching the MyIndex that GetOrder receives.
    a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(i + 1));
    ui_->buttons.append(a);
    connectGuarded(
        a, &QAction::triggered, this, [this, a] { Toolbar1_ButtonClick(a); }, a->text());
    Toolbar1->addAction(a);
    ++i;
  }

  auto* menu = new QMenu(this);
  menu->setLayoutDirection(Qt::RightToLeft);
  const Button items[] = {{"קליטת הזמנה", "NewOrder"}, {"חפש הזמנה", "FindOrder"}};
  for (const auto& it : items) {
    QAction* a = menu->addAction(QString::fromUtf8(it.caption));
    a->setData(QString::fromLatin1(it.tag));
    connectGuarded(
        a, &QAction::triggered, this, [this, a] { Toolbar1_ButtonMenuClick(a); }, a->text());
  }
  // The drop-down goes on the Order button. With MenuButtonPopup, a click on the button itself
  // still triggers its action, and only the arrow opens the menu.
  ui_->buttons.first()->setMenu(menu);
  if (auto* tb = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(ui_->buttons.first())))
    tb->setPopupMode(QToolButton::MenuButtonPopup);
}

void MDITarv::buildStatusBar() {
  QStatusBar* StatusBar1 = statusBar();
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  auto panel = [StatusBar1](const QString& name, const QString& text, int stretch) {
    auto* l = new RightToLeftLabel(text, StatusBar1);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setContentsMargins(6, 0, 6, 0);
    StatusBar1->addWidget(l, stretch);
    return l;
  };
  // Read from the right, each caption stands before its value.
  panel(QStringLiteral("StatusBar1_Panel2"), QStringLiteral("תאריך"), 0);
  ui_->panelDate = panel(QStringLiteral("StatusBar1_Panel1"), QString(), 0);
  panel(QStringLiteral("StatusBar1_Panel4"), QStringLiteral("שעה"), 0);
  ui_->panelTime = panel(QStringLiteral("StatusBar1_Panel3"), QString(), 0);
  // Stretch 1 gives this last panel the width the four other panels leave.
  panel(QStringLiteral("StatusBar1_Panel5"), QStringLiteral("Tarvex  - תוכנה לחישוב חיתוכים לעבודות אלומניום ."), 1);
  auto* clock = new QTimer(this);
  connectGuarded(
      clock, &QTimer::timeout, this, [this] { refreshClock(); }, QStringLiteral("שעה"));
  clock->start(1000);
  // The panels are filled once right away, so they are not empty during the first second.
  refreshClock();
}

void MDITarv::refreshClock() {
  const store::LocalTime t = store::now();
  ui_->panelDate->setText(shortDateText(t.date));
  // Seconds are passed, but the locale's short time format decides whether they show.
  ui_->panelTime->setText(QLocale().toString(QTime(t.hour, t.minute, t.second), QLocale::ShortFormat));
}

bool MDITarv::MDIForm_Load(const QString& programFolder) {
  auto& g = globals();
  // The flags of the line being entered live with the line-calculation record.
  orders::lineCalc().IsMonoblock = false;
  orders::lineCalc().IsDoorSeries = false;
  setWindowTitle(programTitle());
  const QString folder = QDir(programFolder).absolutePath();
  // The folder was made absolute first, so both paths are absolute even when programFolder is
  // relative.
  g.DbPath = (folder + QStringLiteral("/Aluminium.mdb")).toStdString();
  g.LogoPath = (folder + QStringLiteral("/Logo.jpg")).toStdString();

  store::OrdersCheckUi ui;
  // folder is captured by value, so the reporter keeps its own copy for every call
  // BuildOrdersTable makes to it.
  ui.DbErrorHandler = [folder](int errNum, const std::string& description) {
    DbErrorHandler(errNum, QString::fromStdString(description), folder);
  };
  ui.notUpdatable = [] { MsgBox(QStringLiteral("TableDef not Updatable! Unable to complete task."), vbOKOnly); };
  try {
    store::BuildOrdersTable(g.DbPath, ui);
  } catch (const ProgramEndedByReporter&) {
    return false;
  } catch (const store::EngineError& e) {
    reportUncaught(e);
    return false;
  }
  // A file another program keeps open in WAL: waited for up to the busy timeout; if it
  // stays WAL the user is told, and the program goes on in that mode.
  try {
    // A handle is opened here only to leave WAL mode; the busy timeout bounds how long it waits on
    // another program.
    store::Database::open(g.DbPath)->leaveWal(store::Database::busyTimeout());
  } catch (const store::EngineError& e) {
    // The error alone when the file is not in WAL (another station's lock, say).
    QString text = engineErrorText(e.number(), QString::fromStdString(e.description()));
    if (store::Database::fileInWal(g.DbPath))
      text += QStringLiteral("\rבסיס הנתונים נשאר במצב WAL, שאינו עובד בתיקייה משותפת ברשת. התוכנה ממשיכה לעבוד.");
    MsgBox(text, kRefusalFlags);
  }
  // True even when leaving WAL failed: that failure is shown but does not stop start-up.
  return true;
}

// indexOf gives -1 for an action not in buttons, which becomes 0 and is rejected by GetOrder's
// range check; the first button gives 1.
void MDITarv::Toolbar1_ButtonClick(QAction* Button) { GetOrder(int(ui_->buttons.indexOf(Button)) + 1); }

void MDITarv::GetOrder(int MyIndex) {
  // Only 1 up to the number of buttons, four here, is accepted.
  if (MyIndex < 1 || MyIndex > ui_->buttons.size()) return;
  const QString tag = ui_->buttons.at(MyIndex - 1)->data().toString();
  guard([&] {
    if (tag == QLatin1String("Serials")) {
      showChild(tarvex::window<FrSerials>());
    } else if (tag == QLatin1String("Order")) {
      // When the rule refuses, for example because the order numbers are used up, nothing is
      // opened.
      if (applyOrderRule()) orderStep();
    } else if (tag == QLatin1String("ColorKind")) {
      showChild(tarvex::window<FrColorKind>());
    } else if (tag == QLatin1String("Exit")) {
      endProgram();
    }
  });
}

void MDITarv::Toolbar1_ButtonMenuClick(QAction* ButtonMenu) {
  const QString tag = ButtonMenu->data().toString();
  guard([&] {
    if (tag == QLatin1String("NewOrder")) {
      // A new order applies the same rule but shows the window directly, without orderStep, so
      // DataMDI's handle stays open and showOpenOrder is not called.
      if (applyOrderRule()) showChild(tarvex::window<FrOrder>());
    } else if (tag == QLatin1String("FindOrder")) {
      // exec runs the search as a modal dialog, so this call returns only when the dialog is
      // closed.
      tarvex::window<FormFindOrder>()->exec();
    }
  });
}

bool MDITarv::applyOrderRule() {
  auto db = OpenMyDataBase();
  store::OrderChoice choice;
  try {
    // On OrderLimitReached the message is shown, and DataMDI, CurOrderNum and ruleDate_ keep their
    // previous values.
    choice = store::openOrCreateOrder(*db);
  } catch (const store::OrderLimitReached&) {
    MsgBox(QStringLiteral("לא ניתן לפתוח הזמנה חדשה: מספרי ההזמנות הגיעו למספר המרבי 32767."), kRefusalFlags);
    return false;
  }
  // The data source keeps the Orders table of the rule until the next run.
  ui_->DataMDI->setRecordset(db->openTable("Orders"));
  globals().CurOrderNum = choice.number;
  // Kept as text so that orderStep can pass the rule's date to the order window.
  ruleDate_ = shortDateText(choice.date);
  return true;
}

void MDITarv::orderStep() {
  FrOrder* f = tarvex::window<FrOrder>();  // first reference loads it on CurOrderNum
  // The handle behind DataMDI is closed while its recordset stays assigned. DataSource then
  // ignores later write notices for Orders, since its database is no longer open.
  if (auto db = ui_->DataMDI->database()) db->close();
  f->showOpenOrder(ruleDate_);
  showChild(f);
}

void MDITarv::closeEvent(QCloseEvent* e) {
  // Closing the main window ends the program at once, saving nothing.
  e->accept();
  endProgram();
}

}  // namespace tarvex
