// Every box whose text reaches the database, fed what users and mischief type:
// the longest texts and longer, Hebrew and mixed-direction texts, quotes and SQL
// (`'; DROP TABLE Cuts; --`), empty and blank texts, and text that is no number
// in every number box. Each is stored exactly as the box holds it, or refused
// with a message and nothing stored; the tables stay whole; nothing crashes.
#include <sqlite3.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

#include "../shell/Fixture.h"
#include "ProgramDriver.h"
#include "shell/DataSource.h"
#include "shell/Program.h"

using namespace tarvex;
using fixture::BoxWatcher;

namespace {

const char* const kSetup =
    "INSERT INTO Orders VALUES (1, '2024-05-01', 1, 'ישן', NULL, NULL), (2, '2024-05-02', 0, NULL, NULL, NULL);"
    "INSERT INTO Cuts (Num, Name, MyWidth, MYHeight, Kind, Order_Num, Order_Date) VALUES"
    " (1, 'סדרה 1', 120, 100, 'אור', 1, '2024-05-01');"
    "INSERT INTO Serials (Name, Mashkof_W, Mashkof_H, Kanaf_W, Kanaf_H, Glass_W, Glass_H, Reshet_W, Reshet_H,"
    " Nativ_Num, Kanaf_Num, Rem, Sign) VALUES ('סדרה 1', -0.5, -0.5, 2.5, -6.5, -15, -14.25, 1.5, -7, 2, 2, 'הערה', "
    "NULL),"
    " ('דלת', 0, 0, 3, -5, -10, -15, 1, -6, 1, 1, 'הערה', 'd2000');"
    "INSERT INTO MashkofKind (Name) VALUES ('רגיל'); INSERT INTO MashkofColor (Name) VALUES ('לבן');";

const QString kInjection = QStringLiteral("'; DROP TABLE Cuts; --");

// Texts for the text boxes.
struct TextCase {
  const char* name;
  QString text;
};
const QList<TextCase>& texts() {
  static const QList<TextCase> cases = {
      {"Hebrew", QStringLiteral("דני כהן")},
      {"mixed direction", QStringLiteral("חלון ABC-123 (ימין) 45.5 ס\"מ")},
      {"direction marks", QStringLiteral("\u200Fשלום\u200E abc \u202Bא\u202C")},
      {"SQL", kInjection},
      {"quotes", QStringLiteral("O'Brien \"X\" OR 1=1 --")},
      {"wildcards", QStringLiteral("100% _ \\ [a] *?")},
      {"20 letters", QString(20, QChar(0x05D0))},
      {"21 letters", QString(21, QChar(0x05D1))},
      {"50 letters", QString(50, QChar(0x05D2))},
      {"51 letters", QString(51, QChar(0x05D3))},
      {"very long", QString(5000, QLatin1Char('x'))},
      {"outside the basic plane", QStringLiteral("😀 חלון 😀")},
      {"empty", QString()},
      {"blank", QStringLiteral("   ")},
  };
  return cases;
}

// Texts that are no number, for the number boxes (each box keeps what its length allows).
const QStringList& notNumbers() {
  static const QStringList cases = {
      "abc", QStringLiteral("אב"), "1e5", "1,5", "--1", "+", ".", " ", "0x1", QStringLiteral("١٢"), kInjection, "",
  };
  return cases;
}

// A value as stored, read straight from the file; nullopt for Null.
std::optional<QString> storedText(const QString& db, const QString& sql) {
  sqlite3* h = nullptr;
  sqlite3_open_v2(db.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  std::optional<QString> out;
  if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
    out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_close(h);
  return out;
}

int count(const QString& db, const QString& table) {
  return fixture::query(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

QString describe(const char* what, const QString& text) {
  return QStringLiteral("%1 «%2»").arg(QString::fromUtf8(what), text.left(40));
}

// Code points, as the engine measures a text against its column.
int chars(const QString& s) { return int(s.toStdU32String().size()); }

}  // namespace

class TestBadInput : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir;
  QString folder, db, schema;

  QLineEdit* box(const char* window, const QString& name) {
    return driver::control<QLineEdit>(driver::window(window), name);
  }

 private slots:
  void init() {
    dir = std::make_unique<QTemporaryDir>();
    folder = fixture::makeProgramFolder(*dir, QString::fromUtf8(kSetup));
    db = folder + "/Aluminium.mdb";
    schema = fixture::query(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
    QVERIFY(startProgram(folder));
  }

  void cleanup() {
    // Whatever was typed, every table is still there as it was made.
    QCOMPARE(fixture::query(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name"), schema);
    QCOMPARE(fixture::query(db, "PRAGMA integrity_check"), QStringLiteral("ok"));
    QVERIFY(!programEnded());
    driver::endAndClear();
  }

  // Customer name, address and telephone: saved as the box holds them (the boxes
  // keep 50, 50 and 20 characters), Null for an empty box.
  void orderCustomerTexts() {
    QVERIFY(driver::press("Order"));
    QVERIFY(driver::window("FrOrder"));
    const char* const names[] = {"TextCustomerName", "TextCustomerAddress", "TextCustomerTel"};
    const char* const columns[] = {"CustomerName", "CustomerAddress", "CustomerTel"};
    BoxWatcher boxes;
    for (const TextCase& c : texts()) {
      for (const char* name : names) box("FrOrder", name)->setText(c.text);
      QVERIFY(driver::click(driver::window("FrOrder"), "CmdPrint"));  // stores the details
      QVERIFY2(boxes.seen.isEmpty(), qPrintable(describe(c.name, boxes.seen.value(0).text)));
      for (int i = 0; i < 3; ++i) {
        const QString shown = box("FrOrder", names[i])->text();
        const auto stored = storedText(db, QStringLiteral("SELECT %1 FROM Orders WHERE Number = 2").arg(columns[i]));
        QVERIFY2(shown.isEmpty() ? !stored : stored == shown, qPrintable(describe(c.name, stored.value_or("NULL"))));
      }
    }
    QCOMPARE(count(db, "Cuts"), 1);
  }

  // The order window's number boxes: text that is no number is refused with a
  // message when the line is added, and no line is stored.
  void orderNumberBoxes() {
    QVERIFY(driver::press("Order"));
    BoxWatcher boxes;
    for (int series : {0, 1}) {  // a window series (boxes 0-3), a door series (and 4-5)
      QVERIFY(driver::pickSeries(series));
      const int stored = count(db, "Cuts");
      for (int index = 0; index < (series ? 6 : 4); ++index) {
        for (const QString& bad : notNumbers()) {
          driver::typeOpening("120", "100");
          box("FrOrder", "TextNum_4")->setText("10");
          box("FrOrder", "TextNum_5")->setText("00");
          box("FrOrder", QStringLiteral("TextNum_%1").arg(index))->setText(bad);
          boxes.seen.clear();
          QVERIFY(driver::click(driver::window("FrOrder"), "CmdAdd"));
          const QString what = describe("box", bad) + QStringLiteral(" in TextNum_%1").arg(index);
          QVERIFY2(boxes.seen.size() == 1, qPrintable(what));
          QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
          QVERIFY2(count(db, "Cuts") == stored, qPrintable(what));
        }
      }
      // The same boxes with numbers add the line.
      driver::typeOpening("120", "100");
      box("FrOrder", "TextNum_4")->setText("10");
      box("FrOrder", "TextNum_5")->setText("00");
      boxes.seen.clear();
      QVERIFY(driver::click(driver::window("FrOrder"), "CmdAdd"));
      QVERIFY(boxes.seen.isEmpty());
      QCOMPARE(count(db, "Cuts"), stored + 1);
    }
  }

  // The series picker's monoblock boxes: text that is no number refuses the pick
  // with a message; the picker stays open and the order window keeps its series.
  void pickerNumberBoxes() {
    QVERIFY(driver::press("Order"));
    QVERIFY(driver::click(driver::window("FrOrder"), "CmdPicSerial"));
    QWidget* picker = driver::window("FormSelectSerial");
    QVERIFY(picker);
    QVERIFY(driver::click(picker, "CheckKind"));
    const QString good[] = {"2", "80", "18", "00", "4", "50"};
    BoxWatcher boxes;
    for (int index = 0; index < 6; ++index) {
      for (const QString& bad : notNumbers()) {
        for (int i = 0; i < 6; ++i)
          driver::control<QLineEdit>(picker, QStringLiteral("TextNum_%1").arg(i))->setText(good[i]);
        driver::control<QLineEdit>(picker, QStringLiteral("TextNum_%1").arg(index))->setText(bad);
        boxes.seen.clear();
        QVERIFY(driver::click(picker, "CmdPic"));
        const QString what = describe("box", bad) + QStringLiteral(" in the picker's TextNum_%1").arg(index);
        QVERIFY2(boxes.seen.size() == 1, qPrintable(what));
        QVERIFY2(driver::window("FormSelectSerial") == picker, qPrintable(what));
        QVERIFY2(driver::control<QLabel>(driver::window("FrOrder"), "LabelSerial")->text().isEmpty(), qPrintable(what));
      }
    }
    for (int i = 0; i < 6; ++i)
      driver::control<QLineEdit>(picker, QStringLiteral("TextNum_%1").arg(i))->setText(good[i]);
    QVERIFY(driver::click(picker, "CmdPic"));
    QCOMPARE(driver::control<QLabel>(driver::window("FrOrder"), "LabelSerial")->text(), QStringLiteral("סדרה 1"));
  }

  // The series editor's name and remarks: a series is added with both as typed
  // (remarks as the box keeps them, 50 characters), or, for a name longer than
  // the column, refused with a message and nothing added.
  void seriesTexts() {
    QVERIFY(driver::press("Serials"));
    QWidget* editor = driver::window("FrSerials");
    QVERIFY(editor);
    BoxWatcher boxes(QMessageBox::Yes);
    for (const TextCase& c : texts()) {
      const int before = count(db, "Serials");
      QVERIFY(driver::click(editor, "CmdNew"));
      box("FrSerials", "TextName")->setText(c.text);
      box("FrSerials", "TextRem")->setText(c.text);
      boxes.seen.clear();
      QVERIFY(driver::click(editor, "CmdAdd"));
      const QString what = describe(c.name, c.text);
      if (chars(c.text) > 50) {
        QVERIFY2(boxes.seen.size() == 1 && boxes.seen[0].icon == QMessageBox::Critical, qPrintable(what));
        QVERIFY2(count(db, "Serials") == before, qPrintable(what));
        continue;
      }
      QVERIFY2(boxes.seen.size() == 1 && boxes.seen[0].icon == QMessageBox::Question, qPrintable(what));
      QVERIFY2(count(db, "Serials") == before + 1, qPrintable(what));
      const QString last = QStringLiteral("SELECT %1 FROM Serials ORDER BY AutoNum DESC LIMIT 1");
      QVERIFY2(storedText(db, last.arg("Name")).value_or("NULL") == c.text, qPrintable(what));
      QVERIFY2(storedText(db, last.arg("Rem")).value_or("NULL") == box("FrSerials", "TextRem")->text(),
               qPrintable(what));
    }
  }

  // The series editor's sign and number boxes, when adding and when saving an
  // edit: anything but a sign and digits is refused with a message, nothing written.
  void seriesNumberBoxes() {
    QVERIFY(driver::press("Serials"));
    QWidget* editor = driver::window("FrSerials");
    const QString rows = fixture::query(db, "SELECT * FROM Serials");
    BoxWatcher boxes(QMessageBox::Yes);
    QStringList names;
    for (int k = 0; k < 16; ++k) names << QStringLiteral("TextNum_%1").arg(k);
    for (int k = 0; k < 8; ++k) names << QStringLiteral("TextSign_%1").arg(k);
    for (bool editing : {false, true}) {
      for (int b = 0; b < names.size(); ++b) {
        const QString& name = names[b];
        // Every box meets a third of the texts, and every text boxes of each kind.
        for (int t = b % 3; t < notNumbers().size(); t += 3) {
          const QString& bad = notNumbers()[t];
          // The sign box keeps one character: "", "+" and "-" are signs, not mistakes.
          if (name.startsWith("TextSign") && QStringList{"", "+", "-"}.contains(bad.left(1))) continue;
          if (editing) {
            driver::control<tarvex::DataSource>(editor, "DataGrid")->moveTo(0);
            QVERIFY(driver::click(editor, "CmdUpdate"));  // into the edit
          } else {
            QVERIFY(driver::click(editor, "CmdNew"));
            box("FrSerials", "TextName")->setText(QStringLiteral("סדרה חדשה"));
          }
          const QString before = box("FrSerials", name)->text();
          box("FrSerials", name)->setText(bad);
          boxes.seen.clear();
          QVERIFY(driver::click(editor, editing ? "CmdUpdate" : "CmdAdd"));
          const QString what = describe("box", bad) + " in " + name + (editing ? " (edit)" : " (new)");
          QVERIFY2(boxes.seen.size() == 1 && boxes.seen[0].icon == QMessageBox::Critical, qPrintable(what));
          QVERIFY2(fixture::query(db, "SELECT * FROM Serials") == rows, qPrintable(what));
          if (editing) {  // the edit stays open: mend the box and leave it, saving the row as it was
            box("FrSerials", name)->setText(before);
            QVERIFY(driver::click(editor, "CmdUpdate"));
            QVERIFY2(fixture::query(db, "SELECT * FROM Serials") == rows, qPrintable(what));
          }
        }
      }
    }
  }

  // The kinds-and-colours grids: a name typed into the empty row at the foot is
  // added as typed; one longer than the column (20) is refused with the engine's
  // message and nothing is added.
  void kindAndColourNames() {
    QVERIFY(driver::press("ColorKind"));
    QWidget* editor = driver::window("FrColorKind");
    QVERIFY(editor);
    const char* const tables[] = {"MashkofKind",  "KanafKind",  "GlassKind",  "ReshetKind",
                                  "MashkofColor", "KanafColor", "GlassColor", "ReshetColor"};
    BoxWatcher boxes;
    for (int g = 0; g < 8; ++g) {
      auto* view = driver::control(editor, QStringLiteral("DBGridKind_%1").arg(g))->findChild<QTableView*>();
      QVERIFY(view);
      for (const TextCase& c : texts()) {
        const int before = count(db, tables[g]);
        const QModelIndex foot = view->model()->index(view->model()->rowCount() - 1, 1);
        view->setCurrentIndex(foot);
        view->edit(foot);
        auto* typed = qobject_cast<QLineEdit*>(view->indexWidget(foot));
        QVERIFY(typed);
        typed->setText(c.text);
        boxes.seen.clear();
        QTest::keyClick(typed, Qt::Key_Return);
        const QString what = describe(c.name, c.text) + " in " + tables[g];
        if (chars(c.text) > 20) {
          QTRY_VERIFY2(boxes.seen.size() == 1, qPrintable(what));
          QVERIFY2(boxes.seen[0].icon == QMessageBox::Critical, qPrintable(what));
          QVERIFY2(count(db, tables[g]) == before, qPrintable(what));
          QTest::keyClick(view, Qt::Key_Escape);
          continue;
        }
        if (c.text.isEmpty()) {  // nothing typed adds nothing
          QTest::qWait(20);
          QVERIFY2(count(db, tables[g]) == before, qPrintable(what));
          continue;
        }
        QTRY_VERIFY2(count(db, tables[g]) == before + 1, qPrintable(what));
        QVERIFY2(boxes.seen.isEmpty(), qPrintable(what + ": " + boxes.seen.value(0).text));
        const auto stored =
            storedText(db, QStringLiteral("SELECT Name FROM %1 ORDER BY Code DESC LIMIT 1").arg(tables[g]));
        QVERIFY2(stored == c.text, qPrintable(what + " stored as " + stored.value_or("NULL")));
      }
    }
  }
};

QTEST_MAIN(TestBadInput)
#include "test_bad_input.moc"
