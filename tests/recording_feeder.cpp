// Records readings as a fast poller delivers them, for the tests that kill a recording program:
//   recording_feeder <data folder>
// Every 2 ms a reading whose values count up (0, 1, 2, ...) is handed to the recorder, which
// keeps every reading; after handing each one over, the feeder writes "<count> <ms since the
// epoch>" as a line to standard output.

#include "Recorder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;
    Recorder recorder(QString::fromLocal8Bit(argv[1]));
    RecordingSettings settings = recorder.settings();
    settings.rowIntervalSeconds = 0;
    recorder.changeSettings(settings);
    recorder.setRecording(true);

    qint64 count = 0;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const PerChannel<double> values{double(count), 0, 0};
        recorder.takeMeasured(Quantity::Voltage, values);
        recorder.takeMeasured(Quantity::Current, values);
        const QByteArray line = QByteArray::number(count++) + ' ' +
                                QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\n';
        if (::write(STDOUT_FILENO, line.constData(), size_t(line.size())) != line.size())
            QCoreApplication::exit(1);
    });
    poll.start(2);
    return application.exec();
}
