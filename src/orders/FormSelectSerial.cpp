/*
 * Builds the series picker: a grid bound to the Serials table beside a panel of monoblock inputs,
 * and turns the marked row and those inputs into a pick for the order window. The constructor
 * builds the controls and binds the grid's data source to the table. The choose button, a
 * double-click and Enter in the grid all lead to Sel_Serial under guard. Sel_Serial requires a
 * loaded, visible order window, reads the current row and the raw monoblock texts, and lets
 * orders::planPick either refuse or return a pick. A pick is written into the globals, into
 * lineCalc and into the order window, and then the picker unloads. Ticking the check box enables
 * the monoblock inputs and fills them from the first preset.
 */
#include "orders/FormSelectSerial.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "entry/Fonts.h"
#include "entry/NumberInput.h"
#include "orders/FrOrder.h"
#include "orders/LineCalc.h"
#include "orders/PictureButton.h"
#include "orders/SeriesPick.h"
#include "shell/DBGrid.h"
#include "shell/DataSource.h"
#include "shell/ListGrids.h"
#include "shell/MessageBox.h"
#include "shell/Program.h"
#include "shell/Windows.h"
#include "store/Access.h"
#include "store/Globals.h"

namespace tarvex {

namespace {

// The title of every message box Sel_Serial shows, whether it is one of its own refusals or one
// passed back by planPick.
const QString kPickTitle = QStringLiteral("בחירת סדרה");

QString q(const std::string& s) { return QString::fromStdString(s); }

// Each row caption of the monoblock panel uses David 12, underlined. It is named so that it can
// still be found by objectName.
QLabel* caption(const QString& name, const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  QFont f = programFont(QStringLiteral("David"), 12);
  f.setUnderline(true);
  l->setFont(f);
  return l;
}

}  // namespace

// Inputs[k] owns the pair TextNum[2k] (whole part) and TextNum[2k+1] (hundredths). So indices 0–1
// are the width deduction, 2–3 the height deduction and 4–5 the slat thickness. Sel_Serial and the
// refusal's focusBox both rely on this mapping.
struct FormSelectSerial::Ui {
  DBGrid* GridSeries = nullptr;  // "DBGrid1"
  DataSource* DataSerials = nullptr;
  PictureButton* CmdChoose = nullptr;  // "CmdPic"
  PictureButton* CmdClose = nullptr;
  QCheckBox* CheckKind = nullptr;
  QComboBox* ComboMonoBlock = nullptr;
  QComboBox* Combo_U_Thick = nullptr;
  // "Picture1": width deduction, height deduction, slat thickness.
  std::array<NumberInput*, 3> Inputs{};
  std::array<QLineEdit*, 6> TextNum{};  // their whole parts and hundredths
};

FormSelectSerial::FormSelectSerial(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui>()) {
  buildControls();
  Form_Load();
}

FormSelectSerial::~FormSelectSerial() = default;

// Goes through window<FormSelectSerial>(), so a second call reuses the same instance. show() does
// not block the caller, and raise plus activateWindow bring an already open picker to the front.
void FormSelectSerial::Open() {
  guard([] {
    FormSelectSerial* w = tarvex::window<FormSelectSerial>();
    w->show();
    w->raise();
    w->activateWindow();
  });
}

void FormSelectSerial::buildControls() {
  setObjectName(QStringLiteral("FormSelectSerial"));
  setWindowTitle(QStringLiteral(" סדרות"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowFlags(kFixedDialogFlags);
  setSizeGripEnabled(false);

  const QFont plain = programFont(QStringLiteral("MS Sans Serif"), 9.75);

  ui_->DataSerials = new DataSource(this);
  ui_->DataSerials->setObjectName(QStringLiteral("DataSerials"));

  // The list of series, right-hand part.
  ui_->GridSeries = new DBGrid(this);
  ui_->GridSeries->setObjectName(QStringLiteral("DBGrid1"));
  // Three visible columns of 60, 60 and 340 pixels. The fourth column, bound to Kind, is given a
  // width of zero.
  setUpListGrid(*ui_->GridSeries, ui_->DataSerials, QStringLiteral("סדרות"),
                {{"מס. כנף", "Kanaf_Num", 60},
                 {"מס. נתיב", "Nativ_Num", 60},
                 {"שם סדרה", "Name", 340},
                 {"Mashkof_H", "Kind", 0, "", false}},
                {"Kanaf_W", "Kanaf_H", "Glass_W", "Glass_H", "Reshet_W", "Reshet_H", "Nativ_Num", "Kanaf_Num"});
  // Room for a name of up to fifty characters, so two series that differ at their end are told apart.
  ui_->GridSeries->setMinimumWidth(540);
  // A double-click and Enter in the grid reach the same Sel_Serial as the choose button.
  connectGuarded(
      ui_->GridSeries, &DBGrid::DblClick, this, [this] { DBGrid1_DblClick(); }, QStringLiteral("בחר"));
  connectGuarded(
      ui_->GridSeries, &DBGrid::KeyDown, this, [this](int key, int shift) { DBGrid1_KeyDown(key, shift); },
      QStringLiteral("בחר"));

  ui_->CmdChoose = createPictureButton(QStringLiteral("CmdPic"), QStringLiteral("בחר"),
                                       style()->standardIcon(QStyle::SP_DialogApplyButton), this);
  ui_->CmdClose = createPictureButton(QStringLiteral("CmdClose"), QStringLiteral("סגור"),
                                      style()->standardIcon(QStyle::SP_DialogCloseButton), this);
  connectGuarded(
      ui_->CmdChoose, &QPushButton::clicked, this, [this] { CmdPic_Click(); }, ui_->CmdChoose->text());
  connectGuarded(
      ui_->CmdClose, &QPushButton::clicked, this, [this] { CmdClose_Click(); }, ui_->CmdClose->text());

  // The monoblock part, left-hand.
  ui_->CheckKind = new QCheckBox(QStringLiteral("האם החלון הוא מסוג \" מונובלוק \" ?"), this);
  ui_->CheckKind->setObjectName(QStringLiteral("CheckKind"));
  ui_->CheckKind->setFont(programFont(QStringLiteral("MS Sans Serif"), 9.75, true));
  connectGuarded(
      ui_->CheckKind, &QCheckBox::toggled, this, [this] { CheckKind_Click(); }, QStringLiteral("מונובלוק"));

  auto* monoblock = new QGroupBox(QStringLiteral("נתוני  מונובלוק"), this);
  monoblock->setObjectName(QStringLiteral("FrameMonoblock"));
  monoblock->setFont(programFont(QStringLiteral("David"), 12, true));

  ui_->ComboMonoBlock = new QComboBox(monoblock);
  ui_->ComboMonoBlock->setObjectName(QStringLiteral("ComboMonoBlock"));
  for (const orders::MonoblockPreset& p : orders::kMonoblockPresets) ui_->ComboMonoBlock->addItem(q(p.kind));
  // The combo starts blank. ComboMonoBlock_Click ignores index -1, so no preset is applied until a
  // kind is chosen or the box is ticked.
  ui_->ComboMonoBlock->setCurrentIndex(-1);
  connectGuarded(
      ui_->ComboMonoBlock, &QComboBox::activated, this, [this] { ComboMonoBlock_Click(); },
      QStringLiteral("סוג מונובלוק"));

  ui_->Combo_U_Thick = new QComboBox(monoblock);
  ui_->Combo_U_Thick->setObjectName(QStringLiteral("Combo_U_Thick"));
  for (const char* item : orders::kUThickItems) ui_->Combo_U_Thick->addItem(QString::fromLatin1(item));
  ui_->Combo_U_Thick->setCurrentIndex(-1);

  // Width and height deductions start at 0.00, and slat thickness starts at 4.50.
  const QString defaults[3][2] = {{"0", "00"}, {"0", "00"}, {"4", "50"}};
  // These are only the objectName suffixes given to the decimal-point labels of the three inputs:
  // Label1_9, Label1_2 and Label1_4.
  const int pointIndex[3] = {9, 2, 4};
  for (int k = 0; k < 3; ++k) {
    ui_->Inputs[k] = new NumberInput(QStringLiteral("Picture1_%1").arg(k), 2 * k, EntryKind::SeriesPicker,
                                     defaults[k][0], defaults[k][1], monoblock);
    ui_->Inputs[k]->setStyleSheet(QStringLiteral("QFrame#Picture1_%1{background:white;}").arg(k));
    ui_->Inputs[k]->setAutoFillBackground(true);
    ui_->Inputs[k]->setFocusPolicy(Qt::NoFocus);
    ui_->TextNum[2 * k] = ui_->Inputs[k]->wholeBox();
    ui_->TextNum[2 * k + 1] = ui_->Inputs[k]->hundredthsBox();
    ui_->Inputs[k]->pointLabel()->setObjectName(QStringLiteral("Label1_%1").arg(pointIndex[k]));
    for (QLineEdit* box : {ui_->TextNum[2 * k], ui_->TextNum[2 * k + 1]}) {
      box->setFrame(false);
      box->setFont(plain);
      // Room for its few digits, no more.
      box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(box->maxLength() + 1, u'0')) + 8);
    }
    ui_->Inputs[k]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  ui_->ComboMonoBlock->setFont(plain);
  ui_->Combo_U_Thick->setFont(plain);

  // Each row: its caption at the right, its input at the left.
  QLabel* captions[5] = {caption(QStringLiteral("Label1_0"), QStringLiteral("סוג :"), monoblock),
                         caption(QStringLiteral("Label1_1"), QStringLiteral(" הורדה מהרוחב :"), monoblock),
                         caption(QStringLiteral("Label1_3"), QStringLiteral(" הורדה מהגובה  :"), monoblock),
                         caption(QStringLiteral("Label1_5"), QStringLiteral("עובי U :"), monoblock),
                         caption(QStringLiteral("Label1_6"), QStringLiteral("עובי שלב  :"), monoblock)};
  auto* rows = new QGridLayout(monoblock);
  rows->setHorizontalSpacing(10);
  rows->setVerticalSpacing(8);
  QWidget* inputs[5] = {ui_->ComboMonoBlock, ui_->Inputs[0], ui_->Inputs[1], ui_->Combo_U_Thick, ui_->Inputs[2]};
  for (int r = 0; r < 5; ++r) {
    rows->addWidget(captions[r], r, 0, Qt::AlignVCenter);
    // In this right-to-left dialog, AlignAbsolute makes AlignRight mean the physical right edge.
    // The stretch on the empty column 2 takes up any spare width.
    rows->addWidget(inputs[r], r, 1, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
  }
  rows->setColumnStretch(2, 1);
  ui_->ComboMonoBlock->setMinimumWidth(ui_->ComboMonoBlock->sizeHint().width());

  // Grid over its buttons at the right, the monoblock part at the left.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ui_->CmdChoose);
  buttons->addWidget(ui_->CmdClose);
  buttons->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(ui_->GridSeries, 1);
  right->addLayout(buttons);
  auto* left = new QVBoxLayout;
  left->addWidget(ui_->CheckKind);
  left->addWidget(monoblock);
  left->addStretch(1);
  auto* all = new QHBoxLayout(this);
  all->addLayout(right, 1);
  all->addLayout(left, 0);

  // The inputs start disabled to match the unticked box. toggled fires only on a change, so the
  // initial state has to be set by hand.
  setMonoblockInputsEnabled(false);

  // Tab order, which Enter, Down and Up in the number boxes follow too.
  QWidget* order[] = {ui_->GridSeries->view(), ui_->CmdClose,   ui_->CmdChoose,  ui_->TextNum[3],
                      ui_->TextNum[2],         ui_->TextNum[1], ui_->TextNum[0], ui_->CheckKind,
                      ui_->ComboMonoBlock,     ui_->TextNum[4], ui_->TextNum[5], ui_->Combo_U_Thick};
  // Links each widget to the next, so focus follows the array from first to last.
  for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

  // The window is at least 900×380, larger if the layout's size hint demands it, and then fixed at
  // that size.
  setFixedSize(QSize(900, 380).expandedTo(sizeHint()));
}

void FormSelectSerial::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centring and the initial focus on the grid happen only at the first show. A picker that the
  // user has moved stays where it is when Open shows it again.
  if (centred_) return;
  centred_ = true;
  // availableGeometry leaves out taskbars. Subtracting the window's own centre puts its middle on
  // the screen's middle.
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  ui_->GridSeries->view()->setFocus();
}

void FormSelectSerial::Form_Load() {
  SetGridFont(ui_->GridSeries);
  // The table is read once, at construction. Rows deleted later are caught in Sel_Serial through
  // currentDeleted.
  ui_->DataSerials->setRecordset(OpenMyDataBase()->openTable("Serials"));
}

void FormSelectSerial::setMonoblockInputsEnabled(bool on) {
  ui_->ComboMonoBlock->setEnabled(on);
  ui_->Combo_U_Thick->setEnabled(on);
  for (QLineEdit* box : ui_->TextNum) box->setEnabled(on);
  for (NumberInput* in : ui_->Inputs) in->pointLabel()->setEnabled(on);
}

void FormSelectSerial::CheckKind_Click() {
  const bool ticked = ui_->CheckKind->isChecked();
  setMonoblockInputsEnabled(ticked);
  // Unticking only disables the inputs and leaves their texts as they were. Sel_Serial still reads
  // them but passes ticked=false.
  if (!ticked) return;
  // Ticking always starts from the first kind with its deductions.
  ui_->ComboMonoBlock->setCurrentIndex(0);
  // Called directly because a programmatic setCurrentIndex does not emit activated. Without this
  // call the deductions would keep their old values.
  ComboMonoBlock_Click();
  ui_->Combo_U_Thick->setCurrentIndex(0);
  ui_->TextNum[0]->setFocus();
}

void FormSelectSerial::ComboMonoBlock_Click() {
  const int i = ui_->ComboMonoBlock->currentIndex();
  // Covers the blank combo (-1) and any index past the end of the preset list.
  if (i < 0 || i >= static_cast<int>(orders::kMonoblockPresets.size())) return;
  const orders::MonoblockPreset& p = orders::kMonoblockPresets[static_cast<size_t>(i)];
  // The preset fills only the width and height deductions. The slat thickness and the U thickness
  // are left as they are.
  ui_->Inputs[0]->setTexts(q(p.widthWhole), q(p.widthHundredths));
  ui_->Inputs[1]->setTexts(q(p.heightWhole), q(p.heightHundredths));
}

void FormSelectSerial::CmdPic_Click() {
  guard([this] { Sel_Serial(); });
}

void FormSelectSerial::DBGrid1_DblClick() {
  guard([this] { Sel_Serial(); });
}

// Key code 13 is Enter. The Shift state is ignored.
void FormSelectSerial::DBGrid1_KeyDown(int KeyCode, int) {
  if (KeyCode == 13) guard([this] { Sel_Serial(); });
}

void FormSelectSerial::CmdClose_Click() { unloadWindow(this); }

void FormSelectSerial::Sel_Serial() {
  FrOrder* order = loadedWindow<FrOrder>();
  // The pick writes into the order window's labels, so a window that is unloaded or hidden is
  // refused before anything is read.
  if (!order || !order->isVisible()) {
    MsgBox(QStringLiteral("חלון ההזמנות סגור, ולכן אין לאן להעביר את הסדרה. פתח את חלון ההזמנות ובחר סדרה שוב."),
           kRefusalFlags, kPickTitle);
    return;
  }

  std::optional<orders::SeriesRow> row;
  store::Recordset* rs = ui_->DataSerials->recordset();
  // row stays empty when there is no recordset, the table is empty, or no row is current. planPick
  // then decides from an empty optional.
  if (rs && rs->recordCount() > 0 && ui_->DataSerials->currentRow() >= 0) {
    if (rs->currentDeleted()) {
      // Deleted since the list was read, here or at another station.
      MsgBox(QStringLiteral("הסדרה המסומנת נמחקה בינתיים מטבלת הסדרות. סגור את החלון ופתח אותו שוב "
                            "כדי לראות את הרשימה המעודכנת."),
             kRefusalFlags, kPickTitle);
      return;
    }
    row = orders::SeriesRow{rs->value("Name"), rs->value("Nativ_Num"), rs->value("Kanaf_Num"), rs->value("AutoNum"),
                            rs->value("Sign")};
  }

  // Only raw control texts and the U-thickness index are gathered here. Parsing and validation are
  // left to planPick.
  orders::MonoblockInput mono;
  mono.ticked = ui_->CheckKind->isChecked();
  mono.kindText = ui_->ComboMonoBlock->currentText().toStdString();
  mono.uThickIndex = ui_->Combo_U_Thick->currentIndex();
  mono.uThickText = ui_->Combo_U_Thick->currentText().toStdString();
  mono.widthWhole = ui_->TextNum[0]->text().toStdString();
  mono.widthHundredths = ui_->TextNum[1]->text().toStdString();
  mono.heightWhole = ui_->TextNum[2]->text().toStdString();
  mono.heightHundredths = ui_->TextNum[3]->text().toStdString();
  mono.slatWhole = ui_->TextNum[4]->text().toStdString();
  mono.slatHundredths = ui_->TextNum[5]->text().toStdString();

  const auto plan = orders::planPick(row, mono);
  if (const auto* refusal = std::get_if<orders::PickRefusal>(&plan)) {
    MsgBox(q(refusal->message), kRefusalFlags, kPickTitle);
    // focusBox indexes TextNum, and -1 means no box. For example, 3 focuses the height hundredths
    // and selects their text so it can be retyped.
    if (refusal->focusBox >= 0) {
      QLineEdit* box = ui_->TextNum[static_cast<size_t>(refusal->focusBox)];
      box->setFocus();
      box->selectAll();
    }
    return;
  }
  const orders::SeriesPick& pick = std::get<orders::SeriesPick>(plan);
  orders::LineCalc& r = orders::lineCalc();

  globals().CurSerialNum = pick.serialNum;
  r.IsDoorSeries = pick.door;
  r.IsMonoblock = pick.monoblock;
  // The monoblock values are overwritten only for a monoblock pick. Otherwise the earlier values
  // stay in lineCalc with IsMonoblock false. UAllowance changes only when the plan carries one.
  if (pick.monoblock) {
    r.MonoWidthCut = pick.monoWidthCut;
    r.MonoHeightCut = pick.monoHeightCut;
    r.UThick = pick.uThick;
    if (pick.uAllowance) r.UAllowance = *pick.uAllowance;
    r.SlatThick = pick.slatThick;
  }
  order->showChosenSeries(pick);

  // Reached only after a successful pick. Every refusal returns earlier and leaves the picker open
  // with its inputs.
  unloadWindow(this);
}

}  // namespace tarvex
