#pragma once

#include <QObject>

/// Turns the ways the system asks a program to end (termination signals, the session manager's
/// end-of-session request) into one signal, so the program can close as if the user had asked.
class CloseRequests : public QObject
{
    Q_OBJECT
public:
    explicit CloseRequests(QObject *parent = nullptr);
    ~CloseRequests() override;

signals:
    void closeRequested();

private:
    void watchSignals();
    void watchSession();
};
