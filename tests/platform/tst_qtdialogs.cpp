/*
 * Tests QtDialogs, which shows message boxes, yes-or-no questions and a file dialog under the
 * program's caption. Each test answers the modal dialog from a zero-delay timer that fires inside
 * the dialog's own event loop. The timer reads what the dialog shows, then closes it so the call
 * returns. ownerFor picks each box's parent: a window that stays on top keeps its own boxes.
 * Otherwise a shown stay-on-top window, when there is one, is chosen over the asking window.
 */
#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestQtDialogs : public QObject
{
    Q_OBJECT

private slots:
    void boxSpeaksTheProgramsLanguage();
    void questionAnswersYesOrNo_data();
    void questionAnswersYesOrNo();
    void boxStandsInTheMiddleOfItsOwnersScreen();
    void boxBelongsToTheWindowThatStaysOnTop();
    void fileDialogNamesFolderTypeInTheUsersLanguage();
};

void TestQtDialogs::boxBelongsToTheWindowThatStaysOnTop()
{
    QWidget editor(nullptr, Qt::Window | Qt::FramelessWindowHint);
    editor.setGeometry(QRect(100, 100, 330, 250));
    editor.show();
    // Nothing of ours stays on top: the box belongs to the window that asked.
    QCOMPARE(QtDialogs::ownerFor(&editor), &editor);
    QCOMPARE(QtDialogs::ownerFor(nullptr), nullptr);

    QWidget clock(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    clock.setGeometry(QRect(600, 0, 130, 50));
    clock.show();
    QWidget preview(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    preview.setGeometry(QRect(430, 100, 600, 420));
    preview.show();
    // The preview covers most: the box goes above it, and so above the editor too.
    QCOMPARE(QtDialogs::ownerFor(&editor), &preview);
    QCOMPARE(QtDialogs::ownerFor(nullptr), &preview);
    // A window that stays on top itself keeps its boxes.
    QCOMPARE(QtDialogs::ownerFor(&clock), &clock);

    preview.hide();
    // A hidden window no longer counts, so the clock takes over.
    QCOMPARE(QtDialogs::ownerFor(&editor), &clock);

    QtDialogs service(QStringLiteral("Morvane"));
    QWidget *boxParent = nullptr;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        boxParent = box->parentWidget();
        box->accept();
    });
    service.message(QStringLiteral("Unable to write to /ro.csk"), &editor);
    // message passes its owner through ownerFor, so a box asked for by the editor gets the clock
    // as its parent.
    QCOMPARE(boxParent, &clock);
}

void TestQtDialogs::boxStandsInTheMiddleOfItsOwnersScreen()
{
    QWidget owner(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    // The owner is a small window in the screen's corner, so a box centred on the owner would lie
    // far from the middle of the screen.
    owner.setGeometry(QRect(0, 0, 130, 50));
    owner.show();
    QtDialogs service(QStringLiteral("Morvane"));
    QRect shown;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        shown = box->frameGeometry();
        box->accept();
    });
    service.message(QStringLiteral("Unable to write to /x"), &owner);
    const QRect area = owner.screen()->availableGeometry();
    QVERIFY(shown.isValid());
    // The box's centre must lie within a pixel of the work area's centre, which allows for
    // rounding when a size is odd.
    QVERIFY2(qAbs(shown.center().x() - area.center().x()) <= 1
            && qAbs(shown.center().y() - area.center().y()) <= 1,
        qPrintable(QStringLiteral("box at %1,%2 %3x%4 in %5,%6 %7x%8")
                       .arg(shown.x())
                       .arg(shown.y())
                       .arg(shown.width())
                       .arg(shown.height())
                       .arg(area.x())
                       .arg(area.y())
                       .arg(area.width())
                       .arg(area.height())));
}

void TestQtDialogs::boxSpeaksTheProgramsLanguage()
{
    QtDialogs service(QStringLiteral("Morvane (DELVOR 3.0 特别版)"));
    QString caption;
    QString text;
    QStringList buttons;
    bool onTop = false;
    // The box is modal; it is read and answered from the event loop it runs.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        caption = box->windowTitle();
        text = box->text();
        // No owner is passed below, so the stay-on-top flag is on the box itself.
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        for (QAbstractButton *button : box->buttons())
            buttons.append(button->text());
        box->accept();
    });
    service.message(QStringLiteral("Unable to write to /x"));
    QCOMPARE(caption, QStringLiteral("Morvane (DELVOR 3.0 特别版)"));
    QCOMPARE(text, QStringLiteral("Unable to write to /x"));
    QCOMPARE(buttons, QStringList { QStringLiteral("确定") });
    // Above the editor's preview, which stays above other windows.
    QVERIFY(onTop);
}

void TestQtDialogs::questionAnswersYesOrNo_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("answer");
    // The button is carried as an int and turned back into a StandardButton when it is clicked.
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

void TestQtDialogs::questionAnswersYesOrNo()
{
    QFETCH(int, button);
    QFETCH(bool, answer);
    QtDialogs service(QStringLiteral("Morvane"));
    QStringList buttons;
    QString caption;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        caption = box->windowTitle();
        for (QAbstractButton *each : box->buttons())
            buttons.append(each->text());
        box->button(QMessageBox::StandardButton(button))->click();
    });
    // The third argument becomes the caption; Yes answers true and No answers false.
    QCOMPARE(service.question(QStringLiteral("?"), nullptr, QStringLiteral("提示")), answer);
    QCOMPARE(caption, QStringLiteral("提示"));
    // Sorted, so the order in which the box lays out its buttons does not matter.
    buttons.sort();
    QCOMPARE(buttons, (QStringList { QtDialogs::NoText, QtDialogs::YesText }));
}

void TestQtDialogs::fileDialogNamesFolderTypeInTheUsersLanguage()
{
    // The chime picker opens in the program folder, whose sub-folders were typed "Folder" in a Chinese
    // session, beside files typed "纯文本文档".
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString expected = QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment();
    // Without a shared MIME database there is no name to expect; the locale is restored first,
    // because QSKIP returns at once.
    if (expected.isEmpty()) {
        QLocale::setDefault(before);
        QSKIP("no shared MIME database with a name for folders");
    }
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("wav")));
    QString type;
    // The dialog is answered whatever it shows, so a failure cannot leave the test waiting on it.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("wav"));
        if (auto *model = dialog->findChild<QFileSystemModel *>()) {
            // The model lists the folder from a thread of its own.
            if (!QTest::qWaitFor([&] { return model->index(path).isValid(); }, 5000))
                qWarning("the folder was not listed within 5 s");
            // Column 2 of QFileSystemModel holds a file's type.
            type = model->index(path).siblingAtColumn(2).data().toString();
        }
        dialog->reject();
    });
    QtDialogs service(QStringLiteral("Morvane"));
    // openFile blocks until the timer rejects the dialog.
    service.openFile(
        { QStringLiteral("打开"), folder.path(), QStringLiteral("声音文件(*.wav)"), {} }, nullptr);
    // The default locale is restored before comparing, so a failure does not leave it set for
    // later tests.
    QLocale::setDefault(before);
    QCOMPARE(type, expected);
    QVERIFY(type != QStringLiteral("Folder"));
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
