/*
 * Tests the voltage scan, program and GO/NG runners without real time passing. Each test fills a
 * list model through setData, as an operator's edits would. It captures every queued command
 * through a sink lambda, then calls a runner's timer handler directly to end a step. For GO/NG,
 * the helpers stand in for the link: they report a command answered and hand over measured
 * currents, and the runner judges a step only from readings that these calls show to be in step.
 * Expected commands are built byte for byte with Volt and Curr, so the command text a runner sends
 * must match exactly.
 */
#include "GoNGListModel.h"
#include "GoNGRunner.h"
#include "ProgramListModel.h"
#include "ProgramRunner.h"
#include "ScanTableModel.h"
#include "ScpiCommands.h"
#include "VoltageScanRunner.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <map>

namespace {

// Builds one expected voltage command: the values are joined to the "APP:VOLT " prefix and
// followed by the error query. For example, Volt("1,N,N") gives "APP:VOLT 1,N,N;:Syst:Err?\n".
QByteArray Volt(const char* values)
{
    return QByteArray("APP:VOLT ") + values + ";:Syst:Err?\n";
}

// The current counterpart of Volt, with the same suffix. For example, Curr("0.2,0,0") gives
// "APP:CURR 0.2,0,0;:Syst:Err?\n".
QByteArray Curr(const char* values)
{
    return QByteArray("APP:CURR ") + values + ";:Syst:Err?\n";
}

// types `text` into (row, column) as an edit of the operator does
void Edit(QAbstractItemModel& table, int row, int column, const QString& text)
{
    // A QVERIFY inside a void helper only returns from the helper when it fails. The failure is
    // still recorded for the test, but the caller goes on running.
    QVERIFY(table.setData(table.index(row, column), text));
}

// The scan table: per channel start, stop, increment, and the interval.
void FillScan(ScanTableModel& table, const QStringList& channel1, const QStringList& channel2,
              const QStringList& channel3, const QString& interval = QStringLiteral("1"))
{
    // The array lets the row index pick the channel's list. Each list must hold at least three
    // entries (start, stop, increment), because at() is read for i = 0..2.
    const QStringList* channels[] = {&channel1, &channel2, &channel3};
    // Rows 0 to 2 are channels 1 to 3. Start, stop and increment are written to StartColumn and
    // the two columns after it.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3; ++i)
            Edit(table, row, ScanTableModel::StartColumn + i, channels[row]->at(i));
    // The interval is only written on row 0; the other rows' interval cells are left as they were.
    Edit(table, 0, ScanTableModel::IntervalColumn, interval);
}

// A program list from per-step (voltage, current) pairs of the three channels and a time.
struct ProgramStepCells
{
    // Holds one entry per channel, in channel order; the same holds for currents. Both lists must
    // hold three entries.
    QStringList voltages;
    QStringList currents;
    // The step's time in seconds, as its cell text. It is written only on the step's first row.
    QString time;
};

void FillProgram(ProgramListModel& list, const QVector<ProgramStepCells>& steps)
{
    // The loop below appends only steps.size() - 1 steps, so the helper relies on the list holding
    // one step after SetDefaults. With an empty vector, nothing is edited after the reset.
    list.SetDefaults();
    for (int k = 1; k < steps.size(); ++k)
        list.appendStep();
    for (int k = 0; k < steps.size(); ++k) {
        // Each step covers one row per channel, starting at firstRow(k). Voltage and current go on
        // each channel's row, and the time only on the first.
        const int first = StepListModel::firstRow(k);
        for (int c = 0; c < 3; ++c) {
            Edit(list, first + c, ProgramListModel::VoltageColumn, steps[k].voltages[c]);
            Edit(list, first + c, ProgramListModel::CurrentColumn, steps[k].currents[c]);
        }
        Edit(list, first, ProgramListModel::TimeColumn, steps[k].time);
    }
}

// A GO/NG list, per step and channel: setting, max, min; and per step its time.
void FillGoNG(GoNGListModel& list, const QVector<QVector<QStringList>>& steps,
              const QStringList& times)
{
    // Built the same way as FillProgram: reset, append up to the number of steps, then edit each
    // step's rows.
    list.SetDefaults();
    for (int k = 1; k < steps.size(); ++k)
        list.appendStep();
    for (int k = 0; k < steps.size(); ++k) {
        const int first = StepListModel::firstRow(k);
        for (int c = 0; c < 3; ++c) {
            // Each channel's list is read as setting, max, min, so every list needs three entries.
            const QStringList& cells = steps[k][c];
            Edit(list, first + c, GoNGListModel::SettingColumn, cells[0]);
            Edit(list, first + c, GoNGListModel::MaxColumn, cells[1]);
            Edit(list, first + c, GoNGListModel::MinColumn, cells[2]);
        }
        // `times` must have one entry per step, since times[k] is read for every k.
        Edit(list, first, GoNGListModel::TimeColumn, times[k]);
    }
}

// The link reports a step's setting answered.
void AnswerSetting(GoNGRunner& goNG, const QByteArray& command)
{
    // The tests pass the command they captured from the sink, so the runner can match the answer
    // against the setting it sent for the current step.
    goNG.commandAnswered(command);
}

// The link takes in one poll of currents, then the next reply in step, which shows the poll
// was in step too.
void Measure(GoNGRunner& goNG, const PerChannel<double>& currents)
{
    // The order of these calls matters. The currents poll is answered, then its values are handed
    // over, then the voltages poll is answered. goNGResultIsOnlyWhatWasMeasuredAtItsSetting shows
    // that a currents reading with no reply after it is not counted.
    goNG.commandAnswered(Scpi::kMeasureCurrents);
    goNG.takeMeasured(Quantity::Current, currents);
    goNG.commandAnswered(Scpi::kMeasureVoltages);
}

GoNGRunEnd LastEnd(const QSignalSpy& ended)
{
    // Returns a default GoNGRunEnd when `ended` never fired. Otherwise it returns the first
    // argument of the last emission, unpacked from its QVariant.
    return ended.isEmpty() ? GoNGRunEnd() : ended.last().at(0).value<GoNGRunEnd>();
}

// the row the list's view was last told to follow
int LastRow(const QSignalSpy& stepStarted)
{
    // -1 means stepStarted was never emitted.
    return stepStarted.isEmpty() ? -1 : stepStarted.last().at(0).toInt();
}

// A voltage scan and a program that both set channel 1 to 1, 2 and 3 V in three steps (the
// program with 0.1, 0.2 and 0.3 A) and channels 2 and 3 to 0, played once; `runner` picks which
// one the test drives.
class ThreeStepRun
{
public:
    // Any text other than "scan" selects the program runner.
    explicit ThreeStepRun(const QString& runner) : m_useScan(runner == QLatin1String("scan"))
    {
        // Channel 1 scans 1 to 3 V by 1. Channels 2 and 3 have start = stop = 0, so every scan
        // command carries "x,0,0", matching the program's steps.
        FillScan(m_table, {"1", "3", "1"}, {"0", "0", "1"}, {"0", "0", "1"});
        FillProgram(m_program, {{{"1", "0", "0"}, {"0.1", "0", "0"}, "1"},
                                {{"2", "0", "0"}, {"0.2", "0", "0"}, "1"},
                                {{"3", "0", "0"}, {"0.3", "0", "0"}, "1"}});
    }

    SequenceRunner& runner()
    {
        // The static_cast gives both branches of the conditional the shared base type. Without it,
        // the two runner types could not be the two results of one conditional.
        return m_useScan ? static_cast<SequenceRunner&>(m_scan) : m_programRunner;
    }
    void tick()
    {
        // Ends the current step of whichever runner was chosen by calling its timer handler
        // directly.
        if (m_useScan)
            m_scan.Timer_VoltScanTimer();
        else
            m_programRunner.Timer_RunProgramTimer();
    }
    // the operator empties both lists
    void clearLists()
    {
        // Puts "N" into every start, stop and increment cell. A setting owed from the ended run
        // must therefore come from what the runner kept, not from the tables.
        FillScan(m_table, {"N", "N", "N"}, {"N", "N", "N"}, {"N", "N", "N"});
        m_program.SetDefaults();
    }

    // Public, so tests can clear it before an event and compare afterwards what that event queued.
    QByteArrayList queued;

private:
    const bool m_useScan;
    // Members are built in declaration order. The sink and table are therefore built before the
    // runners that take them in their constructors.
    const CommandSink m_sink = [this](const QByteArray& c) { queued << c; };
    ScanTableModel m_table;
    VoltageScanRunner m_scan{m_table, m_sink};
    ProgramListModel m_program;
    ProgramRunner m_programRunner{m_program, m_sink};
};

} // namespace

// The runners' stepping, driven by calling their timer handlers directly.
class TestSequenceRunners : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test and restores the C locale. The "comma locale" row sets de_DE, and later
    // tests rely on "." as the decimal sign; programRefusesBadTimeOfAnyStep needs "2,5" to be
    // refused.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void scanSequences_data();
    void scanSequences();
    void scanRefusesBadIntervalBeforeQueueing_data();
    void scanRefusesBadIntervalBeforeQueueing();
    void scanWithZeroIntervalHasNoTimerEvents();

    void programPasses_data();
    void programPasses();
    void programModeChangeTakesEffectAtEndOfPass();
    void programRefusesBadTimeOfAnyStep();
    void programWithoutStepsDoesNothing();

    void goNGVerdicts_data();
    void goNGVerdicts();
    void goNGChannelWithoutLimitsIsSentLaterButNeverJudged();
    void goNGCompletesAfterLastStepStopDoesNot();
    void goNGResultIsOnlyWhatWasMeasuredAtItsSetting();
    void goNGStopsOnAFaultOfTheLink_data();
    void goNGStopsOnAFaultOfTheLink();
    void runsApplyTheirSettingAgainAfterReconnect_data();
    void runsApplyTheirSettingAgainAfterReconnect();
    void runEndedWhileTheLinkWasLostAppliesItsLastSettingOnReturn_data();
    void runEndedWhileTheLinkWasLostAppliesItsLastSettingOnReturn();
    void ticksAfterStopChangeNothing();
    void stepTimersArePrecise_data();
    void stepTimersArePrecise();
};

void TestSequenceRunners::scanSequences_data()
{
    QTest::addColumn<QStringList>("channel1");
    QTest::addColumn<QStringList>("channel2");
    QTest::addColumn<QStringList>("channel3");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QByteArrayList>("commands");
    QTest::addColumn<bool>("endsByItself");

    const QStringList start = {"1", "6", "1"};
    // 1 to 6 by 1: run() sends 1 and each of the 5 ticks sends the next value. The tick that sends
    // the stop value 6 also ends the run.
    QTest::newRow("initial table") << start << start << start << "C" << 5
                                   << QByteArrayList{Volt("1,1,1"), Volt("2,2,2"), Volt("3,3,3"),
                                                     Volt("4,4,4"), Volt("5,5,5"), Volt("6,6,6")}
                                   << true;
    // Channel 1 goes 0, 0.3, 0.6, 0.9; adding 0.3 to 0.9 gives 1.2, past the stop, so it is held
    // at 1. Channel 2 (start N) and channel 3 (empty stop) send N. The run has not ended after 6
    // ticks.
    QTest::newRow("0 to 1 by 0.3, others N")
        << QStringList{"0", "1", "0.3"} << QStringList{"N", "6", "1"} << QStringList{"1", "", "1"}
        << "C" << 6
        << QByteArrayList{Volt("0,N,N"), Volt("0.3,N,N"), Volt("0.6,N,N"), Volt("0.9,N,N"),
                          Volt("1,N,N"), Volt("1,N,N"),   Volt("1,N,N")}
        << false;
    // With start 5 above stop 2 and a positive increment, the one tick sends the stop value 2 and
    // ends the run.
    QTest::newRow("start above stop")
        << QStringList{"5", "2", "1"} << QStringList{"5", "2", "1"} << QStringList{"5", "2", "1"}
        << "C" << 1 << QByteArrayList{Volt("5,5,5"), Volt("2,2,2")} << true;
    // An increment of 0 repeats the start value on every tick, and the run never ends.
    QTest::newRow("increment 0 never finishes")
        << QStringList{"1", "2", "0"} << QStringList{"1", "2", "0"} << QStringList{"1", "2", "0"}
        << "C" << 3 << QByteArrayList{Volt("1,1,1"), Volt("1,1,1"), Volt("1,1,1"), Volt("1,1,1")}
        << false;
    // Each channel has N in one of start, stop or increment, and every channel then sends N.
    QTest::newRow("all N") << QStringList{"N", "1", "1"} << QStringList{"1", "N", "1"}
                           << QStringList{"1", "1", "N"} << "C" << 2
                           << QByteArrayList{Volt("N,N,N"), Volt("N,N,N"), Volt("N,N,N")} << false;
    // Under de_DE the cells "1,5" and "0,5" are read as 1.5 and 0.5. The commands still use "."
    // and write 2 and 3 without decimals.
    QTest::newRow("comma locale") << QStringList{"1,5", "3", "0,5"} << QStringList{"N", "", ""}
                                  << QStringList{"N", "", ""} << "de_DE" << 3
                                  << QByteArrayList{Volt("1.5,N,N"), Volt("2,N,N"), Volt("2.5,N,N"),
                                                    Volt("3,N,N")}
                                  << false;
}

void TestSequenceRunners::scanSequences()
{
    QFETCH(QStringList, channel1);
    QFETCH(QStringList, channel2);
    QFETCH(QStringList, channel3);
    QFETCH(QString, locale);
    QFETCH(int, ticks);
    QFETCH(QByteArrayList, commands);
    QFETCH(bool, endsByItself);
    QLocale::setDefault(QLocale(locale));
    ScanTableModel table;
    FillScan(table, channel1, channel2, channel3);
    QByteArrayList queued;
    VoltageScanRunner scan(table, [&](const QByteArray& c) { queued << c; });
    QSignalSpy stopped(&scan, &SequenceRunner::stopped);

    // run() returns an empty string on success and error text otherwise.
    QCOMPARE(scan.run(), QString());
    QVERIFY(scan.isRunning());
    // The default interval "1" (seconds) becomes 1000 ms.
    QCOMPARE(scan.stepTimer().interval(), 1000);
    // No event loop runs in this test, so the real timer never fires; each call stands in for one
    // timeout.
    for (int i = 0; i < ticks; ++i)
        scan.Timer_VoltScanTimer();
    QCOMPARE(queued, commands);
    QCOMPARE(scan.isRunning(), !endsByItself);
    // stopped is emitted once, only when the scan ended itself.
    QCOMPARE(stopped.count(), endsByItself ? 1 : 0);
}

void TestSequenceRunners::scanRefusesBadIntervalBeforeQueueing_data()
{
    QTest::addColumn<QString>("interval");
    QTest::newRow("fraction") << "1.5";
    QTest::newRow("empty") << "";
    QTest::newRow("negative") << "-1";
    // 2147484 s is 2147484000 ms, which is above the largest int of 2147483647. That interval
    // cannot be given to the timer.
    QTest::newRow("too long for the timer") << "2147484";
}

void TestSequenceRunners::scanRefusesBadIntervalBeforeQueueing()
{
    QFETCH(QString, interval);
    const QStringList start = {"1", "6", "1"};
    ScanTableModel table;
    FillScan(table, start, start, start, interval);
    QByteArrayList queued;
    VoltageScanRunner scan(table, [&](const QByteArray& c) { queued << c; });
    QSignalSpy started(&scan, &SequenceRunner::started);
    const QString error = scan.run();
    // The error quotes the cell text in single quotes. For the empty row, that means it contains
    // "''".
    QVERIFY(error.contains(QLatin1Char('\'') + interval + QLatin1Char('\'')));
    QVERIFY(queued.isEmpty());
    QVERIFY(!scan.isRunning());
    QCOMPARE(started.count(), 0);
}

// An interval of 0 is accepted and the run starts, but the step timer stays inactive, so no tick
// would ever advance the scan.
void TestSequenceRunners::scanWithZeroIntervalHasNoTimerEvents()
{
    const QStringList start = {"1", "6", "1"};
    ScanTableModel table;
    FillScan(table, start, start, start, QStringLiteral("0"));
    VoltageScanRunner scan(table, [](const QByteArray&) {});
    QCOMPARE(scan.run(), QString());
    QVERIFY(scan.isRunning());
    QVERIFY(!scan.stepTimer().isActive());
}

void TestSequenceRunners::programPasses_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QByteArrayList>("commands");
    QTest::addColumn<QList<int>>("passes");
    QTest::addColumn<bool>("running");

    // Step 1's channel 2 has no voltage, so both its commands carry N. Step 2 sets all channels to
    // 2 V and 0.2 A.
    const QByteArrayList step1 = {Volt("5,N,3.3"), Curr("1,N,0.5")};
    const QByteArrayList step2 = {Volt("2,2,2"), Curr("0.2,0.2,0.2")};
    // Once: run() sends step 1, the first tick sends step 2, and the second tick ends the only
    // pass.
    QTest::newRow("once") << int(ProgramRunner::Once) << 2 << step1 + step2 << QList<int>{1}
                          << false;
    // Three passes of two steps: 5 ticks send the other five steps and the sixth ends pass 3.
    QTest::newRow("custom 3") << int(ProgramRunner::Custom) << 6
                              << step1 + step2 + step1 + step2 + step1 + step2
                              << QList<int>{1, 2, 3} << false;
    // After 5 ticks, step 2 of pass 3 is running and its time has not yet ended.
    QTest::newRow("custom 3, last step running")
        << int(ProgramRunner::Custom) << 5 << step1 + step2 + step1 + step2 + step1 + step2
        << QList<int>{1, 2, 3} << true;
    // Repeat: run() plus 9 ticks send ten steps, which is five passes, and the run keeps going.
    QTest::newRow("repeat") << int(ProgramRunner::Repeat) << 9
                            << step1 + step2 + step1 + step2 + step1 + step2 + step1 + step2 +
                                   step1 + step2
                            << QList<int>{1, 2, 3, 4, 5} << true;
}

void TestSequenceRunners::programPasses()
{
    QFETCH(int, mode);
    QFETCH(int, ticks);
    QFETCH(QByteArrayList, commands);
    QFETCH(QList<int>, passes);
    QFETCH(bool, running);
    // channel 2 of step 1 has a current but no voltage: it sends "N" in both commands
    ProgramListModel list;
    FillProgram(list, {{{"5", "", "3.3"}, {"1", "0.7", "0.5"}, "2"},
                       {{"2", "2", "2"}, {"0.2", "0.2", "0.2"}, "5"}});
    QByteArrayList queued;
    ProgramRunner program(list, [&](const QByteArray& c) { queued << c; });
    QSignalSpy rows(&program, &StepListRunner::stepStarted);
    program.setRunMode(ProgramRunner::RunMode(mode));
    // Three passes is set for every row. Only the Custom rows stop after three, because Once ends
    // after one pass and Repeat is still running after five.
    program.setCustomPasses(3);
    QList<int> passNumbers;
    // passStarted also fires for the first pass, which run() starts.
    connect(&program, &ProgramRunner::passStarted, [&](int n) { passNumbers << n; });

    QCOMPARE(program.run(), QString());
    // Step 1's time of "2" s gives 2000 ms.
    QCOMPARE(program.stepTimer().interval(), 2000);
    QCOMPARE(LastRow(rows), 0);
    for (int i = 0; i < ticks; ++i)
        program.Timer_RunProgramTimer();
    QCOMPARE(queued, commands);
    QCOMPARE(passNumbers, passes);
    QCOMPARE(program.isRunning(), running);
    if (running)
        QCOMPARE(program.stepTimer().interval(), program.StepIndex() == 0 ? 2000 : 5000);
}

void TestSequenceRunners::programModeChangeTakesEffectAtEndOfPass()
{
    ProgramListModel list;
    FillProgram(list,
                {{{"1", "1", "1"}, {"1", "1", "1"}, "1"}, {{"2", "2", "2"}, {"1", "1", "1"}, "1"}});
    int queued = 0;
    ProgramRunner program(list, [&](const QByteArray&) { ++queued; });
    QSignalSpy rows(&program, &StepListRunner::stepStarted);
    // The mode changes while step 2 of pass 1 runs, and that pass still plays to its end. The next
    // tick then ends the run instead of starting pass 2. That gives 4 commands, one voltage and
    // one current per step.
    program.setRunMode(ProgramRunner::Repeat);
    QCOMPARE(program.run(), QString());
    program.Timer_RunProgramTimer(); // step 2 of pass 1
    program.setRunMode(ProgramRunner::Once);
    QVERIFY(program.isRunning());
    program.Timer_RunProgramTimer();
    QVERIFY(!program.isRunning());
    QCOMPARE(queued, 4);
    QCOMPARE(LastRow(rows), 3);
}

void TestSequenceRunners::programRefusesBadTimeOfAnyStep()
{
    ProgramListModel list;
    FillProgram(
        list, {{{"1", "1", "1"}, {"1", "1", "1"}, "1"}, {{"2", "2", "2"}, {"1", "1", "1"}, "2,5"}});
    int queued = 0;
    ProgramRunner program(list, [&](const QByteArray&) { ++queued; });
    const QString error = program.run();
    // Steps are counted from 1 in the message. Because no command is queued, every step's time
    // must be checked before step 1 is sent, even though step 1 is valid.
    QVERIFY(error.startsWith(QStringLiteral("Step 2:")));
    QVERIFY(error.contains(QStringLiteral("'2.5'"))); // the time as its cell shows it
    QCOMPARE(queued, 0);
    QVERIFY(!program.isRunning());
}

void TestSequenceRunners::programWithoutStepsDoesNothing()
{
    // Left as constructed, with no step filled. run() reports no error but queues nothing and does
    // not start.
    ProgramListModel list;
    int queued = 0;
    ProgramRunner program(list, [&](const QByteArray&) { ++queued; });
    QCOMPARE(program.run(), QString());
    QCOMPARE(queued, 0);
    QVERIFY(!program.isRunning());
}

void TestSequenceRunners::goNGVerdicts_data()
{
    QTest::addColumn<double>("current");
    QTest::addColumn<QString>("measuredText");
    QTest::addColumn<QString>("verdict");
    // The limits are max 1 and min 0, and both ends count as Pass. Also, 1.0 is shown as "1".
    QTest::newRow("at upper limit") << 1.0 << "1"
                                    << "Pass";
    QTest::newRow("at lower limit") << 0.0 << "0"
                                    << "Pass";
    QTest::newRow("inside") << 0.5 << "0.5"
                            << "Pass";
    // Just 0.0001 past either limit gives NoPass. The measured text keeps all four decimals.
    QTest::newRow("0.0001 above") << 1.0001 << "1.0001"
                                  << "NoPass";
    QTest::newRow("below") << 0.0 - 0.0001 << "-0.0001"
                           << "NoPass";
}

void TestSequenceRunners::goNGVerdicts()
{
    QFETCH(double, current);
    QFETCH(QString, measuredText);
    QFETCH(QString, verdict);
    // Each channel's list is setting 1, max 1, min 0.
    const QStringList defaults = {"1", "1", "0"};
    GoNGListModel list;
    FillGoNG(list, {{defaults, defaults, defaults}}, {"1"});
    QByteArrayList queued;
    GoNGRunner goNG(list, [&](const QByteArray& c) { queued << c; });
    // Readings given while no run is active are dropped.
    Measure(goNG, {current, current, current}); // not running: nothing judged
    QCOMPARE(list.result(0, 1).verdict, QString());

    QCOMPARE(goNG.run(), QString());
    // GO/NG sends only the voltage setting; no current command is queued.
    QCOMPARE(queued, QByteArrayList{Volt("1,1,1")});
    // Once the step's setting has been answered, the Measure below counts for step 1.
    AnswerSetting(goNG, queued.last());
    Measure(goNG, {current, current, current});
    for (int channel = 1; channel <= 3; ++channel) {
        // result() takes the step from 0 and the channel from 1.
        QCOMPARE(list.result(0, channel).measured, measuredText);
        QCOMPARE(list.result(0, channel).verdict, verdict);
    }
}

void TestSequenceRunners::goNGChannelWithoutLimitsIsSentLaterButNeverJudged()
{
    const QStringList judged = {"5", "1", "0"};
    // Channel 2 has no upper limit, so it is never judged.
    const QStringList noUpperLimit = {"3", "N", "0"};
    GoNGListModel list;
    FillGoNG(list, {{judged, noUpperLimit, judged}, {judged, noUpperLimit, judged}}, {"2", "3"});
    QByteArrayList queued;
    GoNGRunner goNG(list, [&](const QByteArray& c) { queued << c; });
    QSignalSpy rows(&goNG, &StepListRunner::stepStarted);
    QCOMPARE(goNG.run(), QString());
    // queued.last() is step 1's setting, Volt("5,N,5").
    AnswerSetting(goNG, queued.last());
    Measure(goNG, {0.5, 0.5, 0.5});
    goNG.Timer_RunGoNGTimer();
    // Step 2's time "3" gives 3000 ms, and the view is told to follow row 3.
    QCOMPARE(goNG.stepTimer().interval(), 3000);
    QCOMPARE(LastRow(rows), 3);
    AnswerSetting(goNG, queued.last());
    Measure(goNG, {2, 2, 2});
    // Step 1 sends N for the unjudged channel 2, while step 2 sends its setting 3.
    QCOMPARE(queued, (QByteArrayList{Volt("5,N,5"), Volt("5,3,5")}));
    for (int step : {0, 1}) {
        QCOMPARE(list.result(step, 2).measured, QString());
        QCOMPARE(list.result(step, 2).verdict, QString());
    }
    // Channel 1 measured 0.5, inside 0 to 1, in step 1, and 2, above max 1, in step 2.
    QCOMPARE(list.result(0, 1).verdict, QStringLiteral("Pass"));
    QCOMPARE(list.result(1, 1).verdict, QStringLiteral("NoPass"));
}

void TestSequenceRunners::goNGCompletesAfterLastStepStopDoesNot()
{
    const QStringList defaults = {"1", "1", "0"};
    GoNGListModel list;
    FillGoNG(list, {{defaults, defaults, defaults}, {defaults, defaults, defaults}}, {"2", "3"});
    GoNGRunner goNG(list, [](const QByteArray&) {});
    QSignalSpy ended(&goNG, &GoNGRunner::ended);
    QSignalSpy stopped(&goNG, &SequenceRunner::stopped);

    // An operator stop emits ended with StoppedByOperator and no message, as well as stopped.
    QCOMPARE(goNG.run(), QString());
    goNG.stop();
    QCOMPARE(ended.count(), 1);
    QCOMPARE(LastEnd(ended).kind, GoNGRunEnd::StoppedByOperator);
    QCOMPARE(LastEnd(ended).message(), QString());
    QCOMPARE(stopped.count(), 1);

    // The counts are cumulative across both runs. Tick one moves to step 2 and tick two ends the
    // last step, which completes the run.
    QCOMPARE(goNG.run(), QString());
    goNG.Timer_RunGoNGTimer();
    QVERIFY(goNG.isRunning());
    goNG.Timer_RunGoNGTimer();
    QVERIFY(!goNG.isRunning());
    QCOMPARE(ended.count(), 2);
    QCOMPARE(LastEnd(ended).kind, GoNGRunEnd::Completed);
    QCOMPARE(stopped.count(), 2);
}

void TestSequenceRunners::goNGResultIsOnlyWhatWasMeasuredAtItsSetting()
{
    const QStringList step1 = {"2", "0.25", "0.15"};
    const QStringList step2 = {"5", "0.55", "0.45"};
    const QStringList step3 = {"3", "0.35", "0.25"};
    const QStringList none = {"N", "N", "N"};
    GoNGListModel list;
    // Only channel 1 is judged; its limits are 0.15 to 0.25, 0.45 to 0.55 and 0.25 to 0.35 across
    // the steps.
    FillGoNG(list, {{step1, none, none}, {step2, none, none}, {step3, none, none}},
             {"1", "1", "1"});
    QByteArrayList queued;
    GoNGRunner goNG(list, [&](const QByteArray& c) { queued << c; });
    QSignalSpy ended(&goNG, &GoNGRunner::ended);
    // an earlier run left a value in every step
    for (int step = 0; step < 3; ++step)
        list.setReading(step, 1, GoNGReading{0.15, false});

    // Starting a run clears the readings an earlier run left in every step.
    QCOMPARE(goNG.run(), QString());
    for (int step = 0; step < 3; ++step)
        QCOMPARE(list.result(step, 1).measured, QString());
    // a poll already on its way when the step began is not judged
    Measure(goNG, {0.2, 0, 0});
    QCOMPARE(list.result(0, 1).verdict, QString());
    // Only after step 1's setting is answered does 0.2 count; it is inside 0.15 to 0.25.
    AnswerSetting(goNG, Volt("2,N,N"));
    Measure(goNG, {0.2, 0, 0});
    QCOMPARE(list.result(0, 1).measured, QStringLiteral("0.2"));

    // step 2: its setting is answered only after the step has ended; a reading the link then
    // doubts (it may have been a stray line) is dropped
    goNG.Timer_RunGoNGTimer();
    // The reading 7.777 is followed by readingsInDoubt, and step 2 records nothing even though a
    // voltages reply follows.
    goNG.commandAnswered(Scpi::kMeasureCurrents);
    goNG.takeMeasured(Quantity::Current, {7.777, 0, 0});
    goNG.readingsInDoubt();
    goNG.commandAnswered(Scpi::kMeasureVoltages);
    QCOMPARE(list.result(1, 1).measured, QString());
    goNG.Timer_RunGoNGTimer();
    // This answer for step 2's setting comes while step 3 runs, so the 0.5 after it is recorded in
    // neither step.
    AnswerSetting(goNG, Volt("5,N,N")); // late: step 3 has begun
    Measure(goNG, {0.5, 0, 0});
    QCOMPARE(list.result(1, 1).measured, QString());
    QCOMPARE(list.result(2, 1).measured, QString());
    AnswerSetting(goNG, Volt("3,N,N"));
    // 0.3 lies inside step 3's limits of 0.25 to 0.35 and is recorded for step 3.
    Measure(goNG, {0.3, 0, 0});
    // the last poll of the run is not shown in step by a reply after it: it does not count
    goNG.commandAnswered(Scpi::kMeasureCurrents);
    goNG.takeMeasured(Quantity::Current, {9, 0, 0});
    // This tick ends step 3 and completes the run; the 9 has no voltages reply after it.
    goNG.Timer_RunGoNGTimer();

    QVERIFY(!goNG.isRunning());
    QCOMPARE(queued, (QByteArrayList{Volt("2,N,N"), Volt("5,N,N"), Volt("3,N,N")}));
    QCOMPARE(list.result(0, 1).verdict, QStringLiteral("Pass"));
    // no reading: NoPass without a measured value; the untested channels stay empty
    QCOMPARE(list.result(1, 1).measured, QString());
    QCOMPARE(list.result(1, 1).verdict, QStringLiteral("NoPass"));
    QCOMPARE(list.result(1, 2).verdict, QString());
    QCOMPARE(list.result(2, 1).measured, QStringLiteral("0.3"));
    QCOMPARE(list.result(2, 1).verdict, QStringLiteral("Pass"));
    QCOMPARE(ended.count(), 1);
    const GoNGRunEnd end = LastEnd(ended);
    QCOMPARE(end.kind, GoNGRunEnd::Completed);
    // Steps are counted from 1 here too, so {2} is the second step, which has no reading.
    QCOMPARE(end.stepsWithoutReading, QVector<int>{2});
    QVERIFY2(end.message().contains(QStringLiteral("step 2")), qPrintable(end.message()));
}

void TestSequenceRunners::goNGStopsOnAFaultOfTheLink_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("stops");
    QTest::addColumn<QString>("told");
    // The fault text quotes the setting command without its trailing newline. It follows the label
    // of the step that was running, counted from 1.
    QTest::newRow("the step's setting given up")
        << "setting given up" << true
        << "step 2: its setting \"APP:VOLT 5,N,N;:Syst:Err?\" was "
           "not taken: refused";
    QTest::newRow("the link lost")
        << "link lost" << true << "step 2: the link to the instrument was lost: unplugged";
    // a poll given up only leaves the step without that reading
    QTest::newRow("a poll given up") << "poll given up" << false << "";
}

void TestSequenceRunners::goNGStopsOnAFaultOfTheLink()
{
    QFETCH(QString, fault);
    QFETCH(bool, stops);
    QFETCH(QString, told);
    const QStringList none = {"N", "N", "N"};
    GoNGListModel list;
    FillGoNG(list, {{{"2", "1", "0"}, none, none}, {{"5", "1", "0"}, none, none}}, {"1", "1"});
    QByteArrayList queued;
    GoNGRunner goNG(list, [&](const QByteArray& c) { queued << c; });
    QSignalSpy ended(&goNG, &GoNGRunner::ended);
    QSignalSpy stopped(&goNG, &SequenceRunner::stopped);
    QCOMPARE(goNG.run(), QString());
    AnswerSetting(goNG, queued.last());
    // After this tick, step 2 runs and its setting Volt("5,N,N") is still unanswered.
    goNG.Timer_RunGoNGTimer();
    if (fault == QLatin1String("setting given up"))
        goNG.commandGivenUp(queued.last(), QStringLiteral("refused"));
    else if (fault == QLatin1String("link lost"))
        goNG.linkInterrupted(QStringLiteral("unplugged"));
    else
        goNG.commandGivenUp(Scpi::kMeasureCurrents, QStringLiteral("refused"));

    QCOMPARE(goNG.isRunning(), !stops);
    QCOMPARE(stopped.count(), stops ? 1 : 0);
    QCOMPARE(ended.count(), stops ? 1 : 0);
    if (!stops)
        return;
    const GoNGRunEnd end = LastEnd(ended);
    QCOMPARE(end.kind, GoNGRunEnd::StoppedByFault);
    QCOMPARE(end.fault, told);
    // A run stopped by a fault says in its message that nothing of it was recorded.
    QVERIFY(end.message().contains(QStringLiteral("Nothing of it was recorded")));
    // nothing more happens for the stopped run
    goNG.Timer_RunGoNGTimer();
    QCOMPARE(ended.count(), 1);
}

void TestSequenceRunners::runsApplyTheirSettingAgainAfterReconnect_data()
{
    QTest::addColumn<QString>("runner");
    QTest::addColumn<QByteArrayList>("reapplied");
    // The scan owes only its voltage; the program owes both voltage and current of step 2.
    QTest::newRow("voltage scan") << "scan" << QByteArrayList{Volt("2,0,0")};
    QTest::newRow("program") << "program" << QByteArrayList{Volt("2,0,0"), Curr("0.2,0,0")};
}

void TestSequenceRunners::runsApplyTheirSettingAgainAfterReconnect()
{
    QFETCH(QString, runner);
    QFETCH(QByteArrayList, reapplied);
    ThreeStepRun three(runner);
    SequenceRunner& run = three.runner();
    QSignalSpy notices(&run, &SequenceRunner::notice);

    // a new exchange without a loss before it re-sends nothing
    QCOMPARE(run.run(), QString());
    run.exchangeStarted();
    QCOMPARE(notices.count(), 0);

    // the link is lost in step 1; step 2 begins while it is away, and its commands are lost
    run.linkInterrupted(QStringLiteral("unplugged"));
    // A second loss report while the link is already lost adds no notice.
    run.linkInterrupted(QStringLiteral("unplugged")); // once said is enough
    QCOMPARE(notices.count(), 1);
    QVERIFY(notices.last().at(0).toString().contains(QStringLiteral("Link lost")));
    // Moves to step 2 while the link is away. Clearing the sink afterwards drops what was queued
    // during the loss.
    three.tick();
    three.queued.clear();
    // The reconnect re-sends step 2's setting, where the run now is, and tells the operator it was
    // applied again.
    run.exchangeStarted();
    QCOMPARE(three.queued, reapplied);
    QVERIFY(run.isRunning());
    QCOMPARE(notices.count(), 2);
    QVERIFY(notices.last().at(0).toString().contains(QStringLiteral("applied again")));
    // The setting is re-sent only once per loss, so queued stays unchanged.
    run.exchangeStarted(); // a later reconnect without a loss
    QCOMPARE(three.queued, reapplied);
}

void TestSequenceRunners::runEndedWhileTheLinkWasLostAppliesItsLastSettingOnReturn_data()
{
    QTest::addColumn<QString>("runner");
    QTest::addColumn<bool>("linkLost");
    QTest::addColumn<bool>("anotherRunStarted");
    QTest::addColumn<QByteArrayList>("sentOnReturn");
    // The setting of step 3 (3 V, and 0.3 A for the program) is the one the run ended on.
    const QByteArrayList scanLast = {Volt("3,0,0")};
    const QByteArrayList programLast = {Volt("3,0,0"), Curr("0.3,0,0")};
    QTest::newRow("scan, link lost") << "scan" << true << false << scanLast;
    QTest::newRow("program, link lost") << "program" << true << false << programLast;
    // Without a loss nothing is owed, so nothing is sent on return.
    QTest::newRow("program, link kept") << "program" << false << false << QByteArrayList();
    QTest::newRow("program, another run started meanwhile")
        << "program" << true << true << QByteArrayList();
}

void TestSequenceRunners::runEndedWhileTheLinkWasLostAppliesItsLastSettingOnReturn()
{
    // A run that reaches its end while the link is away would otherwise leave the instrument at
    // whatever step was applied last before the loss, with the run shown as ended.
    QFETCH(QString, runner);
    QFETCH(bool, linkLost);
    QFETCH(bool, anotherRunStarted);
    QFETCH(QByteArrayList, sentOnReturn);
    ThreeStepRun three(runner);
    SequenceRunner& run = three.runner();
    QSignalSpy notices(&run, &SequenceRunner::notice);

    QCOMPARE(run.run(), QString());
    if (linkLost)
        run.linkInterrupted(QStringLiteral("unplugged"));
    // Three ticks end either runner. The scan ends on the tick that sends its stop value 3, and
    // the program when step 3's time ends; any tick after the end changes nothing.
    three.tick();
    three.tick();
    three.tick();
    QVERIFY(!run.isRunning());
    // the lists may change before the link is back: what is sent is the setting the run ended on
    three.clearLists();
    if (anotherRunStarted)
        run.forgetOwedSetting();
    three.queued.clear();
    run.exchangeStarted();
    QCOMPARE(three.queued, sentOnReturn);
    if (!sentOnReturn.isEmpty())
        QVERIFY(notices.last().at(0).toString().contains(QStringLiteral("last setting")));
    // A later reconnect does not send the owed setting again.
    run.exchangeStarted(); // owed once
    QCOMPARE(three.queued, sentOnReturn);
}

void TestSequenceRunners::ticksAfterStopChangeNothing()
{
    // The timer of a stopped run does not fire, but its handler must not act on a tick either:
    // a late tick would queue, move on or, for GO/NG, record a run the operator stopped.
    QByteArrayList queued;
    // One sink for all three runners, so `queued` collects everything any of them sends.
    const CommandSink sink = [&](const QByteArray& c) { queued << c; };
    const QStringList start = {"1", "6", "1"};
    ScanTableModel table;
    FillScan(table, start, start, start);
    VoltageScanRunner scan(table, sink);
    ProgramListModel program;
    FillProgram(program,
                {{{"1", "1", "1"}, {"1", "1", "1"}, "1"}, {{"2", "2", "2"}, {"1", "1", "1"}, "1"}});
    ProgramRunner programRunner(program, sink);
    const QStringList defaults = {"1", "1", "0"};
    GoNGListModel goNG;
    FillGoNG(goNG, {{defaults, defaults, defaults}}, {"1"});
    GoNGRunner goNGRunner(goNG, sink);

    QCOMPARE(scan.run(), QString());
    QCOMPARE(programRunner.run(), QString());
    QCOMPARE(goNGRunner.run(), QString());
    // All three are stopped before the spy below is made, so the operator stop's own ended
    // emission is not counted.
    for (SequenceRunner* runner :
         std::initializer_list<SequenceRunner*>{&scan, &programRunner, &goNGRunner})
        runner->stop();
    QSignalSpy ended(&goNGRunner, &GoNGRunner::ended);
    queued.clear();
    scan.Timer_VoltScanTimer();
    programRunner.Timer_RunProgramTimer();
    goNGRunner.Timer_RunGoNGTimer();
    QVERIFY(queued.isEmpty());
    QCOMPARE(ended.count(), 0);
    // The step index stays at the first step: the ticks did not move either list runner on.
    QCOMPARE(programRunner.StepIndex(), 0);
    QCOMPARE(goNGRunner.StepIndex(), 0);
    QVERIFY(!scan.isRunning() && !programRunner.isRunning() && !goNGRunner.isRunning());
}

void TestSequenceRunners::stepTimersArePrecise_data()
{
    QTest::addColumn<QString>("runner");
    QTest::addColumn<QString>("firstTime");
    QTest::addColumn<QString>("secondTime");
    // A coarse timer ends a 2 s step up to 100 ms early and rounds 21 s to a whole second.
    QTest::newRow("scan") << "scan"
                          << "21"
                          << "";
    QTest::newRow("program") << "program"
                             << "2"
                             << "21";
    // For GO/NG, the long step comes first and a 1 s step follows.
    QTest::newRow("GO/NG") << "GO/NG"
                           << "21"
                           << "1";
}

void TestSequenceRunners::stepTimersArePrecise()
{
    QFETCH(QString, runner);
    QFETCH(QString, firstTime);
    QFETCH(QString, secondTime);
    const CommandSink sink = [](const QByteArray&) {};
    const QStringList start = {"1", "6", "1"};
    ScanTableModel table;
    FillScan(table, start, start, start, firstTime);
    VoltageScanRunner scan(table, sink);
    ProgramListModel program;
    FillProgram(program, {{{"1", "1", "1"}, {"1", "1", "1"}, firstTime},
                          {{"2", "2", "2"}, {"1", "1", "1"}, secondTime}});
    ProgramRunner programRunner(program, sink);
    const QStringList defaults = {"1", "1", "0"};
    GoNGListModel goNG;
    FillGoNG(goNG, {{defaults, defaults, defaults}, {defaults, defaults, defaults}},
             {firstTime, secondTime});
    GoNGRunner goNGRunner(goNG, sink);
    // Binds each runner to its start and step-end calls, so one test body can drive whichever
    // runner the data row names.
    struct Runner
    {
        SequenceRunner* runner;
        std::function<QString()> run;
        std::function<void()> endStep;
    };
    const std::map<QString, Runner> runners = {
        {"scan", {&scan, [&] { return scan.run(); }, [&] { scan.Timer_VoltScanTimer(); }}},
        {"program",
         {&programRunner, [&] { return programRunner.run(); },
          [&] { programRunner.Timer_RunProgramTimer(); }}},
        {"GO/NG",
         {&goNGRunner, [&] { return goNGRunner.run(); },
          [&] { goNGRunner.Timer_RunGoNGTimer(); }}}};
    // at() throws for a name not in the map, so the data rows must use exactly these three keys.
    const Runner& tested = runners.at(runner);
    const QTimer& timer = tested.runner->stepTimer();

    QCOMPARE(tested.run(), QString());
    QCOMPARE(timer.timerType(), Qt::PreciseTimer);
    QVERIFY(timer.isActive());
    // The interval in ms is the cell's seconds times 1000; for example, "21" gives 21000.
    QCOMPARE(timer.interval(), firstTime.toInt() * 1000);
    tested.endStep();
    QVERIFY(tested.runner->isRunning());
    QCOMPARE(timer.timerType(), Qt::PreciseTimer);
    // Program: the second step's "21" gives 21000 ms. GO/NG: "1" gives 1000 ms. Scan: 21000 ms
    // again.
    QCOMPARE(timer.interval(), (secondTime.isEmpty() ? firstTime : secondTime).toInt() * 1000);
}

// Runs with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestSequenceRunners)
#include "tst_sequencerunners.moc"
