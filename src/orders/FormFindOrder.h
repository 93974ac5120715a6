// The order search dialog: every order ever taken, newest current, with the
// lines of the order the list stands on; "טען הזמנה" or a double-click loads
// that order into the order window. Modal, fixed, centred; created anew at
// each opening (window<FormFindOrder>()->exec()) and destroyed when it closes.
#pragma once

#include <QDialog>
#include <memory>

namespace tarvex {

class FormFindOrder : public QDialog {
  Q_OBJECT
 public:
  explicit FormFindOrder(QWidget* parent = nullptr);  // builds the controls, then Form_Load
  ~FormFindOrder() override;

  // ---- Public operations ---------------------------------------------------
  void GetOrders();  // fills both lists
  void Get_Order();  // the lines of the current order, while the dialog is shown
  void Sel_Order();  // loads the current order into the order window and closes

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Ui;  // the controls, each found by its objectName

  void buildControls();

  // ---- Event handlers --------------------------------------------------------
  void Form_Load();
  void DataOrders_Validate();
  void TimerGetOrder_Timer();
  void CmdPic_Click();  // "טען הזמנה"
  void DBGrid1_DblClick();
  void CmdClose_Click();  // "סגור"

  std::unique_ptr<Ui> ui_;
  bool centred_ = false;
};

}  // namespace tarvex
