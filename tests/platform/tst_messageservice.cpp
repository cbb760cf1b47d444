/*
 * Checks that MessageBoxService shows a modal box with the caption given at construction, the
 * message as its text, and one button bearing the expected label. A zero-delay timer fires inside
 * the box's own event loop. It finds the box as the active modal widget, records what it shows and
 * accepts it, so showMessage returns before the comparisons run.
 */
#include "messageservice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

class TstMessageService : public QObject
{
    Q_OBJECT

private slots:
    void boxSpeaksTheProgramsLanguage();
};

void TstMessageService::boxSpeaksTheProgramsLanguage()
{
    MessageBoxService service(QStringLiteral("Morvane (DELVOR 3.0 特别版)"));
    QString caption;
    QString text;
    QStringList buttons;
    // The box is modal; it is read and answered from the event loop it runs.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        caption = box->windowTitle();
        text = box->text();
        for (QAbstractButton *button : box->buttons())
            buttons.append(button->text());
        box->accept();
    });
    service.showMessage(QStringLiteral("Unable to write to /x"));
    QCOMPARE(caption, QStringLiteral("Morvane (DELVOR 3.0 特别版)"));
    QCOMPARE(text, QStringLiteral("Unable to write to /x"));
    QCOMPARE(buttons, QStringList { QStringLiteral("确定") });
}

QTEST_MAIN(TstMessageService)
#include "tst_messageservice.moc"
