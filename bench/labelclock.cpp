// The floor of the idle benchmark: the least a Qt Widgets clock can be, a label showing the time, updated
// once a second. bench/idle-cost.sh sets the clock beside it.

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label;
    label.setWindowTitle(QStringLiteral("Tarrowin floor"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(130, 50);
    const auto showTime
        = [&label] { label.setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))); };
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &label, showTime);
    timer.start(1000);
    showTime();
    label.show();
    return app.exec();
}
