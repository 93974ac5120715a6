// The order window: one order's header and customer details, the entry of
// one opening at a time, the order's lines and the buttons acting on them.
// A maximized child of the main window, right to left, one instance
// (window<FrOrder>()); its load step reads the order named by CurOrderNum.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tarvex {

class DataSource;
class DBGrid;
class DBCombo;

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

  // ---- Event handlers ------------------------------------------------------
  void Form_Load();
  void Command2_Click();       // "סיום"
  void Timer1_Timer();
  void DataAllCuts_Validate();
  void TextNum_GotFocus(int Index);
  void TextNum_KeyDown(int Index, int KeyCode);
  void TextNum_LostFocus(int Index);
  void CmdAdd_Click();         // "הוסף להזמנה"
  void CmdClear1_Click();      // "נקה"
  void CmdDel_Click();         // "מחק שורה"
  void CmdDelAll_Click();      // "מחק הכל"
  void CmdOpenOrder_Click();   // "הזמנה חדשה"
  void CmdCloseOrder_Click();  // "סגור הזמנה"
  void CmdPrint_Click();       // "הדפס הזמנה"
  void CmdPicSerial_Click();   // "בחר סדרה"
  void CmdOK_Click();          // "קדם חישוב"
  void CmdView_Click();        // "הצג שורה"

  // ---- Controls (objectName = member name; arrays Name_Index) -------------
  // Series row.
  QPushButton* CmdPicSerial = nullptr;
  std::array<QLabel*, 8> Label1{};  // indexes 0, 1, 6, 7 exist
  QLabel* LabelSerial = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* LabelNativ = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* LabelKanaf = nullptr;
  QLabel* Label12 = nullptr;
  QLabel* LabelKind = nullptr;

  // Line entry.
  QGroupBox* Frame1 = nullptr;
  QPushButton* CmdClear1 = nullptr;
  QLabel* Label2 = nullptr;
  QFrame* FrameDoorMashkof = nullptr;
  QLabel* Label11 = nullptr;
  std::array<QFrame*, 3> Picture1{};
  std::array<QLineEdit*, 6> TextNum{};
  std::array<QLabel*, 3> LabelPoint{};  // the "." of each number input
  QPushButton* CmdAdd = nullptr;
  QGroupBox* Frame2 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label9 = nullptr;
  std::array<DBCombo*, 4> DBComboKind{};
  std::array<DBCombo*, 4> DBComboColor{};
  QPushButton* CmdOK = nullptr;

  // Order header.
  QLabel* LabelOrderDate = nullptr;
  QLabel* LabelOrderNum = nullptr;
  QLabel* Label14 = nullptr;
  QLineEdit* TextCustomerName = nullptr;
  QLabel* Label15 = nullptr;
  QLineEdit* TextCustomerAddress = nullptr;
  QLabel* Label16 = nullptr;
  QLineEdit* TextCustomerTel = nullptr;

  // Lines.
  DBGrid* DBGrid1 = nullptr;
  QPushButton* CmdFindOrder = nullptr;
  QPushButton* CmdCloseOrder = nullptr;
  QPushButton* CmdOpenOrder = nullptr;

  // Bottom row.
  QPushButton* CmdPrint = nullptr;
  QPushButton* CmdView = nullptr;
  QPushButton* CmdDel = nullptr;
  QPushButton* CmdDelAll = nullptr;
  QLabel* Label13 = nullptr;
  QLabel* LabelLinesInOrder = nullptr;
  QPushButton* Command2 = nullptr;

  // Hidden data sources.
  DataSource* DataOrder = nullptr;
  DataSource* DataAllCuts = nullptr;
  DataSource* DataCuts = nullptr;
  DataSource* DataCut = nullptr;
  DataSource* DataSerial = nullptr;
  std::array<DataSource*, 4> DataKind{};
  std::array<DataSource*, 4> DataColor{};
  DataSource* DataMDI = nullptr;

  QTimer* Timer1 = nullptr;

 private:
  void buildControls();
  void resetOpeningBoxes();
  void detachHandlers();
};

}  // namespace tarvex
