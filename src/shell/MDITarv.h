// The main window: the MDI frame with the toolbar through which every other
// window is reached, and the status bar with the date and the time.
#pragma once

#include <QMainWindow>

class QAction;
class QLabel;
class QMdiArea;
class QTimer;
class QToolBar;
class QStatusBar;

namespace tarvex {

class DataSource;

class MDITarv : public QMainWindow {
  Q_OBJECT
 public:
  explicit MDITarv(QWidget* parent = nullptr);

  // The load step: flags, title, paths, the Orders check. False when it ended the program.
  bool MDIForm_Load(const QString& programFolder);

  // Dispatch of toolbar button MyIndex (1-based) on its tag.
  void GetOrder(int MyIndex);
  void Toolbar1_ButtonClick(QAction* Button);
  void Toolbar1_ButtonMenuClick(QAction* ButtonMenu);

  QToolBar* Toolbar1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QMdiArea* mdi = nullptr;
  DataSource* DataMDI = nullptr;
  QList<QAction*> buttons;  // the four toolbar buttons, in order

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void buildToolbar();
  void buildStatusBar();
  void refreshClock();
  // The open-or-create rule, then (for "Order") the order step.
  bool applyOrderRule();
  void orderStep();
  void dispatch(const QString& tag);

  QLabel* panelDate_ = nullptr;
  QLabel* panelTime_ = nullptr;
  QTimer* clock_ = nullptr;
  QString ruleDate_;
};

}  // namespace tarvex
