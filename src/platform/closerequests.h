#pragma once

#include <QObject>

/// Turns the ways the system asks a program to end (termination signals, the session manager's
/// end-of-session request) into one signal, so the program can close as if the user had asked.
///
/// Nobody answers a question at those times, so such a close must never wait for the user. Once a close is
/// under way (asked for by a signal, or started by the program and announced with closeStarted()), a
/// further termination signal ends the process at once.
class CloseRequests : public QObject
{
    Q_OBJECT
public:
    explicit CloseRequests(QObject *parent = nullptr);
    ~CloseRequests() override;

    /// The program has begun to close; from now on a termination signal ends it at once.
    void closeStarted();

signals:
    void closeRequested();

private:
    void watchSignals();
    void watchSession();
};
