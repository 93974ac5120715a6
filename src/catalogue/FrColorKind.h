// The kinds-and-colours editor: the eight lookup tables of kinds and colours
// of frame, sash, glass and screen, each in a grid edited in place (add in the
// empty row at the foot, change a cell, Delete on marked rows). A maximized
// child of the main window, one instance (window<FrColorKind>()).
#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

namespace tarvex {

class DataSource;
class DBGrid;

class FrColorKind : public QWidget {
  Q_OBJECT
 public:
  explicit FrColorKind(QWidget* parent = nullptr);  // builds the controls, then Form_Load
  ~FrColorKind() override;

  void Form_Load();
  void CmdEnd_Click();  // "סיים"

  // ---- Controls (objectName = member name; arrays Name_Index) -------------
  QLabel* Label1 = nullptr;
  // 0-3 the kinds of frame, sash, glass, screen; 4-7 their colours.
  std::array<DBGrid*, 8> DBGridKind{};
  std::array<DataSource*, 4> DataKind{};
  std::array<DataSource*, 4> DataColor{};
  QPushButton* CmdEnd = nullptr;

 protected:
  // A name still being typed in a grid is written before the window goes.
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
};

}  // namespace tarvex
