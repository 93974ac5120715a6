// The message box takes the classic flags: buttons, icon, title and reading order.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "Fixture.h"
#include "shell/MessageBox.h"
#include "shell/Program.h"
#include "shell/Windows.h"

using namespace tarvex;

// Each test runs MsgBox modally and inspects the box from a zero-delay timer, which fires inside
// the box's own event loop.
class TestMessageBox : public QObject {
  Q_OBJECT
 private slots:
  void flagsGiveButtonsIconTitleAndDirection_data() {
    // clang-format off
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("answer");
    // Each row gives the flags and title passed in, the buttons, icon and direction expected, the
    // button to press and the answer MsgBox must return for it.
    QTest::newRow("refusal") << kRefusalFlags << QString() << int(QMessageBox::Ok) << int(QMessageBox::Critical)
                             << true << int(QMessageBox::Ok) << int(vbOK);
    QTest::newRow("question yes") << kQuestionFlags << QString() << int(QMessageBox::Yes | QMessageBox::No)
                                  << int(QMessageBox::Question) << true << int(QMessageBox::Yes) << int(vbYes);
    QTest::newRow("question no") << kQuestionFlags << QString() << int(QMessageBox::Yes | QMessageBox::No)
                                 << int(QMessageBox::Question) << true << int(QMessageBox::No) << int(vbNo);
    QTest::newRow("access") << kErrorChoiceFlags << QStringLiteral("שגיאה")
                            << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                            << int(QMessageBox::Critical) << true << int(QMessageBox::Cancel) << int(vbCancel);
    // With flags 0 the box has only Ok, no icon, a left-to-right layout and the default title.
    QTest::newRow("plain") << 0 << QString() << int(QMessageBox::Ok) << int(QMessageBox::NoIcon) << false
                           << int(QMessageBox::Ok) << int(vbOK);
    // clang-format on
  }

  void flagsGiveButtonsIconTitleAndDirection() {
    QFETCH(int, flags);
    QFETCH(QString, title);
    QFETCH(int, buttons);
    QFETCH(int, icon);
    QFETCH(bool, rtl);
    QFETCH(int, press);
    QFETCH(int, answer);
    bool seen = false;
    // MsgBox blocks until a button is clicked, so the check runs from the event loop and then
    // clicks the chosen button itself. A failed QVERIFY returns only from the lambda, which is why
    // seen is checked afterwards.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      seen = true;
      QCOMPARE(int(box->standardButtons()), buttons);
      QCOMPARE(int(box->icon()), icon);
      QCOMPARE(box->windowTitle(), title.isEmpty() ? programTitle() : title);
      QCOMPARE(box->layoutDirection() == Qt::RightToLeft, rtl);
      // The "\r" in the text passed in must appear as a "\n" line break.
      QCOMPARE(box->text(), QStringLiteral("שורה 1\nשורה 2"));
      box->button(QMessageBox::StandardButton(press))->click();
    });
    QCOMPARE(MsgBox(QStringLiteral("שורה 1\rשורה 2"), flags, title), answer);
    QVERIFY(seen);
  }

  // Once the program has started, the standard buttons speak Qt's own Hebrew,
  // and a short box is still wide enough for its whole title.
  void startedProgramGivesHebrewButtonsAndRoomForTheTitle_data() {
    // clang-format off
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("refusal") << kRefusalFlags << QString() << QStringList{"אישור"};
    QTest::newRow("question") << kQuestionFlags << QString() << QStringList{"כן", "לא"};
    QTest::newRow("access") << kErrorChoiceFlags << QStringLiteral("שגיאה") << QStringList{"כן", "לא", "ביטול"};
    // The ok-and-cancel flags are added by OR to kRefusalFlags.
    QTest::newRow("ok and cancel") << (kRefusalFlags | vbOKCancel) << QStringLiteral("בחירת סדרה")
                                   << QStringList{"אישור", "ביטול"};
    // clang-format on
  }

  void startedProgramGivesHebrewButtonsAndRoomForTheTitle() {
    QFETCH(int, flags);
    QFETCH(QString, title);
    QFETCH(QStringList, captions);
    QTemporaryDir dir;
    // The program is started first, because the Hebrew captions of the standard buttons are only
    // expected after start-up.
    QPointer<QWidget> main = startProgram(fixture::makeProgramFolder(dir));
    QVERIFY(main);
    QStringList shown;
    int width = 0, titleWidth = 0;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      // The '&' mnemonic markers are stripped before the captions are compared.
      for (QAbstractButton* b : box->buttons()) shown << b->text().remove(QLatin1Char('&'));
      width = box->width();
      titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
      // The first button ends the box; which answer it gives does not matter here.
      box->buttons().constFirst()->click();
    });
    MsgBox(QStringLiteral("!"), flags, title);
    // The window is torn down before any compare, so a failing row does not leave it open for the
    // next row.
    unloadAllWindows();
    delete main.data();
    // Button order depends on the platform's layout, so both lists are sorted before comparing.
    shown.sort();
    captions.sort();
    QCOMPARE(shown, captions);
    // The box must be at least 100 pixels wider than its title text, measured in the box's own
    // font.
    QVERIFY2(width >= titleWidth + 100, qPrintable(QStringLiteral("%1 for %2").arg(width).arg(titleWidth)));
  }

  // The named sums must stay the numbers the program always passed.
  void namedFlagsAreTheClassicNumbers() {
    // These literal values must keep matching what the named constants add up to.
    QCOMPARE(kRefusalFlags, 1572880);
    QCOMPARE(kQuestionFlags, 1572900);
    QCOMPARE(kErrorChoiceFlags, 1572883);
  }

  void titleCarriesTheVersion() { QCOMPARE(programTitle(), QStringLiteral("Tarvex - גרסה: 2.1.60")); }
};

QTEST_MAIN(TestMessageBox)
#include "test_message_box.moc"
