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
#include <array>

#include "orders/PictureButton.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace tarvex {

class DataSource;
class DBGrid;
class NumberInput;

class FormSelectSerial : public QDialog {
  Q_OBJECT
 public:
  explicit FormSelectSerial(QWidget* parent = nullptr);  // builds the controls, then Form_Load
  ~FormSelectSerial() override;

  // Shows the picker without waiting; when it is already open it only comes to the front.
  static void Open();

  // ---- Event handlers ------------------------------------------------------
  void Form_Load();
  void CheckKind_Click();
  void ComboMonoBlock_Click();
  void CmdPic_Click();
  void DBGrid1_DblClick();
  void DBGrid1_KeyDown(int KeyCode, int Shift);
  void CmdClose_Click();

  // ---- Controls (objectName = member name; arrays Name_Index) -------------
  DBGrid* DBGrid1 = nullptr;
  QCheckBox* CheckKind = nullptr;
  QGroupBox* FrameMonoblock = nullptr;
  QComboBox* ComboMonoBlock = nullptr;
  QComboBox* Combo_U_Thick = nullptr;
  std::array<NumberInput*, 3> Picture1{};  // width deduction, height deduction, slat thickness
  std::array<QLineEdit*, 6> TextNum{};
  std::array<QLabel*, 10> Label1{};  // 2, 4, 9 are the points of the inputs; the rest captions
  PictureButton* CmdPic = nullptr;
  PictureButton* CmdClose = nullptr;
  DataSource* DataSerials = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void buildControls();
  void setMonoblockInputsEnabled(bool on);
  // The pick of the marked row: writes the order window's labels and the
  // line's options, then unloads; or refuses with a message and stays open.
  void Sel_Serial();
  bool centred_ = false;
};

}  // namespace tarvex
