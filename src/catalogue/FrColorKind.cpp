#include "catalogue/FrColorKind.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <array>

#include "catalogue/EditorParts.h"
#include "entry/Fonts.h"
#include "shell/DBGrid.h"
#include "shell/DataSource.h"
#include "shell/Program.h"
#include "shell/Windows.h"
#include "store/Access.h"

namespace tarvex {

namespace {

// Parts in the program's order: frame, sash, glass, screen.
const char* const kKindTables[4] = {"MashkofKind", "KanafKind", "GlassKind", "ReshetKind"};
const char* const kColorTables[4] = {"MashkofColor", "KanafColor", "GlassColor", "ReshetColor"};
const char* const kCaptions[8] = {"סוג משקוף", "סוג כנף", "סוג זכוכית", "סוג רשת",
                                  "צבע משקוף", "צבע כנף", "צבע זכוכית", "צבע רשת"};
// Where each part stands, counted from the right: frame, sash, screen, glass.
constexpr int kColumnOfPart[4] = {0, 1, 3, 2};

}  // namespace

struct FrColorKind::Ui {
  // 0-3 the kinds of frame, sash, glass, screen; 4-7 their colours.
  std::array<DBGrid*, 8> DBGridKind{};
  std::array<DataSource*, 4> DataKind{};
  std::array<DataSource*, 4> DataColor{};
  QPushButton* CmdEnd = nullptr;
};

FrColorKind::FrColorKind(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui>()) {
  buildControls();
  guard([this] { Form_Load(); });
  // Tab order: kind then colour of the frame, the sash, the glass, the screen; then "סיים".
  QWidget* previous = nullptr;
  for (int p = 0; p < 4; ++p)
    for (DBGrid* grid : {ui_->DBGridKind[p], ui_->DBGridKind[p + 4]}) {
      if (previous) setTabOrder(previous, grid);
      previous = grid;
    }
  setTabOrder(previous, ui_->CmdEnd);
}

FrColorKind::~FrColorKind() = default;

void FrColorKind::buildControls() {
  catalogue::setUpEditor(this, "FrColorKind", QStringLiteral("סוגים וצבעים"));

  QLabel* title = catalogue::titleLabel("Label1", QStringLiteral("סוגים וצבעים"), this);

  auto* grids = new QGridLayout;
  grids->setHorizontalSpacing(14);
  grids->setVerticalSpacing(14);
  for (int p = 0; p < 4; ++p) {
    ui_->DataKind[p] = new DataSource(this);
    ui_->DataKind[p]->setObjectName(QStringLiteral("DataKind_%1").arg(p));
    ui_->DataColor[p] = new DataSource(this);
    ui_->DataColor[p]->setObjectName(QStringLiteral("DataColor_%1").arg(p));
  }
  for (int i = 0; i < 8; ++i) {
    auto* grid = new DBGrid(this);
    ui_->DBGridKind[i] = grid;
    grid->setObjectName(QStringLiteral("DBGridKind_%1").arg(i));
    grid->setCaption(QString::fromUtf8(kCaptions[i]));
    grid->setDataSource(i < 4 ? ui_->DataKind[i] : ui_->DataColor[i - 4]);
    grid->addColumn(QStringLiteral("Code"), QStringLiteral("Code"), false);
    grid->addColumn(QStringLiteral("שם"), QStringLiteral("Name"));
    grid->setAllowAddNew(true);
    grid->setAllowUpdate(true);
    grid->setAllowDelete(true);
    // In a right-to-left layout column 0 is the rightmost.
    grids->addWidget(grid, i / 4, kColumnOfPart[i % 4]);
  }

  ui_->CmdEnd = catalogue::commandButton("CmdEnd", QStringLiteral("סיים"), QStyle::SP_DialogCloseButton, this);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(ui_->CmdEnd);
  bottom->addStretch();
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(16, 8, 16, 12);
  page->addWidget(title);
  page->addLayout(grids, 1);
  page->addLayout(bottom);

  ui_->DBGridKind[0]->setFocus();  // the frame's kinds take the keys when the window opens

  connectGuarded(
      ui_->CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); }, ui_->CmdEnd->text());
}

void FrColorKind::Form_Load() {
  for (int p = 0; p < 4; ++p) ui_->DataColor[p]->setRecordset(OpenMyDataBase()->openTable(kColorTables[p]));
  for (int p = 0; p < 4; ++p) ui_->DataKind[p]->setRecordset(OpenMyDataBase()->openTable(kKindTables[p]));
  for (DBGrid* grid : ui_->DBGridKind) SetGridFont(grid);
}

void FrColorKind::CmdEnd_Click() { unloadWindow(this); }

void FrColorKind::closeEvent(QCloseEvent* event) {
  // The end of the program saves nothing; "סיים" and the close box keep a name being typed.
  // A name the engine refuses has been reported by its grid; the window goes all the same.
  if (!programEnded())
    guard([this] {
      for (DBGrid* grid : ui_->DBGridKind) grid->commitPendingEdit();
    });
  QWidget::closeEvent(event);
}

}  // namespace tarvex
