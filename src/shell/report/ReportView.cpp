/*
 * Previews a Report as a vertical strip of pages in a scroll area. Each page's size in pixels
 * comes from the report's paper, the screen's logical DPI and zoom_. Page tops, the current page
 * and the scroll ranges all derive from that size and a fixed gap. A fit mode works out the zoom
 * again on resize and update, while an explicit zoom leaves fit mode and keeps the point under its
 * anchor still. updatePreview must follow any change to the report, because the page count is
 * cached in pages_.
 */
#include "shell/report/ReportView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "shell/report/Report.h"

namespace tarvex::report {

namespace {
constexpr int kGap = 16;  // pixels around and between pages
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.1, kMaxZoom = 6;
// This matches the report's 20 twips per point.
constexpr double kTwipsPerPoint = 20;
}  // namespace

ReportView::ReportView(Report* report, QWidget* parent) : QAbstractScrollArea(parent), report_(report) {
  setObjectName(QStringLiteral("ReportView"));
  setLayoutDirection(Qt::LeftToRight);  // pages and scroll bars keep their place
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Dark);
  viewport()->setAutoFillBackground(true);
  verticalScrollBar()->setSingleStep(20);
  horizontalScrollBar()->setSingleStep(20);
}

// At 96 dpi and zoom 1 this is 96/1440, about 0.0667, so 1440 twips is 96 px. The same value
// serves both axes.
double ReportView::pixelsPerTwip() const { return logicalDpiX() / double(kTwipsPerInch) * zoom_; }

QSizeF ReportView::pageSize() const {
  // This is the whole paper, margins included: A4 is about 794 px wide at 96 dpi and zoom 1.
  return report_->pageLayout().fullRect(QPageLayout::Point).size() * kTwipsPerPoint * pixelsPerTwip();
}

// page counts from 0, with a gap above each page. At zoom 1, A4 page 2 starts at about 16 + 2 ×
// 1138.5 = 2293.
int ReportView::pageTop(int page) const { return kGap + int(std::lround(page * (pageSize().height() + kGap))); }

// Pages are centred in a wide viewport; in a narrow one they keep a gap on the left and scroll.
double ReportView::pageLeft() const { return std::max<double>(kGap, (viewport()->width() - pageSize().width()) / 2); }

QRectF ReportView::pageRect(int page) const {
  return QRectF(QPointF(pageLeft() - horizontalScrollBar()->value(), pageTop(page - 1) - verticalScrollBar()->value()),
                pageSize());
}

void ReportView::updatePreview() {
  // pageCount may lay the report out again. The fitted zoom is applied before the scroll ranges,
  // which depend on it.
  pages_ = report_->pageCount();
  applyFit();
  updateScrollBars();
  viewport()->update();
  emit previewChanged();
  // lastPage_ is reset so that scrolling compares against the page shown now.
  lastPage_ = currentPage();
  emit currentPageChanged(lastPage_);
}

void ReportView::updateScrollBars() {
  const QSizeF page = pageSize();
  const int contentWidth = int(std::ceil(page.width())) + 2 * kGap;
  // The top of the page after the last one is the content's full height, final gap included.
  const int contentHeight = pageTop(pages_);
  const QSize view = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, contentWidth - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setRange(0, std::max(0, contentHeight - view.height()));
  verticalScrollBar()->setPageStep(view.height());
}

int ReportView::currentPage() const {
  if (pages_ == 0) return 0;
  // The current page is the one under the viewport's middle, measured from below the top gap.
  const double middle = verticalScrollBar()->value() + viewport()->height() / 2.0 - kGap;
  const int page = int(std::floor(middle / (pageSize().height() + kGap)));
  return std::clamp(page, 0, pages_ - 1) + 1;
}

void ReportView::setCurrentPage(int page) {
  if (pages_ == 0) return;
  page = std::clamp(page, 1, pages_);
  // The page's top lands half a gap below the view's top edge.
  verticalScrollBar()->setValue(pageTop(page - 1) - kGap / 2);
}

// A zoom set directly anchors on the viewport's top right corner.
void ReportView::setZoomFactor(double zoom) { zoomAround(zoom, QPointF(viewport()->width(), 0)); }

void ReportView::zoomIn() { setZoomFactor(zoom_ * kZoomStep); }
void ReportView::zoomOut() { setZoomFactor(zoom_ / kZoomStep); }

void ReportView::zoomAround(double zoom, QPointF anchor) {
  fit_ = Fit::None;
  // The anchor as a share of a page's width and height, and that page.
  const QSizeF before = pageSize();
  const double x = anchor.x() + horizontalScrollBar()->value();
  const double y = anchor.y() + verticalScrollBar()->value();
  const int page = pages_ > 0 ? std::clamp(int(std::floor((y - kGap) / (before.height() + kGap))), 0, pages_ - 1) : 0;
  const double across = (x - pageLeft()) / before.width();
  const double down = (y - pageTop(page)) / before.height();
  zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
  // The ranges are updated before the values are set, so the new positions are not clamped to the
  // old ranges.
  updateScrollBars();
  const QSizeF after = pageSize();
  // The same share of the same page returns under the anchor: a point halfway across a page stays
  // halfway across.
  horizontalScrollBar()->setValue(int(std::lround(pageLeft() + across * after.width() - anchor.x())));
  verticalScrollBar()->setValue(int(std::lround(pageTop(page) + down * after.height() - anchor.y())));
  viewport()->update();
}

void ReportView::fitToWidth() { setFit(Fit::Width); }
void ReportView::fitInView() { setFit(Fit::Page); }

void ReportView::setFit(Fit fit) {
  fit_ = fit;
  // The page shown stays in view across the change of zoom.
  const int page = currentPage();
  applyFit();
  updateScrollBars();
  setCurrentPage(page);
  viewport()->update();
}

void ReportView::applyFit() {
  if (fit_ == Fit::None) return;
  // The fitted zoom is worked out from sizes at zoom 1, because pageSize already includes the
  // current zoom.
  const QSizeF full = report_->pageLayout().fullRect(QPageLayout::Point).size() * kTwipsPerPoint *
                      (logicalDpiX() / double(kTwipsPerInch));
  const QSize view = viewport()->size();
  // For example, a 826 px viewport width less both gaps is 794 px, which for a 794 px page gives
  // zoom 1. Fit to page also limits it by height.
  double zoom = (view.width() - 2 * kGap) / full.width();
  if (fit_ == Fit::Page) zoom = std::min(zoom, (view.height() - 2 * kGap) / full.height());
  zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
}

void ReportView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  const int page = currentPage();
  applyFit();
  updateScrollBars();
  // Without fit, the zoom stays and the scroll position is left as the scroll bars clamp it.
  if (fit_ != Fit::None) setCurrentPage(page);
}

void ReportView::scrollContentsBy(int, int) {
  viewport()->update();
  const int page = currentPage();
  // A signal goes out only when the page under the middle changes.
  if (page != lastPage_) {
    lastPage_ = page;
    emit currentPageChanged(page);
  }
}

void ReportView::wheelEvent(QWheelEvent* e) {
  if (e->modifiers() & Qt::ControlModifier) {
    // Each Ctrl+wheel event zooms by one step around the pointer, whatever the size of the delta.
    zoomAround(e->angleDelta().y() > 0 ? zoom_ * kZoomStep : zoom_ / kZoomStep, e->position());
    e->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(e);
}

void ReportView::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_PageDown: setCurrentPage(currentPage() + 1); break;
    case Qt::Key_PageUp: setCurrentPage(currentPage() - 1); break;
    case Qt::Key_Home: setCurrentPage(1); break;
    case Qt::Key_End: setCurrentPage(pages_); break;
    default: QAbstractScrollArea::keyPressEvent(e); return;
  }
  e->accept();
}

void ReportView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const QRect view = viewport()->rect();
  // The margins in pixels put the printable area's origin where paintPage expects it.
  const QMarginsF margins = report_->pageLayout().margins(QPageLayout::Point) * kTwipsPerPoint * pixelsPerTwip();
  // unit is pixels per twip at zoom 1; the painter's scale adds the zoom.
  const double unit = logicalDpiX() / double(kTwipsPerInch);
  for (int page = 0; page < pages_; ++page) {
    const QRectF paper = pageRect(page + 1);
    // Pages above the view are skipped, and the loop stops at the first page below it.
    if (paper.bottom() < 0) continue;
    if (paper.top() > view.height()) break;
    // A translucent fill offset by 3 px draws the page's shadow.
    p.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 90));
    p.fillRect(paper, Qt::white);
    p.save();
    p.setClipRect(paper);
    p.translate(paper.left() + margins.left(), paper.top() + margins.top());
    p.scale(zoom_, zoom_);
    report_->paintPage(p, page, unit, unit);
    p.restore();
  }
}

}  // namespace tarvex::report
