// The pages of a report on screen, one under the other, at any zoom. Pages are
// painted straight from the report's layout when they come into view, so the
// text is laid out at the size it is shown.
#pragma once

#include <QAbstractScrollArea>

namespace tarvex::report {

class Report;

class ReportView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit ReportView(Report* report, QWidget* parent = nullptr);

  // Lays the report out again (rows or design changed) and repaints.
  void updatePreview();
  int pageCount() const { return pages_; }
  // The page at the top of the view, from 1.
  int currentPage() const;
  void setCurrentPage(int page);

  // Where a page (from 1) stands in the viewport, in its pixels.
  QRectF pageRect(int page) const;

  // 1 shows the page at its printed size. A zoom keeps the top right corner
  // of the view where it is, the place a right-to-left reader starts from.
  double zoomFactor() const { return zoom_; }
  void setZoomFactor(double zoom);
  void zoomIn();
  void zoomOut();
  void fitToWidth();
  void fitInView();

 signals:
  void currentPageChanged(int page);
  void previewChanged();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  enum class Fit { None, Width, Page };
  QSizeF pageSize() const;  // pixels at the current zoom
  double pixelsPerTwip() const;
  int pageTop(int page) const;
  double pageLeft() const;  // in the scrolled content
  // Zooms keeping the point of the pages under anchor (a viewport point) under it.
  void zoomAround(double zoom, QPointF anchor);
  void updateScrollBars();
  void applyFit();
  void setFit(Fit fit);

  Report* report_;
  int pages_ = 0;
  double zoom_ = 1;
  Fit fit_ = Fit::Width;
  int lastPage_ = 0;
};

}  // namespace tarvex::report
