// The line preview: the cutting list of one order line (series, today's date,
// the opening, and per part its width, height, count, kind and colour), shown
// before a line is stored or for a stored line, and printed as a picture.
// A fixed dialog centred on the screen, one instance (window<FormView>()).
//
// The order window's buttons feed it:
//   FrOrder::CmdOK_Click()   ("קדם חישוב") is   FormView::CmdOK_Click(*this);
//   FrOrder::CmdView_Click() ("הצג שורה")  is   FormView::CmdView_Click(*this);
// The first computes the line (FrOrder::CalcCutSizes) and shows the window
// without waiting; the second shows the stored line under the order window's
// line list and waits until the window is closed.
#pragma once

#include <QDialog>
#include <memory>

class QImage;
class QPrinter;

namespace tarvex {

class FrOrder;
namespace orders {
struct LinePreview;
}

class FormView : public QDialog {
  Q_OBJECT
 public:
  explicit FormView(QWidget* parent = nullptr);  // builds the controls, then Form_Load
  ~FormView() override;

  // ---- Feeders, the bodies of the order window's two buttons ---------------
  // "קדם חישוב": refuses when no series is chosen; otherwise computes the line,
  // fills the window and shows it without waiting. A series that no longer
  // exists gives a message and no window.
  static void CmdOK_Click(FrOrder& order);
  // "הצג שורה": nothing when the order has no lines; otherwise fills the window
  // from the current row of the order window's line list and shows it modally.
  static void CmdView_Click(FrOrder& order);

  // Prints the window's client area as a picture without the two buttons on
  // printer; failures are ignored. CmdPrint_Click uses the default printer
  // with its own paper, and names the job after the line.
  void printOn(QPrinter& printer);
  // That picture, at scale times the window's size on the screen.
  QImage printPicture(double scale);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Ui;  // the controls, each found by its objectName

  void buildControls();
  void showValues(const orders::LinePreview& values);

  // ---- Event handlers ------------------------------------------------------
  void Form_Load();
  void CmdPrint_Click();  // prints the window as a picture, without its buttons
  void CmdClose_Click();

  std::unique_ptr<Ui> ui_;
  bool centred_ = false;
  // The print job's name: "הזמנה 26 שורה 3" for a stored line, "הזמנה 26 שורה
  // חדשה" for a line computed before it is added.
  QString jobName_;
};

}  // namespace tarvex
