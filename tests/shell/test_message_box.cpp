// The message box takes the classic flags: buttons, icon, title and reading order.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "shell/MessageBox.h"

using namespace tarvex;

class TestMessageBox : public QObject {
  Q_OBJECT
 private slots:
  void flagsGiveButtonsIconTitleAndDirection_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("answer");
    QTest::newRow("refusal") << 1572880 << QString() << int(QMessageBox::Ok) << int(QMessageBox::Critical)
                             << true << int(QMessageBox::Ok) << int(vbOK);
    QTest::newRow("question yes") << 1572900 << QString() << int(QMessageBox::Yes | QMessageBox::No)
                                  << int(QMessageBox::Question) << true << int(QMessageBox::Yes) << int(vbYes);
    QTest::newRow("question no") << 1572900 << QString() << int(QMessageBox::Yes | QMessageBox::No)
                                 << int(QMessageBox::Question) << true << int(QMessageBox::No) << int(vbNo);
    QTest::newRow("access") << 1572883 << QStringLiteral("שגיאה")
                            << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                            << int(QMessageBox::Critical) << true << int(QMessageBox::Cancel) << int(vbCancel);
    QTest::newRow("plain") << 0 << QString() << int(QMessageBox::Ok) << int(QMessageBox::NoIcon) << false
                           << int(QMessageBox::Ok) << int(vbOK);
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
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      seen = true;
      QCOMPARE(int(box->standardButtons()), buttons);
      QCOMPARE(int(box->icon()), icon);
      QCOMPARE(box->windowTitle(), title.isEmpty() ? programTitle() : title);
      QCOMPARE(box->layoutDirection() == Qt::RightToLeft, rtl);
      QCOMPARE(box->text(), QStringLiteral("שורה 1\nשורה 2"));
      box->button(QMessageBox::StandardButton(press))->click();
    });
    QCOMPARE(MsgBox(QStringLiteral("שורה 1\rשורה 2"), flags, title), answer);
    QVERIFY(seen);
  }

  // The named sums must stay the numbers the program always passed.
  void namedFlagsAreTheClassicNumbers() {
    QCOMPARE(kRefusalFlags, 1572880);
    QCOMPARE(kQuestionFlags, 1572900);
    QCOMPARE(kErrorChoiceFlags, 1572883);
  }

  void titleCarriesTheVersion() { QCOMPARE(programTitle(), QStringLiteral("Tarvex - גרסה: 2.1.60")); }
};

QTEST_MAIN(TestMessageBox)
#include "test_message_box.moc"
