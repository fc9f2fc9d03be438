#include "BenchCore.h"
#include "GoNGHistory.h"
#include "GoNGResultKeeper.h"
#include "HistoryDatabase.h"
#include "HistorySettings.h"
#include "ScpiCommands.h"
#include "support/FakeSerialPort.h"
#include "support/ResultTable.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

LinkTiming QuickTiming()
{
    LinkTiming timing;
    timing.reopenWaitMs = 1;
    timing.settleWaitMs = 1;
    timing.replyTimeoutMs = 600000; // nothing goes unanswered here
    timing.lateReplySettleMs = 1;
    return timing;
}

// The bench core without any window, on a fake port that answers as a supply whose channel 1
// drives 10 ohm, and with its run history in the same data folder.
struct HeadlessBench
{
    QTemporaryDir data;
    FakeSerialPort* port = new FakeSerialPort; // owned by the core's session
    double volts = 0;                          // channel 1's setting as the supply holds it
    std::unique_ptr<BenchCore> core = std::make_unique<BenchCore>(data.path(), options());

    BenchCore::Options options()
    {
        BenchCore::Options options;
        options.makePort = [this] { return port; };
        options.linkTiming = QuickTiming();
        options.historyFolder = data.path();
        return options;
    }
    QByteArray replyTo(const QByteArray& command)
    {
        const auto reading = [](double channel1) {
            return QByteArray::number(channel1, 'f', 3) + ",0.000,0.000";
        };
        if (command.startsWith("APP:VOLT "))
            volts = command.mid(9).split(',').first().toDouble();
        if (command == Scpi::kMeasureVoltages)
            return reading(volts);
        if (command == Scpi::kMeasureCurrents)
            return reading(volts / 10);
        if (command == Scpi::kIdentify)
            return "PSU-SIM,5837P,000001,1.00";
        if (command == Scpi::kQueryOutput || command == Scpi::kQueryChannel)
            return "1";
        if (command == Scpi::kQueryVoltageSetpoints || command == Scpi::kQueryCurrentSetpoints)
            return reading(volts);
        return "0,\"No error\"";
    }
    // the supply answers every command written from now on, `count` times
    void serve(int count)
    {
        for (int i = 0; i < count; ++i)
            port->receive(replyTo(port->written.last()) + '\n');
    }
};

} // namespace

// The bench's work without a window: connecting, a GO/NG run, its result table and its history
// row, driven only through the core.
class TestBenchCore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void goNGRunReachesItsTableAndTheHistoryWithoutAWindow();
};

void TestBenchCore::goNGRunReachesItsTableAndTheHistoryWithoutAWindow()
{
    HeadlessBench bench;
    BenchCore& core = *bench.core;
    GoNGListModel& list = core.goNGList();
    const auto edit = [&list](int row, int column, const char* text) {
        QVERIFY(list.setData(list.index(row, column), QLatin1String(text)));
    };
    edit(0, GoNGListModel::SettingColumn, "5");
    edit(0, GoNGListModel::MaxColumn, "1");
    edit(0, GoNGListModel::MinColumn, "0.2");
    edit(0, GoNGListModel::TimeColumn, "600");
    for (const int row : {1, 2})
        edit(row, GoNGListModel::SettingColumn, "N");
    core.history()->setSerialNumber(QStringLiteral("SN-7"));

    QVERIFY(!core.goNGRunRefusal().isEmpty()); // no instrument answers yet
    core.start();
    QTRY_COMPARE(bench.port->written, QByteArrayList{Scpi::kIdentify});
    bench.serve(5);
    QCOMPARE(core.instrument().model(), QStringLiteral("4720"));

    QSignalSpy ended(&core, &BenchCore::goNGRunEnded);
    QCOMPARE(core.run(Sequence::GoNG), QString());
    QVERIFY(core.GoNGRunning());
    QVERIFY(!core.instrument().controlGroupsEnabled());
    bench.serve(8);
    QCOMPARE(core.goNGList().result(0, 1).verdict, QStringLiteral("Pass"));
    auto* stepTimer = core.findChild<QTimer*>(QStringLiteral("Timer_RunGoNG"));
    QVERIFY(stepTimer && QMetaObject::invokeMethod(stepTimer, "timeout"));
    QVERIFY(!core.GoNGRunning());
    QCOMPARE(ended.size(), 1);

    QTRY_COMPARE(core.results().pending(), 0);
    QCOMPARE(ReadResultTable(QDir(bench.data.path()).filePath(QStringLiteral("db/GoNG.db"))),
             (QList<QStringList>{{"1", "5", "0.5", "1", "0.2", "Pass"},
                                 {"2", "N", "N", "N", "N", "N"},
                                 {"3", "N", "N", "N", "N", "N"}}));

    // the core closes as the program does; the history has stored the run when it is gone
    core.beginClose();
    QCOMPARE(core.finishClose(), QStringList());
    QVERIFY(!bench.port->isOpen());
    bench.core.reset();
    HistoryDatabase history(localTarget(localHistoryPath(bench.data.path())));
    QStringList ids;
    QCOMPARE(history.runIds(&ids), QString());
    QCOMPARE(ids.size(), 1);
    HistoryRun run;
    bool found = false;
    QCOMPARE(history.readRun(ids.first(), &run, &found), QString());
    QVERIFY(found && !run.stopped);
    QCOMPARE(run.serialNumber, QStringLiteral("SN-7"));
    QCOMPARE(run.verdict, QStringLiteral("Pass"));
    QCOMPARE(run.rows.size(), 3);
    QCOMPARE(run.rows[0].measuredAmperes, std::optional<double>(0.5));
    QCOMPARE(run.rows[1].verdict, QString());
}

QTEST_GUILESS_MAIN(TestBenchCore)
#include "tst_benchcore.moc"
