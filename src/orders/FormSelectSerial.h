// The series picker: the user marks the profile series of the line being
// entered and, for a monoblock window, its kind, deductions, U-profile and slat
// thickness. A pick writes the series into the order window's labels and the
// line's options into the line-calculation record. A fixed dialog centred on
// the screen, modeless, one instance (window<FormSelectSerial>()).
//
// The order window's "בחר סדרה" (FrOrder::CmdPicSerial_Click) calls
// FormSelectSerial::Open().
#pragma once

#include <QDialog>
#include <memory>

namespace tarvex {

class FormSelectSerial : public QDialog {
  Q_OBJECT
 public:
  explicit FormSelectSerial(QWidget* parent = nullptr);  // builds the controls, then Form_Load
  ~FormSelectSerial() override;

  // Shows the picker without waiting; when it is already open it only comes to the front.
  static void Open();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Ui;  // the controls, each found by its objectName

  void buildControls();
  void setMonoblockInputsEnabled(bool on);
  // The pick of the marked row: writes the order window's labels and the
  // line's options, then unloads; or refuses with a message and stays open.
  void Sel_Serial();

  // ---- Event handlers ------------------------------------------------------
  void Form_Load();
  void CheckKind_Click();
  void ComboMonoBlock_Click();
  void CmdPic_Click();
  void DBGrid1_DblClick();
  void DBGrid1_KeyDown(int KeyCode, int Shift);
  void CmdClose_Click();

  std::unique_ptr<Ui> ui_;
  bool centred_ = false;
};

}  // namespace tarvex
