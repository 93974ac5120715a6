// The series editor: the workshop's catalogue of profile series (Serials).
// Lists every series in a read-only grid; "סדרה חדשה" opens the edit area
// for a new series, "הוסף" appends it, "עדכן" enters and leaves editing of
// the selected series, "מחק" deletes it. A maximized child of the main
// window, one instance (window<FrSerials>()).
#pragma once

#include <QWidget>
#include <memory>

namespace tarvex {

class DataSource;

class FrSerials : public QWidget {
  Q_OBJECT
 public:
  explicit FrSerials(QWidget* parent = nullptr);  // builds the controls, then Form_Load
  ~FrSerials() override;

 private:
  // The window's controls, each with the program's name as its objectName.
  struct Ui;  // the controls, each found by its objectName

  // ---- Event handlers ------------------------------------------------------
  void Form_Load();
  void CmdNew_Click();     // "סדרה חדשה"
  void CmdAdd_Click();     // "הוסף"
  void CmdUpdate_Click();  // "עדכן"
  void CmdDelete_Click();  // "מחק"
  void CmdEnd_Click();     // "סיים"
  // The sign and number boxes carry the shared entry behaviour (key moves,
  // sign filter, refilling an empty box): see entry/NumberInput.h.

  // IsSave: the edit controls into the current row of Dat (Edit ... Update);
  // otherwise that row into the edit controls.
  void LoadOrSaveSerial(bool IsSave, DataSource* Dat);
  // The twelve writes into the current row of Dat's recordset, between the
  // caller's AddNew and Update.
  void WriteSerialFields(DataSource* Dat);
  // False, after telling the user why, when the edit area cannot be written:
  // an amount that is no number or a name longer than the Name column holds.
  bool EditAreaWritable(const QString& title);
  void buildControls();
  void setBrowsing(bool browsing);
  // The series at row was deleted by another station: says so, back to browsing, the list read again.
  void seriesGone(const QString& title, int row);
  void moveGridTo(int row);

  std::unique_ptr<Ui> ui_;
};

}  // namespace tarvex
