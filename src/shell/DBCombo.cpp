#include "shell/DBCombo.h"

#include <QListView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStylePainter>

#include "shell/DataSource.h"
#include "shell/Program.h"

namespace tarvex {

namespace {
// The names stand right, in the box and in its list, whatever letter they start
// with: a right alignment alone is mirrored for a text that reads right to left.
constexpr Qt::Alignment kNameAlignment = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
}  // namespace

DBCombo::DBCombo(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  connectGuarded(
      this, &QComboBox::activated, this, [this](int index) { picked(index); }, QStringLiteral("בחירה מהרשימה"));
}

DBCombo::~DBCombo() {
  if (source_) source_->removeViewer();
}

void DBCombo::setRowSource(DataSource* source, const QString& listField) {
  if (source_) {
    source_->disconnect(this);
    source_->removeViewer();
  }
  source_ = source;
  field_ = listField;
  kept_ = QString();
  if (source) {
    source->setNoRowForGoneCurrent(true);
    source->addViewer();
    connect(source, &DataSource::recordsetChanged, this, &DBCombo::scheduleReload);
    connect(source, &DataSource::rowsChanged, this, &DBCombo::scheduleReload);
    connect(source, &DataSource::currentChanged, this, &DBCombo::showCurrent);
    connect(source, &DataSource::currentRowGone, this, &DBCombo::keepShownName);
    connect(source, &QObject::destroyed, this, &DBCombo::scheduleReload);
  }
  scheduleReload();
}

// Reading the names is SQL: it runs after the signal that asked for it, under
// the program's guard, so a failure is reported and not thrown through Qt.
void DBCombo::scheduleReload() {
  if (reloadQueued_) return;
  reloadQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        reloadQueued_ = false;
        guard([this] { reload(); });
      },
      Qt::QueuedConnection);
}

// The lists are small lookup tables: every name is read at once.
void DBCombo::reload() {
  const QSignalBlocker block(this);
  clear();
  store::Recordset* rs = source_ ? source_->recordset() : nullptr;
  if (!rs) return;
  const int pos = rs->fieldIndex(field_.toStdString());
  if (pos < 0) return;
  const int rows = source_->rowCount();
  for (int row = 0; row < rows; ++row) {
    const std::vector<store::Value> values = source_->readRow(row);
    addItem(static_cast<std::size_t>(pos) < values.size() ? QString::fromStdString(values[pos].toText()) : QString());
    setItemData(row, int(kNameAlignment), Qt::TextAlignmentRole);
  }
  showCurrent(source_->currentRow());
}

void DBCombo::showCurrent(int row) {
  const QSignalBlocker block(this);
  if (row >= 0 || !source_ || source_->generation() != keptGeneration_) dropKeptName();
  if (kept_.isNull()) {
    setCurrentIndex(row >= 0 && row < count() ? row : -1);
    return;
  }
  // The gone row's name, as the last item: never offered in the list, never reached by keys.
  const int last = count() - 1;
  if (last < 0 || !itemData(last, Qt::UserRole).toBool()) {
    addItem(kept_, true);
    setItemData(count() - 1, int(kNameAlignment), Qt::TextAlignmentRole);
    if (auto* items = qobject_cast<QStandardItemModel*>(model())) items->item(count() - 1)->setFlags(Qt::NoItemFlags);
    if (auto* list = qobject_cast<QListView*>(view())) list->setRowHidden(count() - 1, true);
  }
  setCurrentIndex(count() - 1);
}

// The row the box showed was deleted: its name stays in the box.
void DBCombo::keepShownName() {
  if (!kept_.isNull() || currentIndex() < 0) return;
  kept_ = currentText();
  keptGeneration_ = source_ ? source_->generation() : -1;
}

void DBCombo::dropKeptName() {
  if (kept_.isNull()) return;
  kept_ = QString();
  const int last = count() - 1;
  if (last >= 0 && itemData(last, Qt::UserRole).toBool()) removeItem(last);
}

// The box is bound to the same source it lists: the picked row becomes
// current there, and nothing is written.
void DBCombo::picked(int index) {
  if (!kept_.isNull()) {
    const QSignalBlocker block(this);
    dropKeptName();
    if (index >= count()) return;
    setCurrentIndex(index);
  }
  if (!source_ || index < 0 || index == source_->currentRow()) return;
  QPointer<DataSource> ds = source_;
  guard([ds, index] {
    if (ds) ds->moveTo(index);
  });
}

void DBCombo::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  p.drawComplexControl(QStyle::CC_ComboBox, option);
  // A name starting with Latin letters ("RAL 9010 לבן") still reads right to
  // left, as the list below and the report show it.
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).adjusted(1, 0, -1, 0);
  int flags = int(kNameAlignment) | Qt::TextSingleLine;
  if (layoutDirection() == Qt::RightToLeft) flags |= Qt::TextForceRightToLeft;
  p.drawItemText(field, flags, option.palette, isEnabled(), option.currentText, QPalette::ButtonText);
}

}  // namespace tarvex
