// Reading a rendered PDF back for tests: its text per page, its words with
// their boxes, and a page as a picture (poppler's pdftotext and pdftoppm).
#pragma once

#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <vector>

namespace tarvex::testing {

// Without the invisible direction marks pdftotext adds around runs.
inline QString stripMarks(QString s) {
  static const QRegularExpression marks(QStringLiteral("[\\x{202A}-\\x{202E}\\x{200E}\\x{200F}]"));
  return s.remove(marks);
}

// Without any blank: pdftotext splits and joins words by its own guesses.
inline QString squeeze(QString s) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  return stripMarks(std::move(s)).remove(blanks);
}

inline QByteArray runTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return p.readAllStandardOutput();
}

// The text of every page, marks removed.
inline QStringList pdfPages(const QString& pdf) {
  const QString text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
  QStringList pages = stripMarks(text).split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

struct PdfWord {
  int page = 0;  // from 1
  QRectF box;    // points, from the page's top left
  QString text;
};

// Every word with its box. Numbers come whole; Hebrew comes letter by letter.
inline std::vector<PdfWord> pdfWords(const QString& pdf) {
  std::vector<PdfWord> words;
  QXmlStreamReader xml(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
  int page = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("page")) {
      ++page;
    } else if (xml.name() == QLatin1String("word")) {
      const auto a = xml.attributes();
      const QPointF tl(a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble());
      const QPointF br(a.value(QLatin1String("xMax")).toDouble(), a.value(QLatin1String("yMax")).toDouble());
      words.push_back({page, QRectF(tl, br), stripMarks(xml.readElementText())});
    }
  }
  return words;
}

// The words of a page whose centres lie in area, read right to left when rtl.
inline QString textIn(const std::vector<PdfWord>& words, int page, const QRectF& area, bool rtl = false) {
  std::vector<PdfWord> in;
  for (const auto& w : words)
    if (w.page == page && area.contains(w.box.center())) in.push_back(w);
  std::sort(in.begin(), in.end(), [rtl](const PdfWord& a, const PdfWord& b) {
    return rtl ? a.box.left() > b.box.left() : a.box.left() < b.box.left();
  });
  QString s;
  for (const auto& w : in) s += w.text;
  return s;
}

// One page as a picture at dpi, or a null image.
inline QImage pdfPageImage(const QString& pdf, int page, int dpi) {
  QTemporaryDir dir;
  const QString stem = dir.filePath(QStringLiteral("page"));
  runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                       QString::number(page), QStringLiteral("-l"), QString::number(page),
                                       QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
  return QImage(stem + QStringLiteral(".png"));
}

// Bounding box of the pixels darker than light grey inside area (pixels), or an empty rect.
inline QRect inkBox(const QImage& image, const QRect& area) {
  QRect box;
  const QRect a = area.intersected(image.rect());
  for (int y = a.top(); y <= a.bottom(); ++y)
    for (int x = a.left(); x <= a.right(); ++x)
      if (qGray(image.pixel(x, y)) < 200) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace tarvex::testing
