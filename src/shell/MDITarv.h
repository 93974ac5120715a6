// The main window: the MDI frame with the toolbar through which every other
// window is reached, and the status bar with the date and the time.
#pragma once

#include <QMainWindow>
#include <memory>

class QAction;

namespace tarvex {

class MDITarv : public QMainWindow {
  Q_OBJECT
 public:
  explicit MDITarv(QWidget* parent = nullptr);
  ~MDITarv() override;

  // The load step: flags, title, paths, the Orders check. False when it ended the program.
  bool MDIForm_Load(const QString& programFolder);

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // The window's controls, each with the program's name as its objectName.
  struct Ui;  // the controls, each found by its objectName

  // Dispatch of toolbar button MyIndex (1-based) on its tag.
  void GetOrder(int MyIndex);
  void Toolbar1_ButtonClick(QAction* Button);
  void Toolbar1_ButtonMenuClick(QAction* ButtonMenu);

  void buildToolbar();
  void buildStatusBar();
  void refreshClock();
  // The open-or-create rule, then (for "Order") the order step.
  bool applyOrderRule();
  void orderStep();

  std::unique_ptr<Ui> ui_;
  QString ruleDate_;
};

}  // namespace tarvex
