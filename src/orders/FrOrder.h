// The order window: one order's header and customer details, the entry of
// one opening at a time, the order's lines and the buttons acting on them.
// A maximized child of the main window, right to left, one instance
// (window<FrOrder>()); its load step reads the order named by CurOrderNum.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "store/Value.h"

namespace tarvex {

namespace orders {
struct SeriesPick;
}
namespace store {
class Recordset;
}

class FrOrder : public QWidget {
  Q_OBJECT
 public:
  explicit FrOrder(QWidget* parent = nullptr);  // builds the controls, then Form_Load
  ~FrOrder() override;

  // ---- Public operations -------------------------------------------------
  // Writes the customer boxes (Null for an empty box) and, with CloseOrder,
  // the closed flag into the Orders row of CurOrderNum. Shows nothing.
  void SaveOrderDetails(bool CloseOrder);
  // "חפש הזמנה": the search dialog, modal; afterwards the line count.
  void CmdFindOrder_Click();
  // Clears the customer boxes and reads order MyOrder into the window.
  void GetOrderDetails(std::int16_t MyOrder);
  // Disables "הזמנה חדשה", binds the line list to MyOrder's lines, arms Timer1.
  void GetOrderAllCuts(std::int16_t MyOrder);
  // Fills the line-calculation record from the boxes and the chosen series,
  // leaving DataSerial on the series row. False when no line can be computed
  // (the series is gone, a box is no number, no sashes, slat thickness 0):
  // the reason has then been shown and nothing was computed.
  bool CalcCutSizes();
  // With no series chosen: the refusal of adding or pre-calculating a line, and true.
  bool refuseWithoutSeries();

  // The main window opened the order CurOrderNum dated orderDate: shows its
  // number, date and lines, and readies the width box for typing.
  void showOpenOrder(const QString& orderDate);
  // The series the picker chose: its captions, the door-frame input for a
  // door series, then the window comes forward with the focus in the next box.
  void showChosenSeries(const orders::SeriesPick& pick);

  // What the user chose for the line being entered.
  struct LineInputs {
    QString series;
    std::array<QString, 4> kinds;    // frame, sash, glass, screen
    std::array<QString, 4> colours;  // the same order
  };
  LineInputs lineInputs() const;
  // Kanaf_Num of the series row the last cut computation found; Null when it found none.
  store::Value chosenSeriesSashes() const;
  // The stored line the line list stands on; null when there is none (no
  // lines, no current row, or the row was deleted).
  const store::Recordset* currentLine() const;

  // ---- Buttons ---------------------------------------------------------------
  void Command2_Click();       // "סיום"
  void CmdAdd_Click();         // "הוסף להזמנה"
  void CmdClear1_Click();      // "נקה"
  void CmdDel_Click();         // "מחק שורה"
  void CmdDelAll_Click();      // "מחק הכל"
  void CmdOpenOrder_Click();   // "הזמנה חדשה"
  void CmdCloseOrder_Click();  // "סגור הזמנה"
  void CmdPrint_Click();       // "הדפס הזמנה"
  void CmdOK_Click();          // "קדם חישוב"

 private:
  struct Ui;  // the controls, each found by its objectName

  // ---- Event handlers ------------------------------------------------------
  void Form_Load();
  void Timer1_Timer();
  void DataAllCuts_Validate();
  void TextNum_GotFocus(int Index);
  void TextNum_KeyDown(int Index, int KeyCode);
  void TextNum_LostFocus(int Index);
  void CmdPicSerial_Click();  // "בחר סדרה"
  void CmdView_Click();       // "הצג שורה"

  void buildControls();
  void resetOpeningBoxes();
  void detachHandlers();

  std::unique_ptr<Ui> ui_;
};

}  // namespace tarvex
