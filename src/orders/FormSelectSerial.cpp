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

const QString kPickTitle = QStringLiteral("בחירת סדרה");

QString q(const std::string& s) { return QString::fromStdString(s); }

QLabel* caption(const QString& name, const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  QFont f = programFont(QStringLiteral("David"), 12);
  f.setUnderline(true);
  l->setFont(f);
  return l;
}

}  // namespace

FormSelectSerial::FormSelectSerial(QWidget* parent) : QDialog(parent) {
  buildControls();
  Form_Load();
}

FormSelectSerial::~FormSelectSerial() = default;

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
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(false);

  const QFont plain = programFont(QStringLiteral("MS Sans Serif"), 9.75);

  DataSerials = new DataSource(this);
  DataSerials->setObjectName(QStringLiteral("DataSerials"));

  // The list of series, right-hand part.
  DBGrid1 = new DBGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  setUpListGrid(*DBGrid1, DataSerials, QStringLiteral("סדרות"),
                {{"מס. כנף", "Kanaf_Num", 70},
                 {"מס. נתיב", "Nativ_Num", 70},
                 {"שם סדרה", "Name", 210},
                 {"Mashkof_H", "Kind", 0, "", false}},
                {"Kanaf_W", "Kanaf_H", "Glass_W", "Glass_H", "Reshet_W", "Reshet_H", "Nativ_Num", "Kanaf_Num"});
  DBGrid1->setMinimumWidth(400);
  connectGuarded(DBGrid1, &DBGrid::DblClick, this, [this] { DBGrid1_DblClick(); }, QStringLiteral("בחר"));
  connectGuarded(DBGrid1, &DBGrid::KeyDown, this, [this](int key, int shift) { DBGrid1_KeyDown(key, shift); },
                 QStringLiteral("בחר"));

  CmdPic = createPictureButton(QStringLiteral("CmdPic"), QStringLiteral("בחר"),
                               style()->standardIcon(QStyle::SP_DialogApplyButton), this);
  CmdClose = createPictureButton(QStringLiteral("CmdClose"), QStringLiteral("סגור"),
                                 style()->standardIcon(QStyle::SP_DialogCloseButton), this);
  connectGuarded(CmdPic, &QPushButton::clicked, this, [this] { CmdPic_Click(); }, CmdPic->text());
  connectGuarded(CmdClose, &QPushButton::clicked, this, [this] { CmdClose_Click(); }, CmdClose->text());

  // The monoblock part, left-hand.
  CheckKind = new QCheckBox(QStringLiteral("האם החלון הוא מסוג \" מונובלוק \" ?"), this);
  CheckKind->setObjectName(QStringLiteral("CheckKind"));
  CheckKind->setFont(programFont(QStringLiteral("MS Sans Serif"), 9.75, true));
  connectGuarded(CheckKind, &QCheckBox::toggled, this, [this] { CheckKind_Click(); }, QStringLiteral("מונובלוק"));

  FrameMonoblock = new QGroupBox(QStringLiteral("נתוני  מונובלוק"), this);
  FrameMonoblock->setObjectName(QStringLiteral("FrameMonoblock"));
  FrameMonoblock->setFont(programFont(QStringLiteral("David"), 12, true));

  ComboMonoBlock = new QComboBox(FrameMonoblock);
  ComboMonoBlock->setObjectName(QStringLiteral("ComboMonoBlock"));
  for (const orders::MonoblockPreset& p : orders::kMonoblockPresets) ComboMonoBlock->addItem(q(p.kind));
  ComboMonoBlock->setCurrentIndex(-1);
  connectGuarded(ComboMonoBlock, &QComboBox::activated, this, [this] { ComboMonoBlock_Click(); },
                 QStringLiteral("סוג מונובלוק"));

  Combo_U_Thick = new QComboBox(FrameMonoblock);
  Combo_U_Thick->setObjectName(QStringLiteral("Combo_U_Thick"));
  for (const char* item : orders::kUThickItems) Combo_U_Thick->addItem(QString::fromLatin1(item));
  Combo_U_Thick->setCurrentIndex(-1);

  const QString defaults[3][2] = {{"0", "00"}, {"0", "00"}, {"4", "50"}};
  const int pointIndex[3] = {9, 2, 4};
  for (int k = 0; k < 3; ++k) {
    Picture1[k] = new NumberInput(QStringLiteral("Picture1_%1").arg(k), 2 * k, EntryKind::SeriesPicker,
                                  defaults[k][0], defaults[k][1], FrameMonoblock);
    Picture1[k]->setStyleSheet(QStringLiteral("QFrame#Picture1_%1{background:white;}").arg(k));
    Picture1[k]->setAutoFillBackground(true);
    Picture1[k]->setFocusPolicy(Qt::NoFocus);
    TextNum[2 * k] = Picture1[k]->wholeBox();
    TextNum[2 * k + 1] = Picture1[k]->hundredthsBox();
    Label1[pointIndex[k]] = Picture1[k]->pointLabel();
    Label1[pointIndex[k]]->setObjectName(QStringLiteral("Label1_%1").arg(pointIndex[k]));
    for (QLineEdit* box : {TextNum[2 * k], TextNum[2 * k + 1]}) {
      box->setFrame(false);
      box->setFont(plain);
      // Room for its few digits, no more.
      box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(box->maxLength() + 1, u'0')) + 8);
    }
    Picture1[k]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  ComboMonoBlock->setFont(plain);
  Combo_U_Thick->setFont(plain);

  // Each row: its caption at the right, its input at the left.
  Label1[0] = caption(QStringLiteral("Label1_0"), QStringLiteral("סוג :"), FrameMonoblock);
  Label1[1] = caption(QStringLiteral("Label1_1"), QStringLiteral(" הורדה מהרוחב :"), FrameMonoblock);
  Label1[3] = caption(QStringLiteral("Label1_3"), QStringLiteral(" הורדה מהגובה  :"), FrameMonoblock);
  Label1[5] = caption(QStringLiteral("Label1_5"), QStringLiteral("עובי U :"), FrameMonoblock);
  Label1[6] = caption(QStringLiteral("Label1_6"), QStringLiteral("עובי שלב  :"), FrameMonoblock);
  auto* rows = new QGridLayout(FrameMonoblock);
  rows->setHorizontalSpacing(10);
  rows->setVerticalSpacing(8);
  QWidget* inputs[5] = {ComboMonoBlock, Picture1[0], Picture1[1], Combo_U_Thick, Picture1[2]};
  QLabel* captions[5] = {Label1[0], Label1[1], Label1[3], Label1[5], Label1[6]};
  for (int r = 0; r < 5; ++r) {
    rows->addWidget(captions[r], r, 0, Qt::AlignVCenter);
    rows->addWidget(inputs[r], r, 1, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
  }
  rows->setColumnStretch(2, 1);
  ComboMonoBlock->setMinimumWidth(ComboMonoBlock->sizeHint().width());

  // Grid over its buttons at the right, the monoblock part at the left.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(CmdPic);
  buttons->addWidget(CmdClose);
  buttons->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(DBGrid1, 1);
  right->addLayout(buttons);
  auto* left = new QVBoxLayout;
  left->addWidget(CheckKind);
  left->addWidget(FrameMonoblock);
  left->addStretch(1);
  auto* all = new QHBoxLayout(this);
  all->addLayout(right, 1);
  all->addLayout(left, 0);

  setMonoblockInputsEnabled(false);

  // Tab order, which Enter, Down and Up in the number boxes follow too.
  QWidget* order[] = {DBGrid1->view(), CmdClose,   CmdPic,         TextNum[3], TextNum[2], TextNum[1],
                      TextNum[0],      CheckKind, ComboMonoBlock, TextNum[4], TextNum[5], Combo_U_Thick};
  for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

  setFixedSize(QSize(760, 360).expandedTo(sizeHint()));
}

void FormSelectSerial::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (centred_) return;
  centred_ = true;
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  DBGrid1->view()->setFocus();
}

void FormSelectSerial::Form_Load() {
  SetGridFont(DBGrid1);
  DataSerials->setRecordset(OpenMyDataBase()->openTable("Serials"));
}

void FormSelectSerial::setMonoblockInputsEnabled(bool on) {
  ComboMonoBlock->setEnabled(on);
  Combo_U_Thick->setEnabled(on);
  for (QLineEdit* box : TextNum) box->setEnabled(on);
  for (int i : {2, 4, 9}) Label1[i]->setEnabled(on);
}

void FormSelectSerial::CheckKind_Click() {
  const bool ticked = CheckKind->isChecked();
  setMonoblockInputsEnabled(ticked);
  if (!ticked) return;
  // Ticking always starts from the first kind with its deductions.
  ComboMonoBlock->setCurrentIndex(0);
  ComboMonoBlock_Click();
  Combo_U_Thick->setCurrentIndex(0);
  TextNum[0]->setFocus();
}

void FormSelectSerial::ComboMonoBlock_Click() {
  const int i = ComboMonoBlock->currentIndex();
  if (i < 0 || i >= static_cast<int>(orders::kMonoblockPresets.size())) return;
  const orders::MonoblockPreset& p = orders::kMonoblockPresets[static_cast<size_t>(i)];
  Picture1[0]->setTexts(q(p.widthWhole), q(p.widthHundredths));
  Picture1[1]->setTexts(q(p.heightWhole), q(p.heightHundredths));
}

void FormSelectSerial::CmdPic_Click() { guard([this] { Sel_Serial(); }); }

void FormSelectSerial::DBGrid1_DblClick() { guard([this] { Sel_Serial(); }); }

void FormSelectSerial::DBGrid1_KeyDown(int KeyCode, int) {
  if (KeyCode == 13) guard([this] { Sel_Serial(); });
}

void FormSelectSerial::CmdClose_Click() { unloadWindow(this); }

void FormSelectSerial::Sel_Serial() {
  FrOrder* order = loadedWindow<FrOrder>();
  if (!order || !order->isVisible()) {
    MsgBox(QStringLiteral("חלון ההזמנות סגור, ולכן אין לאן להעביר את הסדרה. פתח את חלון ההזמנות ובחר סדרה שוב."),
           kRefusalFlags, kPickTitle);
    return;
  }

  std::optional<orders::SeriesRow> row;
  store::Recordset* rs = DataSerials->recordset();
  if (rs && rs->recordCount() > 0 && DataSerials->currentRow() >= 0) {
    if (rs->currentDeleted()) {
      // Deleted since the list was read, here or at another station.
      MsgBox(QStringLiteral("הסדרה המסומנת נמחקה בינתיים מטבלת הסדרות. סגור את החלון ופתח אותו שוב "
                            "כדי לראות את הרשימה המעודכנת."),
             kRefusalFlags, kPickTitle);
      return;
    }
    row = orders::SeriesRow{rs->value("Name"), rs->value("Nativ_Num"), rs->value("Kanaf_Num"),
                            rs->value("AutoNum"), rs->value("Sign")};
  }

  orders::MonoblockInput mono;
  mono.ticked = CheckKind->isChecked();
  mono.kindText = ComboMonoBlock->currentText().toStdString();
  mono.uThickIndex = Combo_U_Thick->currentIndex();
  mono.uThickText = Combo_U_Thick->currentText().toStdString();
  mono.widthWhole = TextNum[0]->text().toStdString();
  mono.widthHundredths = TextNum[1]->text().toStdString();
  mono.heightWhole = TextNum[2]->text().toStdString();
  mono.heightHundredths = TextNum[3]->text().toStdString();
  mono.slatWhole = TextNum[4]->text().toStdString();
  mono.slatHundredths = TextNum[5]->text().toStdString();

  const auto plan = orders::planPick(row, mono);
  if (const auto* refusal = std::get_if<orders::PickRefusal>(&plan)) {
    MsgBox(q(refusal->message), kRefusalFlags, kPickTitle);
    if (refusal->focusBox >= 0) {
      QLineEdit* box = TextNum[static_cast<size_t>(refusal->focusBox)];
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
  if (pick.monoblock) {
    r.MonoWidthCut = pick.monoWidthCut;
    r.MonoHeightCut = pick.monoHeightCut;
    r.UThick = pick.uThick;
    if (pick.uAllowance) r.UAllowance = *pick.uAllowance;
    r.SlatThick = pick.slatThick;
  }
  order->showChosenSeries(pick);

  unloadWindow(this);
}

}  // namespace tarvex
