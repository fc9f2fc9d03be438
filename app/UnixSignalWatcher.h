#pragma once

#include <QObject>

#include <initializer_list>
#include <vector>

class QSocketNotifier;

// Turns POSIX signals (SIGTERM, SIGINT) into a Qt signal on the event loop, so a logout or a
// Ctrl-C closes the main window through its normal close sequence. Only the first is handled so:
// from then on the signals have their default action again, so that a second one ends the
// program at once, whatever its close is waiting for.
class UnixSignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit UnixSignalWatcher(std::initializer_list<int> signalNumbers, QObject* parent = nullptr);
    ~UnixSignalWatcher() override;

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readSignal();

    std::vector<int> m_signalNumbers;
    QSocketNotifier* m_notifier = nullptr;
};
