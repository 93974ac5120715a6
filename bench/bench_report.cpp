// The order report of a 200-line order: written to PDF, and laid out for the preview.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "../tests/support/OrderRows.h"
#include "bench_app.h"
#include "orders/DataReport1.h"

namespace {

constexpr int kLines = 200;

using tarvex::bench::app;

const tarvex::OrderReportHeader kHeader{"05/03/2024", "7", QStringLiteral("ישראל ישראלי"),
                                        QStringLiteral("רחוב הרצל 12, נתניה"), "09-8765432"};

void BM_OrderReportPdf(benchmark::State& state) {
  app();
  QTemporaryDir dir;
  QImage logo(1200, 300, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  const QString logoPath = dir.filePath("Logo.jpg");
  logo.save(logoPath, "JPG");
  int pages = 0;
  for (auto _ : state) {
    if (!tarvex::renderOrderReportPdf(dir.filePath("order.pdf"), tarvex::testing::sampleRows(kLines), kHeader, logoPath,
                                      &pages))
      state.SkipWithError("PDF not written");
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_OrderReportPdf)->Unit(benchmark::kMillisecond);

// What the preview window does on Show: read the rows, lay the pages out and paint the first page in view.
void BM_OrderReportPreview(benchmark::State& state) {
  app();
  auto* w = new tarvex::DataReport1();
  w->resize(960, 900);
  auto* view = w->findChild<tarvex::report::ReportView*>();
  QImage screen(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    w->setRows(tarvex::testing::sampleRows(kLines));
    view->updatePreview();
    view->viewport()->render(&screen);
  }
  state.counters["pages"] = view->pageCount();
  delete w;
}
BENCHMARK(BM_OrderReportPreview)->Unit(benchmark::kMillisecond);

// Reading the rows and cutting them into pages alone.
void BM_OrderReportLayout(benchmark::State& state) {
  app();
  int pages = 0;
  for (auto _ : state) {
    auto r = tarvex::makeOrderReport();
    r->setDataSource(tarvex::testing::sampleRows(kLines));
    pages = r->pageCount();
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_OrderReportLayout)->Unit(benchmark::kMillisecond);

}  // namespace
