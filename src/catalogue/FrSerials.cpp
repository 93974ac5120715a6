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
#include "shell/Windows.h"
#include "store/Access.h"

namespace tarvex {

namespace {

// The parts of an opening as the edit area names them, and as a refusal names them.
const char* const kPartCaptions[4] = {"משקוף :", "כנף :", "זכוכית :", "רשת :"};
const char* const kPartNames[4] = {"המשקוף", "הכנף", "הזכוכית", "הרשת"};
const char* const kSideNames[2] = {"מהרוחב", "מהגובה"};

std::string stdText(const QLineEdit* box) { return box->text().toStdString(); }

QLabel* fieldLabel(const QString& caption, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// The list item of a stored count 1..n; the first item for Null or anything else.
int listPosition(const store::Value& v, int items) {
  using K = store::Value::Kind;
  if (v.kind() != K::Int && v.kind() != K::Double) return 0;
  const double n = v.toDouble();
  if (n != static_cast<int>(n) || n < 1 || n > items) return 0;
  return static_cast<int>(n) - 1;
}

}  // namespace

FrSerials::FrSerials(QWidget* parent) : QWidget(parent) {
  buildControls();
  guard([this] { Form_Load(); });
}

FrSerials::~FrSerials() = default;

void FrSerials::buildControls() {
  setObjectName(QStringLiteral("FrSerials"));
  setWindowTitle(QStringLiteral("סדרות"));
  setLayoutDirection(Qt::RightToLeft);
  setFont(programFont(QStringLiteral("Arial"), 11));

  Label1_0 = catalogue::titleLabel("Label1_0", QStringLiteral("עריכת סדרות"), this);

  // The list of series.
  DataGrid = new DataSource(this);
  DataGrid->setObjectName(QStringLiteral("DataGrid"));
  DBGrid1 = new DBGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  setUpListGrid(*DBGrid1, DataGrid, QStringLiteral("כל הסדרות"),
                {{"מס. כנף", "Kanaf_Num", 110}, {"מס.  נתיב", "Nativ_Num", 110}, {"שם סדרה", "Name", 380}},
                {"Mashkof_H", "Kanaf_W", "Kanaf_H", "Glass_W", "Glass_H", "Reshet_W", "Reshet_H", "Nativ_Num",
                 "Kanaf_Num"});

  // The commands beside the grid.
  CmdNew = catalogue::commandButton("CmdNew", QStringLiteral("סדרה חדשה"), QStyle::SP_FileIcon, this);
  CmdUpdate = catalogue::commandButton("CmdUpdate", QStringLiteral("עדכן"), QStyle::SP_BrowserReload, this);
  CmdDelete = catalogue::commandButton("CmdDelete", QStringLiteral("מחק"), QStyle::SP_TrashIcon, this);
  CmdAdd = catalogue::commandButton("CmdAdd", QStringLiteral("הוסף"), QStyle::SP_DialogSaveButton, this);
  CmdEnd = catalogue::commandButton("CmdEnd", QStringLiteral("סיים"), QStyle::SP_DialogCloseButton, this);

  // The edit area: disabled until a command enables it.
  FrameOrder = new QGroupBox(this);
  FrameOrder->setObjectName(QStringLiteral("FrameOrder"));
  FrameOrder->setEnabled(false);
  FrameOrder->setMaximumWidth(720);
  auto* form = new QGridLayout(FrameOrder);
  form->setHorizontalSpacing(14);
  form->setVerticalSpacing(8);

  TextName = new QLineEdit(FrameOrder);
  TextName->setObjectName(QStringLiteral("TextName"));
  ComboLane = new QComboBox(FrameOrder);
  ComboLane->setObjectName(QStringLiteral("ComboLane"));
  ComboLane->addItems({QStringLiteral("1 נתיב"), QStringLiteral("2 נתיבים"), QStringLiteral("3 נתיבים"),
                       QStringLiteral("4 נתיבים")});
  ComboWing = new QComboBox(FrameOrder);
  ComboWing->setObjectName(QStringLiteral("ComboWing"));
  ComboWing->addItems({QStringLiteral("1 כנף"), QStringLiteral("2 כנפיים"), QStringLiteral("3 כנפיים"),
                       QStringLiteral("4 כנפיים"), QStringLiteral("5 כנפיים"), QStringLiteral("6 כנפיים")});

  form->addWidget(fieldLabel(QStringLiteral("שם סדרה :"), FrameOrder), 0, 0);
  form->addWidget(TextName, 0, 1, 1, 2);
  form->addWidget(fieldLabel(QStringLiteral("מספר נתיבים  :"), FrameOrder), 1, 0);
  form->addWidget(ComboLane, 1, 1);
  form->addWidget(fieldLabel(QStringLiteral("מספר כנפיים :"), FrameOrder), 2, 0);
  form->addWidget(ComboWing, 2, 1);

  auto* heading = new QLabel(QStringLiteral("הורדות"), FrameOrder);
  heading->setAlignment(Qt::AlignCenter);
  QFont headingFont = heading->font();
  headingFont.setBold(true);
  heading->setFont(headingFont);
  form->addWidget(heading, 3, 1, 1, 2);
  for (int side = 0; side < 2; ++side) {
    auto* label = new QLabel(side == 0 ? QStringLiteral("מהרוחב ") : QStringLiteral("מהגובה"), FrameOrder);
    label->setAlignment(Qt::AlignCenter);
    form->addWidget(label, 4, 1 + side);
  }

  for (int k = 0; k < 8; ++k) {
    // Sign box at the left of the two boxes: the amount reads left to right.
    auto* amount = new QWidget(FrameOrder);
    amount->setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(amount);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    TextSign[k] = createSignBox(k, amount);
    TextSign[k]->setFixedWidth(TextSign[k]->fontMetrics().horizontalAdvance(QStringLiteral("+-")) + 16);
    Picture1[k] = new NumberInput(QStringLiteral("Picture1_%1").arg(k), 2 * k, EntryKind::SeriesEditor,
                                  QStringLiteral("0"), QStringLiteral("00"), amount);
    Picture1[k]->setFrameShape(QFrame::StyledPanel);
    TextNum[2 * k] = Picture1[k]->wholeBox();
    TextNum[2 * k + 1] = Picture1[k]->hundredthsBox();
    // Boxes as wide as the digits they take, so an amount reads as one number.
    for (QLineEdit* box : {TextNum[2 * k], TextNum[2 * k + 1]})
      box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(box->maxLength() + 1, QLatin1Char('0'))) + 16);
    row->addStretch();
    row->addWidget(TextSign[k]);
    row->addWidget(Picture1[k]);
    row->addStretch();
    if (k % 2 == 0) form->addWidget(fieldLabel(QString::fromUtf8(kPartCaptions[k / 2]), FrameOrder), 5 + k / 2, 0);
    form->addWidget(amount, 5 + k / 2, 1 + k % 2);
  }

  TextRem = new QLineEdit(FrameOrder);
  TextRem->setObjectName(QStringLiteral("TextRem"));
  TextRem->setMaxLength(50);
  form->addWidget(fieldLabel(QStringLiteral("הערות :"), FrameOrder), 9, 0);
  form->addWidget(TextRem, 9, 1, 1, 2);
  form->setColumnStretch(1, 1);
  form->setColumnStretch(2, 1);

  DataSerial = new DataSource(this);
  DataSerial->setObjectName(QStringLiteral("DataSerial"));

  // Right: the edit area with "הוסף" under it; then the commands; left: the list.
  auto* editColumn = new QVBoxLayout;
  editColumn->addWidget(FrameOrder);
  editColumn->addWidget(CmdAdd, 0, Qt::AlignHCenter);
  editColumn->addStretch();
  auto* commands = new QVBoxLayout;
  commands->addWidget(CmdNew);
  commands->addWidget(CmdUpdate);
  commands->addWidget(CmdDelete);
  commands->addStretch();
  auto* body = new QHBoxLayout;
  body->setSpacing(16);
  body->addLayout(editColumn, 0);
  body->addLayout(commands, 0);
  body->addWidget(DBGrid1, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(CmdEnd);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(16, 8, 16, 12);
  page->addWidget(Label1_0);
  page->addLayout(body, 1);
  page->addLayout(bottom);

  // Tab order: name, lists, the amounts sign-whole-hundredths, notes, commands, grid.
  QList<QWidget*> order{TextName, ComboLane, ComboWing};
  for (int k = 0; k < 8; ++k) order << TextSign[k] << TextNum[2 * k] << TextNum[2 * k + 1];
  order << TextRem << CmdNew << CmdAdd << CmdUpdate << CmdDelete << CmdEnd << DBGrid1;
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  connectGuarded(CmdNew, &QPushButton::clicked, this, [this] { CmdNew_Click(); }, CmdNew->text());
  connectGuarded(CmdAdd, &QPushButton::clicked, this, [this] { CmdAdd_Click(); }, CmdAdd->text());
  connectGuarded(CmdUpdate, &QPushButton::clicked, this, [this] { CmdUpdate_Click(); }, CmdUpdate->text());
  connectGuarded(CmdDelete, &QPushButton::clicked, this, [this] { CmdDelete_Click(); }, CmdDelete->text());
  connectGuarded(CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); }, CmdEnd->text());
}

void FrSerials::Form_Load() {
  ComboLane->setCurrentIndex(0);
  ComboWing->setCurrentIndex(0);
  DataGrid->setRecordset(OpenMyDataBase()->openTable("Serials"));
  moveGridTo(0);
  SetGridFont(DBGrid1);
}

void FrSerials::moveGridTo(int row) {
  const int count = DataGrid->rowCount();
  if (count > 0) DataGrid->moveTo(std::clamp(row, 0, count - 1));
}

void FrSerials::CmdNew_Click() {
  FrameOrder->setEnabled(true);
  TextName->clear();
  TextRem->clear();
  ComboLane->setCurrentIndex(0);
  ComboWing->setCurrentIndex(0);
  for (int i = 0; i < 16; ++i) TextNum[i]->setText(i % 2 == 0 ? QStringLiteral("0") : QStringLiteral("00"));
  const int row = DataGrid->currentRow();
  DataGrid->refresh();
  moveGridTo(row);
  TextName->setFocus();
}

bool FrSerials::EditAreaWritable(const QString& title) {
  for (int k = 0; k < 8; ++k) {
    QLineEdit* sign = TextSign[k];
    QLineEdit* whole = TextNum[2 * k];
    QLineEdit* hundredths = TextNum[2 * k + 1];
    const auto bad = catalogue::BadAmountBox(stdText(sign), stdText(whole), stdText(hundredths));
    if (bad == catalogue::AmountBox::None) continue;
    MsgBox(QStringLiteral("ההורדה של %1 %2 אינה מספר.\rיש להקליד בה סימן (+ או -) וספרות בלבד.")
               .arg(QString::fromUtf8(kPartNames[k / 2]), QString::fromUtf8(kSideNames[k % 2])),
           kRefusalFlags, title);
    QLineEdit* wrong = bad == catalogue::AmountBox::Sign ? sign : bad == catalogue::AmountBox::Whole ? whole : hundredths;
    wrong->setFocus();
    wrong->selectAll();
    return false;
  }
  const store::Recordset* rs = DataGrid->recordset();
  const int nameField = rs ? rs->fieldIndex("Name") : -1;
  const int nameSize = nameField >= 0 ? rs->fields()[nameField].size : 0;
  if (nameSize > 0 && catalogue::CharCount(stdText(TextName)) > nameSize) {
    MsgBox(QStringLiteral("שם הסדרה ארוך מדי.\rשם סדרה יכול להכיל עד %1 תווים.").arg(nameSize), kRefusalFlags,
           title);
    TextName->setFocus();
    return false;
  }
  return true;
}

void FrSerials::CmdAdd_Click() {
  // A series that cannot be stored is refused before the question.
  if (!EditAreaWritable(QStringLiteral("הוספת סדרה"))) return;
  if (MsgBox(QStringLiteral("האם אתה בטוח שברצונך להוסיף את הסדרה הזו??"), kQuestionFlags,
             QStringLiteral("הוספת סדרה")) != vbYes)
    return;
  auto db = OpenMyDataBase();
  DataSerial->setRecordset(db->openTable("Serials"));
  store::Recordset* rs = DataSerial->recordset();
  rs->addNew();
  WriteSerialFields(DataSerial);
  rs->update();
  db->close();
  DataGrid->refresh();
  moveGridTo(DataGrid->rowCount() - 1);  // the new series, added last
  FrameOrder->setEnabled(false);
}

void FrSerials::setBrowsing(bool browsing) {
  CmdNew->setEnabled(browsing);
  CmdAdd->setEnabled(browsing);
  CmdDelete->setEnabled(browsing);
  DBGrid1->setEnabled(browsing);
}

void FrSerials::CmdUpdate_Click() {
  const store::Recordset* rs = DataGrid->recordset();
  if (!rs || rs->recordCount() == 0 || DataGrid->currentRow() < 0) return;
  if (CmdNew->isEnabled()) {
    setBrowsing(false);
    LoadOrSaveSerial(false, DataGrid);
    FrameOrder->setEnabled(true);
    TextName->setFocus();
  } else {
    // A refused save keeps the edit open, so the user can mend the box.
    if (!EditAreaWritable(QStringLiteral("עדכון סדרה"))) return;
    setBrowsing(true);
    LoadOrSaveSerial(true, DataGrid);
    FrameOrder->setEnabled(false);
  }
}

void FrSerials::CmdDelete_Click() {
  store::Recordset* rs = DataGrid->recordset();
  if (!rs || rs->recordCount() == 0 || DataGrid->currentRow() < 0) return;
  if (MsgBox(QStringLiteral("האם אתה בטוח שברצונך למחוק את הסדרה הזו??"), kQuestionFlags,
             QStringLiteral("מחיקת סדרה")) != vbYes)
    return;
  const int row = DataGrid->currentRow();
  rs->deleteCurrent();
  DataGrid->refresh();
  moveGridTo(row);  // the series that followed, or the new last one
}

void FrSerials::CmdEnd_Click() { unloadWindow(this); }

void FrSerials::LoadOrSaveSerial(bool IsSave, DataSource* Dat) {
  store::Recordset* rs = Dat->recordset();
  if (IsSave) {
    rs->edit();
    WriteSerialFields(Dat);
    rs->update();
    return;
  }
  TextName->setText(QString::fromStdString(rs->value("Name").toText()));
  TextRem->setText(QString::fromStdString(rs->value("Rem").toText()));
  for (int k = 0; k < 8; ++k) {
    // A value the boxes cannot show loads as empty boxes, to be typed again.
    const auto shown = catalogue::ShowAmount(rs->value(catalogue::kAmountFields[k]));
    TextSign[k]->setText(shown ? QString::fromStdString(shown->sign) : QString());
    TextNum[2 * k]->setText(shown ? QString::fromStdString(shown->whole) : QString());
    TextNum[2 * k + 1]->setText(shown ? QString::fromStdString(shown->hundredths) : QString());
  }
  ComboLane->setCurrentIndex(listPosition(rs->value("Nativ_Num"), ComboLane->count()));
  ComboWing->setCurrentIndex(listPosition(rs->value("Kanaf_Num"), ComboWing->count()));
}

void FrSerials::WriteSerialFields(DataSource* Dat) {
  store::Recordset* rs = Dat->recordset();
  rs->setValue("Name", store::Value(stdText(TextName)));
  for (int k = 0; k < 8; ++k)
    rs->setValue(catalogue::kAmountFields[k],
                 store::Value(signedAmountText(stdText(TextSign[k]), stdText(TextNum[2 * k]),
                                               stdText(TextNum[2 * k + 1]))));
  rs->setValue("Nativ_Num", store::Value(int(static_cast<std::int16_t>(ComboLane->currentIndex() + 1))));
  rs->setValue("Kanaf_Num", store::Value(int(static_cast<std::int16_t>(ComboWing->currentIndex() + 1))));
  rs->setValue("Rem", store::Value(stdText(TextRem)));
}

}  // namespace tarvex
