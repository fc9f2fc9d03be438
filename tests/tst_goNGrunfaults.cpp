#include "ErrorReport.h"
#include "GoNGHistory.h"
#include "GoNGListModel.h"
#include "GoNGResultKeeper.h"
#include "HistoryDatabase.h"
#include "HistorySettings.h"
#include "ProgramListModel.h"
#include "ScpiCommands.h"
#include "SequenceGrid.h"
#include "StatusPanels.h"
#include "support/MainWindowOnFakePort.h"
#include "support/ResultTable.h"

#include <QAbstractProxyModel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

using State = CommandPipeline::State;

const QByteArray kNoError = "0,\"No error\"";

LinkTiming QuickTiming()
{
    LinkTiming timing;
    timing.reopenWaitMs = 1;
    timing.settleWaitMs = 1;
    timing.replyTimeoutMs = 600000; // the tests run the time-out out themselves
    timing.lateReplySettleMs = 1;
    timing.portWatchMs = 1;
    return timing;
}

// The main window on a fake port that answers as an instrument does whose channel 1 drives a
// resistor: it holds the voltage of the last "APP:VOLT" it took, and measures the current
// through the load. The test decides when it answers, and what goes wrong.
struct Bench : MainWindowOnFakePort
{
    double ohms = 10;
    double volts = 0; // channel 1's setting as the instrument holds it

    explicit Bench(const QString& historyFolder = QString())
        : MainWindowOnFakePort(std::nullopt, QuickTiming(), historyFolder)
    {
        InstrumentProbe::startExchange(instrument, {Scpi::kQueryChannel});
        port->receive("1\n");
    }

    const CommandPipeline& pipeline() const { return instrument.pipeline(); }
    QByteArray head() const { return pipeline().CommandQueue().value(0); }

    QByteArray replyTo(const QByteArray& command)
    {
        const auto reading = [](double channel1) {
            return QByteArray::number(channel1, 'f', 3) + ",0.000,0.000";
        };
        if (command.startsWith("APP:VOLT ")) {
            const QByteArray first = command.mid(9).split(',').first();
            if (first != "N")
                volts = first.toDouble();
            return kNoError;
        }
        if (command == Scpi::kMeasureVoltages)
            return reading(volts);
        if (command == Scpi::kMeasureCurrents)
            return reading(volts / ohms);
        if (command == Scpi::kIdentify)
            return "PSU-SIM,5837P,000001,1.00";
        if (command == Scpi::kQueryOutput)
            return "0";
        if (command == Scpi::kQueryChannel)
            return "1";
        if (command == Scpi::kQueryVoltageSetpoints)
            return reading(volts);
        if (command == Scpi::kQueryCurrentSetpoints)
            return reading(1);
        return kNoError;
    }
    // Waits for the command in flight to be on the line (a settle may come first).
    bool awaitCommand() const
    {
        return QTest::qWaitFor(
            [this] {
                return pipeline().state() == State::AwaitingReply ||
                       pipeline().state() == State::AwaitingRepeatReply;
            },
            5000);
    }
    // The instrument answers the next `count` commands.
    bool serve(int count)
    {
        for (int i = 0; i < count; ++i) {
            if (!awaitCommand())
                return false;
            port->receive(replyTo(head()) + '\n');
        }
        return true;
    }
    // Serves until `command` has been answered.
    bool serveUntilAnswered(const QByteArray& command)
    {
        for (int i = 0; i < 20 && awaitCommand(); ++i) {
            const bool last = head() == command;
            port->receive(replyTo(head()) + '\n');
            if (last)
                return true;
        }
        return false;
    }
    // Serves until `command` is in flight, unanswered.
    bool serveUntilInFlight(const QByteArray& command)
    {
        for (int i = 0; i < 20 && awaitCommand(); ++i) {
            if (head() == command)
                return true;
            port->receive(replyTo(head()) + '\n');
        }
        return false;
    }
    void timeOut()
    {
        auto* timer = instrument.findChild<QTimer*>(QStringLiteral("Timer_OverTime"));
        QVERIFY(timer && timer->isActive());
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    }
    // the step's time runs out
    void endStep(const char* timerName = "Timer_RunGoNG")
    {
        QVERIFY(QMetaObject::invokeMethod(find<QTimer>(QLatin1String(timerName)), "timeout"));
    }
    QString statusNote() const { return find<StatusPanels>("TeThemeStatusBar")->panelText(1); }
    QString resultTable() const { return programDir.filePath(QStringLiteral("db/GoNG.db")); }
};

template <typename Model> Model& ListOf(const Bench& bench, const char* gridName)
{
    const auto* shown = qobject_cast<const QAbstractProxyModel*>(
        bench.find<SequenceGrid>(QLatin1String(gridName))->model());
    return *qobject_cast<Model*>(shown->sourceModel());
}

void Edit(QAbstractItemModel& list, int row, int column, const QString& text)
{
    QVERIFY(list.setData(list.index(row, column), text));
}

// Channel 1 at 2, 5 and 3 V, limits 0.05 A either side of the current into 10 ohm; channels 2
// and 3 take no part. The steps end when the test ends them.
void FillGoNG(GoNGListModel& list)
{
    const QStringList steps[] = {
        {"2", "0.25", "0.15"}, {"5", "0.55", "0.45"}, {"3", "0.35", "0.25"}};
    list.SetDefaults();
    list.appendStep();
    list.appendStep();
    for (int k = 0; k < 3; ++k) {
        const int first = StepListModel::firstRow(k);
        Edit(list, first, GoNGListModel::SettingColumn, steps[k][0]);
        Edit(list, first, GoNGListModel::MaxColumn, steps[k][1]);
        Edit(list, first, GoNGListModel::MinColumn, steps[k][2]);
        for (int c = 1; c < 3; ++c) {
            Edit(list, first + c, GoNGListModel::SettingColumn, QStringLiteral("N"));
            Edit(list, first + c, GoNGListModel::MaxColumn, QStringLiteral("N"));
        }
        Edit(list, first, GoNGListModel::TimeColumn, QStringLiteral("600"));
    }
}

// The stored rows of a run whose channel 1 measured `real` and was judged `pass` in each step.
QList<QStringList> Stored(const QVector<QStringList>& channel1)
{
    const QStringList limits[] = {
        {"2", "0.25", "0.15"}, {"5", "0.55", "0.45"}, {"3", "0.35", "0.25"}};
    QList<QStringList> rows;
    for (int k = 0; k < 3; ++k) {
        rows << QStringList{"1",          limits[k][0], channel1[k][0],
                            limits[k][1], limits[k][2], channel1[k][1]};
        rows << QStringList{"2", "N", "N", "N", "N", "N"}
             << QStringList{"3", "N", "N", "N", "N", "N"};
    }
    return rows;
}

// One step as a sound link plays it: the setting is taken, and currents are polled at it.
bool PlayStep(Bench& bench, const QByteArray& setting)
{
    return bench.serveUntilAnswered(setting) && bench.serve(6);
}

} // namespace

// GO/NG and program runs of the main window while the link to the instrument misbehaves: what is
// recorded is only ever what was measured at the step's setting in this run.
class TestGoNGRunFaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        ErrorReport::setPresenter([this](const QString& text) { m_told << text; });
    }
    void init() { m_told.clear(); }
    void goNGRunThroughAFault_data();
    void goNGRunThroughAFault();
    void programRunAppliesItsStepAgainAfterReconnect();
    void goNGRunCutShortByTheCloseIsKeptAsStopped();

private:
    QStringList m_told;
};

void TestGoNGRunFaults::goNGRunThroughAFault_data()
{
    QTest::addColumn<QString>("fault");     // in step 2
    QTest::addColumn<QStringList>("step2"); // measured and verdict; empty: the run stops
    QTest::addColumn<QStringList>("step3");
    QTest::addColumn<QString>("told"); // a part of what the operator is told

    const QStringList noReading = {"", "NoPass"};
    QTest::newRow("none") << "none" << QStringList{"0.5", "Pass"} << QStringList{"0.3", "Pass"}
                          << "";
    QTest::newRow("garbled replies") << "garbled" << noReading << QStringList{"0.3", "Pass"}
                                     << "no current was measured at the setting of step 2";
    QTest::newRow("silence longer than the step")
        << "silence" << noReading << QStringList{"0.3", "Pass"}
        << "no current was measured at the setting of step 2";
    // the reply to a poll of step 2 comes when step 3 has begun, before its setting is taken
    QTest::newRow("a late reply") << "late" << noReading << QStringList{"0.3", "Pass"}
                                  << "no current was measured at the setting of step 2";
    QTest::newRow("a poll given up, its late answer during the settle")
        << "poll given up" << QStringList{"0.5", "Pass"} << QStringList{"0.3", "Pass"} << "";
    QTest::newRow("stray poll lines")
        << "stray" << QStringList{"0.5", "Pass"} << QStringList{"0.3", "Pass"} << "";
    QTest::newRow("the step's setting refused")
        << "refused" << QStringList() << QStringList()
        << "stopped at step 2: its setting \"APP:VOLT 5,N,N;:Syst:Err?\" was not taken: the "
           "instrument refused it";
    QTest::newRow("the step's setting refused in other words")
        << "conflict" << QStringList() << QStringList()
        << "stopped at step 2: its setting \"APP:VOLT 5,N,N;:Syst:Err?\" was not taken: the "
           "instrument refused it";
    QTest::newRow("link lost across the step boundary")
        << "link lost" << QStringList() << QStringList()
        << "stopped at step 2: the link to the instrument was lost: fake port stopped working";
}

// A run at 20 ohm first leaves every step NoPass with the current into 20 ohm; then a run at
// 10 ohm meets the fault in its second step.
void TestGoNGRunFaults::goNGRunThroughAFault()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, step2);
    QFETCH(QStringList, step3);
    QFETCH(QString, told);
    Bench bench;
    FillGoNG(ListOf<GoNGListModel>(bench, "TeThemeStringGridGoNg"));
    auto* run = bench.find<QPushButton>("TeThemeButton_GoNGRun");
    const QByteArray settings[] = {"APP:VOLT 2,N,N;:Syst:Err?\n", "APP:VOLT 5,N,N;:Syst:Err?\n",
                                   "APP:VOLT 3,N,N;:Syst:Err?\n"};

    bench.ohms = 20;
    run->click();
    for (const QByteArray& setting : settings) {
        QVERIFY(PlayStep(bench, setting));
        bench.endStep();
    }
    const QList<QStringList> earlier =
        Stored({{"0.1", "NoPass"}, {"0.25", "NoPass"}, {"0.15", "NoPass"}});
    // the table is written beside the window
    QTRY_COMPARE(bench.core.results().pending(), 0);
    QCOMPARE(ReadResultTable(bench.resultTable()), earlier);
    QCOMPARE(m_told, QStringList());

    bench.ohms = 10;
    run->click();
    QVERIFY(bench.core.GoNGRunning());
    QVERIFY(PlayStep(bench, settings[0]));
    bench.endStep();
    if (fault == QLatin1String("none")) {
        QVERIFY(PlayStep(bench, settings[1]));
    } else if (fault == QLatin1String("garbled")) {
        // every current reply of the step is garbled; the re-sent poll is still unanswered
        // when the step ends
        QVERIFY(bench.serveUntilAnswered(settings[1]));
        QVERIFY(bench.serveUntilInFlight(Scpi::kMeasureCurrents));
        bench.port->receive("0.\x13"
                            "5#,?\n");
        bench.timeOut();
        bench.port->receive("\x7f\x7f,0.0\xff"
                            "0\n");
    } else if (fault == QLatin1String("silence")) {
        QVERIFY(bench.serveUntilInFlight(settings[1]));
        bench.timeOut();
    } else if (fault == QLatin1String("late")) {
        QVERIFY(bench.serveUntilAnswered(settings[1]));
        QVERIFY(bench.serveUntilInFlight(Scpi::kMeasureCurrents));
    } else if (fault == QLatin1String("poll given up")) {
        QVERIFY(PlayStep(bench, settings[1]));
        QVERIFY(bench.serveUntilInFlight(Scpi::kMeasureVoltages));
        for (int i = 0; i < 4; ++i)
            bench.timeOut();
        QCOMPARE(bench.pipeline().state(), State::Settling);
        bench.port->receive("5.000,0.000,0.000\n"); // the late answer to the poll given up
        QVERIFY(bench.serve(4));
    } else if (fault == QLatin1String("stray")) {
        QVERIFY(bench.serveUntilInFlight(settings[1]));
        bench.port->receive("7.777,7.777,7.777\n");
        QVERIFY(bench.serveUntilAnswered(settings[1]));
        QVERIFY(bench.serve(4));
        // the last poll of the step comes back with stray lines in the same read
        QVERIFY(bench.serveUntilInFlight(Scpi::kMeasureCurrents));
        bench.port->receive("7.777,7.777,7.777\n0.500,0.000,0.000\n7.777,7.777,7.777\n");
    } else if (fault == QLatin1String("refused") || fault == QLatin1String("conflict")) {
        const QByteArray refusal = fault == QLatin1String("refused")
                                       ? "-222,\"Data out of range, value too large\"\n"
                                       : "-221,\"Settings conflict\"\n";
        QVERIFY(bench.serveUntilInFlight(settings[1]));
        for (int i = 0; i < 4; ++i)
            bench.port->receive(refusal);
    } else if (fault == QLatin1String("link lost")) {
        QVERIFY(bench.serveUntilAnswered(settings[1]));
        QVERIFY(bench.serve(2));
        bench.port->breakDown();
    }
    bench.endStep();
    if (!step2.isEmpty()) {
        QVERIFY(bench.core.GoNGRunning());
        QVERIFY(PlayStep(bench, settings[2]));
        bench.endStep();
    }

    QVERIFY(!bench.core.GoNGRunning());
    QTRY_COMPARE(bench.core.results().pending(), 0);
    const QList<QStringList> recorded = ReadResultTable(bench.resultTable());
    if (step2.isEmpty())
        QCOMPARE(recorded, earlier); // nothing of the stopped run
    else
        QCOMPARE(recorded, Stored({{"0.2", "Pass"}, step2, step3}));
    const QStringList toldTheOperator = m_told.filter(QStringLiteral("GO/NG run"));
    if (told.isEmpty()) {
        QCOMPARE(toldTheOperator, QStringList());
    } else {
        QCOMPARE(toldTheOperator.size(), 1);
        QVERIFY2(toldTheOperator.first().contains(told), qPrintable(toldTheOperator.first()));
    }
}

// A program run whose adapter is unplugged in step 1 and plugged in again in step 2: once the
// instrument is back, step 2's voltage and current go out again and the run goes on.
void TestGoNGRunFaults::programRunAppliesItsStepAgainAfterReconnect()
{
    Bench bench;
    auto& program = ListOf<ProgramListModel>(bench, "TeThemeStringGridList");
    program.SetDefaults();
    program.appendStep();
    const char* volts[] = {"2", "5"};
    for (int k = 0; k < 2; ++k) {
        const int first = StepListModel::firstRow(k);
        Edit(program, first, ProgramListModel::VoltageColumn, QLatin1String(volts[k]));
        Edit(program, first, ProgramListModel::CurrentColumn, QStringLiteral("1"));
        for (int c = 1; c < 3; ++c)
            Edit(program, first + c, ProgramListModel::VoltageColumn, QStringLiteral("N"));
        Edit(program, first, ProgramListModel::TimeColumn, QStringLiteral("600"));
    }
    bench.find<QPushButton>("TeThemeButton_RunProgramRun")->click();
    QVERIFY(bench.core.SequenceRunning());
    bench.serveUntilAnswered("APP:CURR 1,N,N;:Syst:Err?\n");
    QCOMPARE(bench.volts, 2.0);

    bench.port->breakDown();
    QVERIFY(bench.statusNote().contains(QStringLiteral("Link lost during step 1 of pass 1")));
    bench.endStep("Timer_RunProgram"); // step 2 begins while the instrument is away
    bench.port->written.clear();
    bench.port->setAvailable(true);
    QTRY_COMPARE(bench.port->written, QByteArrayList{Scpi::kIdentify});
    bench.serveUntilAnswered("APP:CURR 1,N,N;:Syst:Err?\n");
    QCOMPARE(bench.port->written,
             (QByteArrayList{Scpi::kIdentify, Scpi::kQueryOutput, Scpi::kQueryChannel,
                             Scpi::kQueryVoltageSetpoints, Scpi::kQueryCurrentSetpoints,
                             "APP:VOLT 5,N,N;:Syst:Err?\n", "APP:CURR 1,N,N;:Syst:Err?\n",
                             Scpi::kMeasureVoltages}));
    QCOMPARE(bench.volts, 5.0);
    QVERIFY(bench.core.SequenceRunning());
    QVERIFY2(
        bench.statusNote().contains(QStringLiteral("Link back: step 2 of pass 1 applied again")),
        qPrintable(bench.statusNote()));
    QCOMPARE(m_told, QStringList{QStringLiteral("fake port stopped working")});
}

// The program closed in the middle of a GO/NG run: the run history keeps the run as stopped,
// with what it judged before the close; the result table keeps its rows.
void TestGoNGRunFaults::goNGRunCutShortByTheCloseIsKeptAsStopped()
{
    QTemporaryDir dataFolder;
    {
        Bench bench(dataFolder.path());
        FillGoNG(ListOf<GoNGListModel>(bench, "TeThemeStringGridGoNg"));
        bench.find<QPushButton>("TeThemeButton_GoNGRun")->click();
        QVERIFY(PlayStep(bench, "APP:VOLT 2,N,N;:Syst:Err?\n"));
        bench.endStep();
        QVERIFY(bench.core.GoNGRunning());
        bench.window.close();
        QVERIFY(!QFile::exists(bench.resultTable()));
    }
    HistoryDatabase stored(localTarget(localHistoryPath(dataFolder.path())));
    QStringList ids;
    QCOMPARE(stored.runIds(&ids), QString());
    QCOMPARE(ids.size(), 1);
    HistoryRun run;
    bool found = false;
    QCOMPARE(stored.readRun(ids.first(), &run, &found), QString());
    QVERIFY(found && run.stopped);
    QCOMPARE(run.rows.size(), 9);
    QCOMPARE(run.rows[0].measuredAmperes, std::optional<double>(0.2));
    QCOMPARE(run.rows[0].verdict, QStringLiteral("Pass"));
    QCOMPARE(run.rows[3].verdict, QString()); // step 2 was never judged
}

QTEST_MAIN(TestGoNGRunFaults)
#include "tst_goNGrunfaults.moc"
