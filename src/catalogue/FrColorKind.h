// The kinds-and-colours editor: the eight lookup tables of kinds and colours
// of frame, sash, glass and screen, each in a grid edited in place (add in the
// empty row at the foot, change a cell, Delete on marked rows). A maximized
// child of the main window, one instance (window<FrColorKind>()).
#pragma once

#include <QWidget>
#include <memory>

namespace tarvex {

class FrColorKind : public QWidget {
  Q_OBJECT
 public:
  explicit FrColorKind(QWidget* parent = nullptr);  // builds the controls, then Form_Load
  ~FrColorKind() override;

 protected:
  // A name still being typed in a grid is written before the window goes.
  void closeEvent(QCloseEvent* event) override;

 private:
  // The window's controls, each with the program's name as its objectName.
  struct Ui;  // the controls, each found by its objectName

  void Form_Load();
  void CmdEnd_Click();  // "סיים"
  void buildControls();

  std::unique_ptr<Ui> ui_;
};

}  // namespace tarvex
