/*
 * Edits the Serials table: a grid lists every series, and an edit area holds one series' name,
 * lane and wing counts, eight signed amounts and a note. The first click on "עדכן" loads the
 * current row and locks the grid and the other commands; the second validates and writes it back.
 * "סדרה חדשה" clears the edit area for "הוסף", which validates, asks and appends through a
 * separate data source on its own connection. A row deleted elsewhere during update or delete is
 * reported, and the window returns to browsing.
 */
#include "catalogue/FrSerials.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "catalogue/EditorParts.h"
#include "catalogue/SerialAmount.h"
#include "entry/Fonts.h"
#include "entry/NumberInput.h"
#include "entry/NumberText.h"
#include "shell/DBGrid.h"
#include "shell/DataSource.h"
#include "shell/ListGrids.h"
#include "shell/MessageBox.h"
#include "shell/Program.h"
#include "shell/RightToLeftBox.h"
#include "shell/Windows.h"
#include "store/Access.h"

namespace tarvex {

namespace {

// The parts of an opening as the edit area names them, and as a refusal names them.
const char* const kPartCaptions[4] = {"משקוף :", "כנף :", "זכוכית :", "רשת :"};
// Indexed by k / 2 and k % 2 of the failing amount: k = 5 picks kPartNames[2] and kSideNames[1].
const char* const kPartNames[4] = {"המשקוף", "הכנף", "הזכוכית", "הרשת"};
const char* const kSideNames[2] = {"מהרוחב", "מהגובה"};

// toStdString gives the box's text as UTF-8.
std::string stdText(const QLineEdit* box) { return box->text().toStdString(); }

QLabel* fieldLabel(const QString& caption, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// The list item of a stored count 1..n; the first item for Null or anything else.
int listPosition(const store::Value& v, int items) {
  using K = store::Value::Kind;
  // With 4 items: 3 or 3.0 gives index 2, while 2.5, 7, text or Null give 0.
  if (v.kind() != K::Int && v.kind() != K::Double) return 0;
  const double n = v.toDouble();
  if (n != static_cast<int>(n) || n < 1 || n > items) return 0;
  return static_cast<int>(n) - 1;
}

}  // namespace

// Amount k (0-7) has its sign in TextSign[k] and its digits in TextNum[2k] and TextNum[2k+1]; k /
// 2 is the part and k % 2 the side.
struct FrSerials::Ui {
  DataSource* DataGrid = nullptr;  // every series, for the list
  DBGrid* seriesGrid = nullptr;    // "DBGrid1"
  QPushButton* CmdNew = nullptr;
  QPushButton* CmdUpdate = nullptr;
  QPushButton* CmdDelete = nullptr;
  QPushButton* CmdAdd = nullptr;
  QPushButton* CmdEnd = nullptr;
  QGroupBox* editArea = nullptr;  // "FrameOrder"
  QLineEdit* TextName = nullptr;
  QComboBox* ComboLane = nullptr;
  QComboBox* ComboWing = nullptr;
  std::array<QLineEdit*, 8> TextSign{};
  std::array<QLineEdit*, 16> TextNum{};  // whole and hundredths box of each amount
  QLineEdit* TextRem = nullptr;
  DataSource* DataSerial = nullptr;  // the table a new series is added through
  // setBrowsing reads this to call holdRows and releaseRows only on a real change of mode.
  bool editing = false;              // "עדכן" entered and not yet left
};

FrSerials::FrSerials(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui>()) {
  buildControls();
  // Form_Load runs after every control exists, through guard, since it fills the combos and the
  // grid's data source built above.
  guard([this] { Form_Load(); });
}

FrSerials::~FrSerials() = default;

void FrSerials::buildControls() {
  catalogue::setUpEditor(this, "FrSerials", QStringLiteral("סדרות"));

  QLabel* title = catalogue::titleLabel("Label1_0", QStringLiteral("עריכת סדרות"), this);

  // The list of series.
  ui_->DataGrid = new DataSource(this);
  ui_->DataGrid->setObjectName(QStringLiteral("DataGrid"));
  ui_->seriesGrid = new DBGrid(this);
  ui_->seriesGrid->setObjectName(QStringLiteral("DBGrid1"));
  setUpListGrid(
      *ui_->seriesGrid, ui_->DataGrid, QStringLiteral("כל הסדרות"),
      {{"מס. כנף", "Kanaf_Num", 60}, {"מס.  נתיב", "Nativ_Num", 60}, {"שם סדרה", "Name", 380}},
      {"Mashkof_H", "Kanaf_W", "Kanaf_H", "Glass_W", "Glass_H", "Reshet_W", "Reshet_H", "Nativ_Num", "Kanaf_Num"});

  // The commands beside the grid.
  ui_->CmdNew = catalogue::commandButton("CmdNew", QStringLiteral("סדרה חדשה"), QStyle::SP_FileIcon, this);
  ui_->CmdUpdate = catalogue::commandButton("CmdUpdate", QStringLiteral("עדכן"), QStyle::SP_BrowserReload, this);
  ui_->CmdDelete = catalogue::commandButton("CmdDelete", QStringLiteral("מחק"), QStyle::SP_TrashIcon, this);
  ui_->CmdAdd = catalogue::commandButton("CmdAdd", QStringLiteral("הוסף"), QStyle::SP_DialogSaveButton, this);
  ui_->CmdEnd = catalogue::commandButton("CmdEnd", QStringLiteral("סיים"), QStyle::SP_DialogCloseButton, this);

  // The edit area: disabled until a command enables it.
  ui_->editArea = new QGroupBox(this);
  ui_->editArea->setObjectName(QStringLiteral("FrameOrder"));
  // Enabled by "סדרה חדשה" and the first "עדכן"; disabled again after an add, a finished update or
  // a vanished series.
  ui_->editArea->setEnabled(false);
  ui_->editArea->setMaximumWidth(720);
  auto* form = new QGridLayout(ui_->editArea);
  form->setHorizontalSpacing(8);
  form->setVerticalSpacing(8);

  ui_->TextName = new QLineEdit(ui_->editArea);
  ui_->TextName->setObjectName(QStringLiteral("TextName"));
  // Absolute: a right alignment alone is mirrored for a Hebrew name, which would stand at the left.
  ui_->TextName->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
  readRightToLeft(ui_->TextName);
  ui_->ComboLane = new QComboBox(ui_->editArea);
  ui_->ComboLane->setObjectName(QStringLiteral("ComboLane"));
  ui_->ComboLane->addItems(
      {QStringLiteral("1 נתיב"), QStringLiteral("2 נתיבים"), QStringLiteral("3 נתיבים"), QStringLiteral("4 נתיבים")});
  ui_->ComboWing = new QComboBox(ui_->editArea);
  ui_->ComboWing->setObjectName(QStringLiteral("ComboWing"));
  ui_->ComboWing->addItems({QStringLiteral("1 כנף"), QStringLiteral("2 כנפיים"), QStringLiteral("3 כנפיים"),
                            QStringLiteral("4 כנפיים"), QStringLiteral("5 כנפיים"), QStringLiteral("6 כנפיים")});

  form->addWidget(fieldLabel(QStringLiteral("שם סדרה :"), ui_->editArea), 0, 0);
  form->addWidget(ui_->TextName, 0, 1, 1, 2);
  form->addWidget(fieldLabel(QStringLiteral("מספר נתיבים  :"), ui_->editArea), 1, 0);
  form->addWidget(ui_->ComboLane, 1, 1);
  form->addWidget(fieldLabel(QStringLiteral("מספר כנפיים :"), ui_->editArea), 2, 0);
  form->addWidget(ui_->ComboWing, 2, 1);

  auto* heading = new QLabel(QStringLiteral("הורדות"), ui_->editArea);
  heading->setAlignment(Qt::AlignCenter);
  QFont headingFont = heading->font();
  headingFont.setBold(true);
  heading->setFont(headingFont);
  form->addWidget(heading, 3, 1, 1, 2);
  for (int side = 0; side < 2; ++side) {
    auto* label = new QLabel(side == 0 ? QStringLiteral("מהרוחב ") : QStringLiteral("מהגובה"), ui_->editArea);
    label->setAlignment(Qt::AlignCenter);
    form->addWidget(label, 4, 1 + side);
  }

  for (int k = 0; k < 8; ++k) {
    // Sign box at the left of the two boxes: the amount reads left to right.
    auto* amount = new QWidget(ui_->editArea);
    amount->setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(amount);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    ui_->TextSign[k] = createSignBox(k, amount);
    // Wide enough for "+-" plus 16 pixels.
    ui_->TextSign[k]->setFixedWidth(ui_->TextSign[k]->fontMetrics().horizontalAdvance(QStringLiteral("+-")) + 16);
    auto* input = new NumberInput(QStringLiteral("Picture1_%1").arg(k), 2 * k, EntryKind::SeriesEditor,
                                  QStringLiteral("0"), QStringLiteral("00"), amount);
    input->setFrameShape(QFrame::StyledPanel);
    ui_->TextNum[2 * k] = input->wholeBox();
    ui_->TextNum[2 * k + 1] = input->hundredthsBox();
    // Boxes as wide as the digits they take, so an amount reads as one number.
    for (QLineEdit* box : {ui_->TextNum[2 * k], ui_->TextNum[2 * k + 1]})
      box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(box->maxLength() + 1, QLatin1Char('0'))) + 10);
    row->addStretch();
    row->addWidget(ui_->TextSign[k]);
    row->addWidget(input);
    row->addStretch();
    if (k % 2 == 0) form->addWidget(fieldLabel(QString::fromUtf8(kPartCaptions[k / 2]), ui_->editArea), 5 + k / 2, 0);
    // Amount k goes to row 5 + k/2, column 1 + k%2 under its side's heading; k = 3 lands in row 6,
    // column 2, and only even k add the part's label in column 0.
    form->addWidget(amount, 5 + k / 2, 1 + k % 2);
  }

  ui_->TextRem = new QLineEdit(ui_->editArea);
  ui_->TextRem->setObjectName(QStringLiteral("TextRem"));
  ui_->TextRem->setMaxLength(50);
  readRightToLeft(ui_->TextRem);
  form->addWidget(fieldLabel(QStringLiteral("הערות :"), ui_->editArea), 9, 0);
  form->addWidget(ui_->TextRem, 9, 1, 1, 2);
  form->setColumnStretch(1, 1);
  form->setColumnStretch(2, 1);

  ui_->DataSerial = new DataSource(this);
  ui_->DataSerial->setObjectName(QStringLiteral("DataSerial"));

  // Right: the edit area with "הוסף" under it; then the commands; left: the list.
  auto* editColumn = new QVBoxLayout;
  editColumn->addWidget(ui_->editArea);
  editColumn->addWidget(ui_->CmdAdd, 0, Qt::AlignHCenter);
  editColumn->addStretch();
  auto* commands = new QVBoxLayout;
  commands->addWidget(ui_->CmdNew);
  commands->addWidget(ui_->CmdUpdate);
  commands->addWidget(ui_->CmdDelete);
  commands->addStretch();
  auto* body = new QHBoxLayout;
  body->setSpacing(10);
  body->addLayout(editColumn, 0);
  body->addLayout(commands, 0);
  body->addWidget(ui_->seriesGrid, 1);
  // The list takes the room the edit area leaves: at least enough for a name
  // of up to fifty characters, the edit area and the commands no wider than they need.
  ui_->seriesGrid->setMinimumWidth(470);
  ui_->editArea->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  for (QPushButton* b : {ui_->CmdNew, ui_->CmdUpdate, ui_->CmdDelete}) b->setMinimumWidth(110);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(ui_->CmdEnd);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(10, 8, 10, 12);
  page->addWidget(title);
  page->addLayout(body, 1);
  page->addLayout(bottom);

  // Tab order: name, lists, the amounts sign-whole-hundredths, notes, commands, grid.
  QList<QWidget*> order{ui_->TextName, ui_->ComboLane, ui_->ComboWing};
  for (int k = 0; k < 8; ++k) order << ui_->TextSign[k] << ui_->TextNum[2 * k] << ui_->TextNum[2 * k + 1];
  order << ui_->TextRem << ui_->CmdNew << ui_->CmdAdd << ui_->CmdUpdate << ui_->CmdDelete << ui_->CmdEnd
        << ui_->seriesGrid;
  // Chains each widget to the next, so the list above alone defines the order.
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  connectGuarded(
      ui_->CmdNew, &QPushButton::clicked, this, [this] { CmdNew_Click(); }, ui_->CmdNew->text());
  connectGuarded(
      ui_->CmdAdd, &QPushButton::clicked, this, [this] { CmdAdd_Click(); }, ui_->CmdAdd->text());
  connectGuarded(
      ui_->CmdUpdate, &QPushButton::clicked, this, [this] { CmdUpdate_Click(); }, ui_->CmdUpdate->text());
  connectGuarded(
      ui_->CmdDelete, &QPushButton::clicked, this, [this] { CmdDelete_Click(); }, ui_->CmdDelete->text());
  connectGuarded(
      ui_->CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); }, ui_->CmdEnd->text());
}

void FrSerials::Form_Load() {
  ui_->ComboLane->setCurrentIndex(0);
  ui_->ComboWing->setCurrentIndex(0);
  ui_->DataGrid->setRecordset(OpenMyDataBase()->openTable("Serials"));
  // Makes the first series current; an empty table leaves no current row.
  moveGridTo(0);
  SetGridFont(ui_->seriesGrid);
}

void FrSerials::moveGridTo(int row) {
  const int count = ui_->DataGrid->rowCount();
  // Clamps so callers can pass a row that may no longer exist: with 5 rows, 9 goes to 4 and -1 to
  // 0; with none, nothing moves.
  if (count > 0) ui_->DataGrid->moveTo(std::clamp(row, 0, count - 1));
}

void FrSerials::CmdNew_Click() {
  ui_->editArea->setEnabled(true);
  ui_->TextName->clear();
  ui_->TextRem->clear();
  ui_->ComboLane->setCurrentIndex(0);
  ui_->ComboWing->setCurrentIndex(0);
  // Whole boxes get "0" and hundredths boxes "00", the same starting text NumberInput was given.
  for (int i = 0; i < 16; ++i) ui_->TextNum[i]->setText(i % 2 == 0 ? QStringLiteral("0") : QStringLiteral("00"));
  const int row = ui_->DataGrid->currentRow();
  // Refreshed to show rows written elsewhere, then put back at the row number that was current,
  // clamped if rows disappeared.
  ui_->DataGrid->refresh();
  moveGridTo(row);
  ui_->TextName->setFocus();
}

bool FrSerials::EditAreaWritable(const QString& title) {
  // Checks amounts 0 to 7 and stops at the first bad one, focusing and selecting the box
  // BadAmountBox named, so one message is shown per click.
  for (int k = 0; k < 8; ++k) {
    QLineEdit* sign = ui_->TextSign[k];
    QLineEdit* whole = ui_->TextNum[2 * k];
    QLineEdit* hundredths = ui_->TextNum[2 * k + 1];
    const auto bad = catalogue::BadAmountBox(stdText(sign), stdText(whole), stdText(hundredths));
    if (bad == catalogue::AmountBox::None) continue;
    MsgBox(QStringLiteral("ההורדה של %1 %2 אינה מספר.\rיש להקליד בה סימן (+ או -) וספרות בלבד.")
               .arg(QString::fromUtf8(kPartNames[k / 2]), QString::fromUtf8(kSideNames[k % 2])),
           kRefusalFlags, title);
    QLineEdit* wrong = bad == catalogue::AmountBox::Sign    ? sign
                       : bad == catalogue::AmountBox::Whole ? whole
                                                            : hundredths;
    wrong->setFocus();
    wrong->selectAll();
    return false;
  }
  const store::Recordset* rs = ui_->DataGrid->recordset();
  const int nameField = rs ? rs->fieldIndex("Name") : -1;
  // The limit is the Name field's size in the open table; without a recordset or a sized field,
  // nameSize stays 0 and the length goes unchecked.
  const int nameSize = nameField >= 0 ? rs->fields()[nameField].size : 0;
  if (nameSize > 0 && catalogue::CharCount(stdText(ui_->TextName)) > nameSize) {
    MsgBox(QStringLiteral("שם הסדרה ארוך מדי.\rשם סדרה יכול להכיל עד %1 תווים.").arg(nameSize), kRefusalFlags, title);
    ui_->TextName->setFocus();
    return false;
  }
  // True only when all eight amounts and the name pass.
  return true;
}

void FrSerials::CmdAdd_Click() {
  // A series that cannot be stored is refused before the question.
  if (!EditAreaWritable(QStringLiteral("הוספת סדרה"))) return;
  if (MsgBox(QStringLiteral("האם אתה בטוח שברצונך להוסיף את הסדרה הזו??"), kQuestionFlags,
             QStringLiteral("הוספת סדרה")) != vbYes)
    return;
  auto db = OpenMyDataBase();
  // Added through DataSerial on its own connection, closed after the update; the grid sees the new
  // row only after its refresh.
  ui_->DataSerial->setRecordset(db->openTable("Serials"));
  store::Recordset* rs = ui_->DataSerial->recordset();
  rs->addNew();
  WriteSerialFields(ui_->DataSerial);
  rs->update();
  db->close();
  ui_->DataGrid->refresh();
  moveGridTo(ui_->DataGrid->rowCount() - 1);  // the new series, added last
  // Reached only on success; a refusal or a "No" leaves the edit area open with its text.
  ui_->editArea->setEnabled(false);
}

void FrSerials::setBrowsing(bool browsing) {
  // The series being edited stays the grid's current row whatever another window writes.
  if (browsing == ui_->editing) {
    // Example: while browsing with editing false, setBrowsing(false) sets editing true and holds
    // the rows; a second call with false changes nothing, so holds are never doubled.
    ui_->editing = !browsing;
    if (browsing)
      ui_->DataGrid->releaseRows();
    else
      ui_->DataGrid->holdRows();
  }
  ui_->CmdNew->setEnabled(browsing);
  ui_->CmdAdd->setEnabled(browsing);
  ui_->CmdDelete->setEnabled(browsing);
  // CmdUpdate stays enabled in both modes, since it both starts and finishes an edit.
  ui_->seriesGrid->setEnabled(browsing);
}

void FrSerials::CmdUpdate_Click() {
  const store::Recordset* rs = ui_->DataGrid->recordset();
  const int row = ui_->DataGrid->currentRow();
  // With no table, no rows or no current row the click does nothing.
  if (!rs || rs->recordCount() == 0 || row < 0) return;
  try {
    // CmdNew is enabled only while browsing, so its state tells which half of the two-click update
    // this is.
    if (ui_->CmdNew->isEnabled()) {
      LoadOrSaveSerial(false, ui_->DataGrid);
      setBrowsing(false);
      ui_->editArea->setEnabled(true);
      ui_->TextName->setFocus();
    } else {
      // A refused save keeps the edit open, so the user can mend the box.
      if (!EditAreaWritable(QStringLiteral("עדכון סדרה"))) return;
      // Saves to the grid's current row, kept in place by holdRows while editing.
      LoadOrSaveSerial(true, ui_->DataGrid);
      setBrowsing(true);
      ui_->editArea->setEnabled(false);
    }
  } catch (const store::EngineError& e) {
    // Only a record deleted elsewhere is handled here; any other engine error goes on to the
    // caller.
    if (e.number() != store::err::RecordDeleted) throw;
    seriesGone(QStringLiteral("עדכון סדרה"), row);
  }
}

void FrSerials::CmdDelete_Click() {
  const store::Recordset* rs = ui_->DataGrid->recordset();
  if (!rs || rs->recordCount() == 0 || ui_->DataGrid->currentRow() < 0) return;
  if (MsgBox(QStringLiteral("האם אתה בטוח שברצונך למחוק את הסדרה הזו??"), kQuestionFlags,
             QStringLiteral("מחיקת סדרה")) != vbYes)
    return;
  const int row = ui_->DataGrid->currentRow();
  // The count from deleteRows decides: above zero goes through seriesGone, otherwise the grid
  // moves to the same row number.
  if (ui_->DataGrid->deleteRows({row}) > 0)
    seriesGone(QStringLiteral("מחיקת סדרה"), row);
  else
    moveGridTo(row);  // the series that followed, or the new last one
}

void FrSerials::seriesGone(const QString& title, int row) {
  // Returns to browsing first, releasing held rows, so the refresh below can drop the missing row.
  setBrowsing(true);
  ui_->editArea->setEnabled(false);
  MsgBox(QStringLiteral("הסדרה אינה קיימת עוד: היא נמחקה בעמדה אחרת."), kRefusalFlags, title);
  ui_->DataGrid->refresh();
  moveGridTo(row);
}

void FrSerials::CmdEnd_Click() { unloadWindow(this); }

void FrSerials::LoadOrSaveSerial(bool IsSave, DataSource* Dat) {
  store::Recordset* rs = Dat->recordset();
  if (IsSave) {
    // Writes over the recordset's current record: edit, set every field, update.
    rs->edit();
    WriteSerialFields(Dat);
    rs->update();
    return;
  }
  // Loading reads the current record's fields; the combos are set last from the stored counts.
  ui_->TextName->setText(QString::fromStdString(rs->value("Name").toText()));
  ui_->TextRem->setText(QString::fromStdString(rs->value("Rem").toText()));
  for (int k = 0; k < 8; ++k) {
    // A value the boxes cannot show loads as empty boxes, to be typed again.
    const auto shown = catalogue::ShowAmount(rs->value(catalogue::kAmountFields[k]));
    ui_->TextSign[k]->setText(shown ? QString::fromStdString(shown->sign) : QString());
    ui_->TextNum[2 * k]->setText(shown ? QString::fromStdString(shown->whole) : QString());
    ui_->TextNum[2 * k + 1]->setText(shown ? QString::fromStdString(shown->hundredths) : QString());
  }
  ui_->ComboLane->setCurrentIndex(listPosition(rs->value("Nativ_Num"), ui_->ComboLane->count()));
  ui_->ComboWing->setCurrentIndex(listPosition(rs->value("Kanaf_Num"), ui_->ComboWing->count()));
}

void FrSerials::WriteSerialFields(DataSource* Dat) {
  store::Recordset* rs = Dat->recordset();
  rs->setValue("Name", store::Value(stdText(ui_->TextName)));
  for (int k = 0; k < 8; ++k)
    rs->setValue(catalogue::kAmountFields[k],
                 store::Value(signedAmountText(stdText(ui_->TextSign[k]), stdText(ui_->TextNum[2 * k]),
                                               stdText(ui_->TextNum[2 * k + 1]))));
  // Combo index 0-5 stores 1-6, the reverse of listPosition: wing index 2 stores 3, and
  // listPosition(3, 6) gives 2 back.
  rs->setValue("Nativ_Num", store::Value(int(static_cast<std::int16_t>(ui_->ComboLane->currentIndex() + 1))));
  rs->setValue("Kanaf_Num", store::Value(int(static_cast<std::int16_t>(ui_->ComboWing->currentIndex() + 1))));
  rs->setValue("Rem", store::Value(stdText(ui_->TextRem)));
}

}  // namespace tarvex
