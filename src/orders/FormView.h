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
#include <array>

#include "orders/PictureButton.h"

class QImage;
class QLabel;
class QPrinter;

namespace tarvex {

class FrOrder;
namespace orders { struct LinePreview; }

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

  // ---- Event handlers ------------------------------------------------------
  void Form_Load();
  void CmdPrint_Click();  // prints the window as a picture, without its buttons
  void CmdClose_Click();

  // Prints the window's client area as a picture without the two buttons on
  // printer; failures are ignored. CmdPrint_Click uses the default printer.
  void printOn(QPrinter& printer);
  // That picture, at scale times the window's size on the screen.
  QImage printPicture(double scale);

  // ---- Controls (objectName = member name; arrays Name_Index) -------------
  QLabel* Label1 = nullptr;   // title
  QLabel* Label17 = nullptr;  // "תאריך :"
  QLabel* LabelDate = nullptr;
  QLabel* Label13 = nullptr;  // "שם סדרה :"
  QLabel* LabelName = nullptr;
  QLabel* Label2 = nullptr;   // "רוחב הפתח"
  QLabel* Label3 = nullptr;   // "גובה הפתח"
  QLabel* LabelOpenWidth = nullptr;
  QLabel* LabelOpenHeight = nullptr;
  // Table headings, right to left.
  QLabel* Label15 = nullptr;  // "פריט"
  QLabel* Label11 = nullptr;  // "רוחב"
  QLabel* Label10 = nullptr;  // "גובה"
  QLabel* Label4 = nullptr;   // "כמות"
  QLabel* Label5 = nullptr;   // "סוג"
  QLabel* Label14 = nullptr;  // "צבע"
  // Row names: frame, sash, glass, screen.
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label9 = nullptr;
  std::array<QLabel*, 4> LabelWidth{};
  std::array<QLabel*, 4> LabelHeight{};
  std::array<QLabel*, 4> LabelCount{};
  std::array<QLabel*, 4> LabelKind{};
  std::array<QLabel*, 4> LabelColor{};
  PictureButton* CmdPrint = nullptr;
  PictureButton* CmdClose = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void buildControls();
  void showValues(const orders::LinePreview& values);
  bool centred_ = false;
};

}  // namespace tarvex
