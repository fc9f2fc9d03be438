#include "ErrorReport.h"
#include "SettingsFile.h"
#include "StatusPanels.h"
#include "TForm_Config.h"
#include "TForm_Main.h"
#include "support/SimProcess.h"

#include <QDeadlineTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

const QStringList kOpening = {"*IDN?", "OUTP?", "INST:NSEL?", "APP:VOLT?", "APP:CURR?"};
const QString kMeasureVoltages = QStringLiteral("MEAS:ALL?");
const QString kMeasureCurrents = QStringLiteral("MEAS:CURR:ALL?");

// Short waits, so that time-outs and reconnections happen within a test's patience.
LinkTiming QuickTiming()
{
    LinkTiming timing;
    timing.reopenWaitMs = 200;
    timing.settleWaitMs = 50;
    timing.replyTimeoutMs = 400;
    timing.portWatchMs = 100;
    return timing;
}

// The main window of a program folder whose Config.dat names the simulator's port.
struct Bench
{
    explicit Bench(const QStringList& simArguments = {}, const LinkTiming& timing = LinkTiming(),
                   const QString& portName = QString())
        : sim(std::make_unique<SimProcess>(simArguments))
    {
        SettingsImage settings = defaultSettingsImage();
        settings.comm->setPortName(portName.isEmpty() ? sim->portName() : portName);
        if (!writeSettingsImage(programDir.filePath("Config.dat"), settings).isEmpty())
            return; // window stays null; started() tells the test
        BenchCore::Options options = BenchCore::programOptions(programDir.path());
        options.historyFolder.clear();
        options.linkTiming = timing;
        core = std::make_unique<BenchCore>(programDir.path(), options);
        window = std::make_unique<TForm_Main>(*core);
        window->show();
    }
    bool started() const { return window && !sim->portName().isEmpty(); }
    Instrument& session() const { return core->instrument(); }

    bool controlsEnabled() const
    {
        return window->findChild<QTabWidget*>(QStringLiteral("TeThemePageControl1"))->isEnabled();
    }
    QString statusPanel(int panel) const
    {
        return window->findChild<StatusPanels*>()->panelText(panel);
    }
    // waits until the simulator has logged at least `count` lines (or gives up after a while
    // and returns what there is, for the caller's checks to fail on)
    QStringList linesAfter(int count)
    {
        const QDeadlineTimer deadline(10000);
        while (sim->receivedLines().size() < count && !deadline.hasExpired())
            QTest::qWait(10);
        return sim->receivedLines();
    }
    // the lines logged from `from` on, once there are at least `count` of them
    QStringList linesFrom(int from, int count) { return linesAfter(from + count).mid(from); }
    // Once polling runs, makes the simulator's readings distinguishable: channel 1 at 5 V into
    // 10 ohm, so that its voltage (5) and current (0.5) cannot be taken for each other. True
    // when the readings show it.
    bool pollChannelOne()
    {
        linesAfter(8);
        session().AppendCommand("APP:VOLT 5,0,0;:Syst:Err?\n");
        session().setOutput(true);
        const QDeadlineTimer deadline(10000);
        while (!readingsInStep() && !deadline.hasExpired())
            QTest::qWait(10);
        return readingsInStep();
    }
    bool readingsInStep() const
    {
        return session().measuredValue(1, Quantity::Voltage) == 5.0 &&
               session().measuredValue(1, Quantity::Current) == 0.5;
    }

    std::unique_ptr<SimProcess> sim;
    QTemporaryDir programDir;
    std::unique_ptr<BenchCore> core;
    std::unique_ptr<TForm_Main> window;
};

// Every reading taken in from now on, voltages and currents alike.
struct Readings
{
    explicit Readings(Instrument& instrument)
    {
        QObject::connect(&instrument, &Instrument::measured,
                         [this](Quantity quantity, const std::array<double, 3>& values) {
                             all.append({quantity, values[0]});
                         });
    }
    // readings of channel 1 from the `skip`-th on that are not what the channel holds
    int wrongFrom(int skip) const
    {
        int wrong = 0;
        for (int i = skip; i < all.size(); ++i)
            wrong += all[i].second != (all[i].first == Quantity::Voltage ? 5.0 : 0.5);
        return wrong;
    }
    QVector<QPair<Quantity, double>> all;
};

// Whether `lines` are polling pairs and nothing else, apart from re-sends of the same command.
bool OnlyPolling(const QStringList& lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i] != kMeasureVoltages && lines[i] != kMeasureCurrents)
            return false;
        if (i > 0 && lines[i] == lines[i - 1] && i + 1 < lines.size() && lines[i + 1] == lines[i])
            return false; // a command went out three times in a row: the link is out of step
    }
    return true;
}

// Opens the configuration dialog from the toolbar and confirms it unchanged.
void ConfirmConfigDialog(TForm_Main& window)
{
    auto* dialog = window.findChild<TForm_Config*>();
    // runs inside the dialog's own event loop, once it is shown
    QTimer::singleShot(0, dialog, &QDialog::accept);
    window.findChild<QToolButton*>(QStringLiteral("tbConfig"))->click();
}

} // namespace

// The real main window against the simulator over a pseudo-terminal.
class TestMainWindowLink : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup() { errors.clear(); }

    void opensWithQueriesThenPollsInPairs();
    void refusalsAreResentThenGivenUp();
    void silenceDisablesControlsAndResendsHead();
    void strayLinesAtOpeningAreDropped();
    void disturbedLineKeepsReadingsInStep_data();
    void disturbedLineKeepsReadingsInStep();
    void reconnectThroughConfigurationDialog();
    void portVanishingIsReportedOnce();
    void portThatComesBackIsReconnected();
    void portThatCannotOpenIsReported();

private:
    QStringList errors;
};

void TestMainWindowLink::initTestCase()
{
    ErrorReport::setPresenter([this](const QString& text) { errors << text; });
}

void TestMainWindowLink::opensWithQueriesThenPollsInPairs()
{
    Bench bench;
    QVERIFY(bench.started());
    const QStringList lines = bench.linesAfter(12);
    QCOMPARE(lines.mid(0, 5), kOpening);
    for (int i = 5; i < 12; ++i)
        QCOMPARE(lines.at(i), i % 2 ? kMeasureVoltages : kMeasureCurrents);
    QTRY_VERIFY(bench.controlsEnabled());
    QCOMPARE(bench.statusPanel(0), QStringLiteral("Power Type:4720"));
    QCOMPARE(bench.session().status(), Instrument::LinkStatus::Normal);
    // a pseudo-terminal has no low-latency mode: the request is refused, and nothing shows it
    QCOMPARE(bench.statusPanel(3), QString());
    QVERIFY(errors.isEmpty());
}

void TestMainWindowLink::refusalsAreResentThenGivenUp()
{
    Bench bench({QStringLiteral("--refuse"), QStringLiteral("4")});
    QVERIFY(bench.started());
    const QStringList lines = bench.linesAfter(6);
    // three re-sends of *IDN?, then it is given up and OUTP? follows
    QCOMPARE(lines.mid(0, 6),
             (QStringList{"*IDN?", "*IDN?", "*IDN?", "*IDN?", "OUTP?", "INST:NSEL?"}));
    QTRY_COMPARE(bench.session().pipeline().RetryCount(), 0);
    // the operator is told why the power type stays empty
    QCOMPARE(bench.statusPanel(0), QStringLiteral("Power Type:"));
    QVERIFY2(bench.statusPanel(1).contains(
                 QStringLiteral("identity (the power type) could not be read: *IDN? was given up, "
                                "the instrument refused it.")),
             qPrintable(bench.statusPanel(1)));

    // refused twice, accepted at the third sending: one command three times in a row
    const int before = bench.sim->receivedLines().size();
    QVERIFY(bench.sim->control(QStringLiteral("refuse 2")));
    QTRY_COMPARE(bench.session().pipeline().RetryCount(), 2);
    // the third sending may reach the simulator's log a little after the second refusal is read
    QStringList after;
    const auto firstOfThree = [&] {
        after = bench.linesFrom(before, 0);
        for (int i = 0; i + 2 < after.size(); ++i)
            if (after[i] == after[i + 1] && after[i] == after[i + 2])
                return i;
        return -1;
    };
    int thrice = -1;
    QTRY_VERIFY2((thrice = firstOfThree()) >= 0, qPrintable(after.join('|')));
    QVERIFY(bench.linesFrom(before + thrice + 3, 1).first() != after[thrice]);
}

void TestMainWindowLink::silenceDisablesControlsAndResendsHead()
{
    Bench bench({}, QuickTiming());
    QVERIFY(bench.started());
    bench.linesAfter(8);
    QTRY_VERIFY(bench.controlsEnabled());
    // the re-sent command is answered at once, so the disabled state is caught as it happens
    QList<bool> enabledAtTimeout;
    connect(&bench.session().pipeline(), &CommandPipeline::replyTimedOut, this,
            [&] { enabledAtTimeout << bench.controlsEnabled(); });
    QVERIFY(bench.sim->control(QStringLiteral("silence 300")));
    QTRY_VERIFY(!enabledAtTimeout.isEmpty());
    QCOMPARE(enabledAtTimeout.first(), false);
    QTRY_VERIFY(bench.controlsEnabled());

    // the unanswered command went out again no sooner than the time-out
    const auto lines = bench.sim->receivedLinesWithTimes();
    int resent = -1;
    for (int i = 1; i < lines.size() && resent < 0; ++i)
        if (lines.at(i).second == lines.at(i - 1).second)
            resent = i;
    QVERIFY(resent > 0);
    QVERIFY(lines.at(resent).first - lines.at(resent - 1).first >= 0.39);
    QVERIFY(errors.isEmpty());
}

void TestMainWindowLink::strayLinesAtOpeningAreDropped()
{
    // An identity and a reading wait at the port when the program opens it (a device that
    // greets, bytes left from an earlier session).
    Bench bench(
        {QStringLiteral("--send"), QStringLiteral("STRAY,9999X,0,0\\n0.500,0.500,0.500\\n")});
    QVERIFY(bench.started());
    const QStringList lines = bench.linesAfter(9);
    QCOMPARE(lines.mid(0, 5), kOpening);
    QVERIFY(OnlyPolling(lines.mid(5)));
    QTRY_COMPARE(bench.statusPanel(0), QStringLiteral("Power Type:4720"));
    QCOMPARE(bench.session().setpoint(1, Quantity::Current), 1.0);
    QVERIFY(!bench.session().outputOn()); // no echo of an output state that was never read
    QVERIFY(errors.isEmpty());
}

void TestMainWindowLink::disturbedLineKeepsReadingsInStep_data()
{
    QTest::addColumn<QStringList>("simArguments");
    QTest::addColumn<QString>("disturbance");
    QTest::addColumn<bool>("quickTimeout");
    // a repeated reading right behind the reply to MEAS:ALL?, in the same read
    QTest::newRow("repeated reading")
        << QStringList() << QStringLiteral("extra MEAS:ALL? 2 9.000,9.000,9.000") << false;
    // a reply after the time-out, when the command has gone out again; the instrument then
    // answers the re-send too
    QTest::newRow("late reply") << QStringList() << QStringLiteral("late 600") << true;
    // a reading on its own, at any moment, from a supply that answers after 50 ms: taken for
    // the reply to the command in flight, the real reply then comes too soon for the next
    QTest::newRow("unsolicited reading")
        << QStringList{"--delay", "50"} << QStringLiteral("send 9.000,9.000,9.000\\n") << false;
    // the same line paced at 9600 baud behind a reply, so that it completes after the next
    // command went out
    QTest::newRow("paced repeated reading")
        << QStringList{"--delay", "50", "--baud", "9600"}
        << QStringLiteral("extra MEAS:ALL? 1 9.000,9.000,9.000") << false;
}

void TestMainWindowLink::disturbedLineKeepsReadingsInStep()
{
    QFETCH(QStringList, simArguments);
    QFETCH(QString, disturbance);
    QFETCH(bool, quickTimeout);
    Bench bench(simArguments, quickTimeout ? QuickTiming() : LinkTiming());
    QVERIFY(bench.started());
    QVERIFY(bench.pollChannelOne());
    // long enough for the instrument's answering times to be known
    bench.linesAfter(bench.sim->receivedLines().size() + 4 * ReplyTimes::kMinSamples);

    Readings readings(bench.session());
    const int before = bench.sim->receivedLines().size();
    QVERIFY(bench.sim->control(disturbance));
    QTRY_VERIFY(readings.all.size() >= 12);
    const QStringList after = bench.linesFrom(before, 12);
    QVERIFY2(OnlyPolling(after), qPrintable(after.join('|')));
    QCOMPARE(readings.wrongFrom(4), 0); // back in step within two polling cycles
    QVERIFY(bench.readingsInStep());
    QVERIFY(errors.isEmpty());
}

void TestMainWindowLink::reconnectThroughConfigurationDialog()
{
    Bench bench;
    QVERIFY(bench.started());
    QVERIFY(bench.pollChannelOne());

    // Ok while polling, and Ok again inside the waits of that connection; a stray line of
    // the old exchange arrives meanwhile
    Readings readings(bench.session());
    const int before = bench.sim->receivedLines().size();
    ConfirmConfigDialog(*bench.window);
    QVERIFY(bench.session().isConnecting());
    QVERIFY(bench.sim->control(QStringLiteral("send 1.000,1.000,1.000\\n")));
    ConfirmConfigDialog(*bench.window);
    QTRY_VERIFY_WITH_TIMEOUT(!bench.session().isConnecting(), 10000);

    // Each connection began with *IDN?, and the last one sent its opening queries in order. The
    // simulator logs what it receives in its own time, so the last connection's queries are
    // looked for until they are there: on a busy machine the first connection's *IDN? may be the
    // last one logged when the connecting is over.
    const auto lastOpening = [&bench, before] {
        const QStringList lines = bench.linesFrom(before, 0);
        const int at = lines.lastIndexOf(kOpening.first());
        return at >= 0 && lines.mid(at, kOpening.size()) == kOpening ? at : -1;
    };
    QTRY_VERIFY(lastOpening() >= 0);
    const int opening = lastOpening();
    const QStringList after = bench.linesFrom(before, 0);
    // the old exchange stopped with at most its command in flight
    QVERIFY2(OnlyPolling(after.mid(0, after.indexOf(kOpening.first()))),
             qPrintable(after.join('|')));
    const QStringList fromOpening = bench.linesFrom(before + opening, 9);
    QVERIFY2(OnlyPolling(fromOpening.mid(kOpening.size())), qPrintable(fromOpening.join('|')));
    QTRY_VERIFY(readings.all.size() >= 8);
    QCOMPARE(readings.wrongFrom(0), 0);
    QVERIFY(bench.session().outputOn());
    QVERIFY(errors.isEmpty());
}

void TestMainWindowLink::portVanishingIsReportedOnce()
{
    Bench bench;
    QVERIFY(bench.started());
    bench.linesAfter(8);
    QTRY_VERIFY(bench.controlsEnabled());
    bench.sim.reset(); // the far end of the line goes away while the port is open
    QTRY_COMPARE(errors.size(), 1);
    QVERIFY(errors.first().contains(QStringLiteral("stopped working")));
    QVERIFY(!errors.first().contains(QStringLiteral("Unknown error")));
    QCOMPARE(bench.statusPanel(2), QStringLiteral("Communication Status: Link lost"));
    QVERIFY(!bench.controlsEnabled());
    QVERIFY(!bench.session().pipeline().isTimeoutArmed());
    QCOMPARE(bench.session().pipeline().state(), CommandPipeline::State::PortFailed);
    QCOMPARE(bench.session().status(), Instrument::LinkStatus::Lost);
}

void TestMainWindowLink::portThatComesBackIsReconnected()
{
    // The simulator serves under a fixed name that it takes away and brings back, as a USB
    // adapter does when it is unplugged and plugged in again.
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    // The port's lock file is named after the port name as given, so suites that may run at the
    // same time use names of their own.
    Bench bench({QStringLiteral("--link"), folder.filePath(QStringLiteral("psu-link"))},
                QuickTiming(), QStringLiteral("./psu-link"));
    QVERIFY(bench.started());
    bench.linesAfter(8);
    QTRY_VERIFY(bench.controlsEnabled());

    QVERIFY(bench.sim->control(QStringLiteral("unplug")));
    QTRY_COMPARE(errors.size(), 1);
    QTRY_COMPARE(bench.statusPanel(2), QStringLiteral("Communication Status: Link lost"));
    QVERIFY(!bench.controlsEnabled());

    const int before = bench.sim->receivedLines().size();
    QVERIFY(bench.sim->control(QStringLiteral("plug")));
    const QStringList after = bench.linesFrom(before, 8);
    QCOMPARE(after.mid(0, 5), kOpening);
    QVERIFY(OnlyPolling(after.mid(5)));
    QTRY_COMPARE(bench.session().status(), Instrument::LinkStatus::Normal);
    QCOMPARE(bench.statusPanel(2), QStringLiteral("Communication Status")); // no text 132 here
    QTRY_VERIFY(bench.controlsEnabled());
    QCOMPARE(errors.size(), 1);
    QDir::setCurrent(previous);
}

void TestMainWindowLink::portThatCannotOpenIsReported()
{
    QTemporaryDir programDir;
    SettingsImage settings = defaultSettingsImage();
    settings.comm->setPortName(QStringLiteral("ttyNONE9"));
    QVERIFY(writeSettingsImage(programDir.filePath("Config.dat"), settings).isEmpty());
    BenchCore core(programDir.path(), BenchCore::programOptions(programDir.path()));
    Instrument& instrument = core.instrument();
    TForm_Main window(core);
    window.show();
    QTRY_COMPARE(errors.size(), 1);
    QVERIFY(errors.first().contains(QStringLiteral("ttyNONE9")));
    QVERIFY(errors.first().contains(QStringLiteral("no such device")));
    // nothing is sent until the operator chooses a port that opens
    QCOMPARE(instrument.pipeline().state(), CommandPipeline::State::PortFailed);
    QVERIFY(!instrument.pipeline().isTimeoutArmed());
    QVERIFY(!window.findChild<QTabWidget*>(QStringLiteral("TeThemePageControl1"))->isEnabled());
    QCOMPARE(errors.size(), 1);
}

QTEST_MAIN(TestMainWindowLink)
#include "tst_mainwindow_link.moc"
