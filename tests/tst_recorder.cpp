/*
 * Tests for Recorder, driven through Bench, which owns a recorder on a temporary data folder and
 * feeds it voltage and current readings, link events and clock steps at times the test chooses.
 * Bench's `now` is the wall clock the recorder reads, and `now - wallAhead` is its monotonic
 * clock, so a test moves time by assigning them before each call. Each case starts recording,
 * plays readings, stops and waits until all is written, then reads the files back through the
 * support readers and compares rows, notes, file names and settings. The process runs in UTC
 * except where a data row sets a zone to test local midnight, and Bench::restart acts as the
 * program's next start on the same folder.
 */
#include "Recorder.h"
#include "RecordingFormat.h"
#include "support/FileBytes.h"
#include "support/RecordingFiles.h"
#include "support/SmallFileSystem.h"
#include "support/Unprivileged.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <ctime>

namespace {

// The column line as the recording format writes it, spliced into the whole-file text that
// fileHoldsRowsAndNotes expects.
const QByteArray kColumns = RecordingFormat::columnLine();

// Only the sync interval is shortened, to 100 ms, so rowsAreSyncedWithinTheInterval sees syncs
// within a fraction of a second; the other timings keep their defaults.
Recorder::Timing QuickTiming()
{
    Recorder::Timing timing;
    timing.syncIntervalMs = 100;
    return timing;
}

// tzset makes the C library reread TZ, so local times made after this call, by LocalTime and by
// the recorder, use the new zone.
void SetTimeZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    tzset();
}

// Milliseconds since the epoch of a local date and time in the zone set by SetTimeZone; under UTC,
// 2026-03-01 10:00 is the instant whose file is named 2026-03-01_10-00-00.plt.
qint64 LocalTime(const QDate& date, const QTime& time)
{
    return QDateTime(date, time).toMSecsSinceEpoch();
}

// A recorder on a temporary data folder, stamping readings with a clock the test sets.
struct Bench
{
    // `temporary` is declared before `folder`, so it already exists when its path is taken here;
    // when a folder is passed in, that folder is used and the temporary one stays empty.
    explicit Bench(const QString& dataFolder = QString())
        : folder(dataFolder.isEmpty() ? temporary.path() : dataFolder)
    {
        restart();
    }
    // a new recorder on the same folder, as at the program's next start
    void restart()
    {
        // The old recorder is destroyed before the new one is made, so two recorders never work on
        // the folder at once; the lambdas capture this Bench, which must outlive the recorder.
        recorder.reset();
        // The first clock returns `now` as wall time, the second `now - wallAhead` as monotonic
        // time. With wallAhead -60000 and now t0 - 58950, the monotonic clock reads t0 + 1050.
        recorder = std::make_unique<Recorder>(
            folder, nullptr, [this] { return now; }, QuickTiming(),
            [this] { return now - wallAhead; });
    }
    void voltages(qint64 time, const PerChannel<double>& values)
    {
        // `now` is set before the hand-over, so the reading is stamped with `time`.
        now = time;
        recorder->takeMeasured(Quantity::Voltage, values);
    }
    void currents(qint64 time, const PerChannel<double>& values)
    {
        now = time;
        recorder->takeMeasured(Quantity::Current, values);
    }
    // a polling cycle at `time` whose channel 1 reads `value` volts and amperes
    void cycle(qint64 time, double value)
    {
        // Voltages then currents at one instant, which the recorder joins into one row.
        voltages(time, {value, 0, 0});
        currents(time, {value, 0, 0});
    }
    void everyReading()
    {
        // Copies the current settings and changes only the interval, keeping Record and the file
        // limit; 0 writes a row for every reading.
        RecordingSettings settings = recorder->settings();
        settings.rowIntervalSeconds = 0;
        recorder->changeSettings(settings);
    }
    void start(qint64 time)
    {
        // The start note carries this time, such as 10:00:00.000 in fileHoldsRowsAndNotes.
        now = time;
        recorder->setRecording(true);
    }
    // Plays events of the form "V<ms>" (voltages), "I<ms>" (currents), "c<ms>" (both), "lost<ms>"
    // and "back<ms>" (the link), at `t0` plus the milliseconds; channel 1 reads the milliseconds.
    // "setback<ms>" and "setforward<ms>" set the wall clock back or forward by the milliseconds:
    // the times of the events after it are that much earlier or later, while the monotonic clock
    // goes on.
    void play(qint64 t0, const QStringList& events)
    {
        for (const QString& event : events) {
            // Index of the first digit, or the length when there is none; "setback3600000" splits
            // into kind "setback" and 3600000 ms.
            const int digits =
                int(std::find_if(event.begin(), event.end(), [](QChar c) { return c.isDigit(); }) -
                    event.begin());
            // An event with no digits gives an empty number, read as 0.
            const qint64 ms = event.mid(digits).toLongLong();
            const QString kind = event.left(digits);
            const PerChannel<double> values{double(ms), 0, 0};
            if (kind == QLatin1String("setback") || kind == QLatin1String("setforward")) {
                // Steps add up and produce no event: after setback3600000, wallAhead is -3600000,
                // so "c2000" lands at wall time t0 - 3598000 while the monotonic clock reads t0 +
                // 2000.
                wallAhead += kind == QLatin1String("setback") ? -ms : ms;
                continue;
            }
            // Wall time of the event; an unknown kind fails the test below rather than being
            // passed over.
            now = t0 + ms + wallAhead;
            if (kind == QLatin1String("V"))
                voltages(now, values);
            else if (kind == QLatin1String("I"))
                currents(now, values);
            else if (kind == QLatin1String("c"))
                cycle(now, double(ms));
            else if (kind == QLatin1String("lost"))
                recorder->takeLinkLost();
            else if (kind == QLatin1String("back"))
                recorder->takeLinkBack();
            else
                QTest::qFail(qPrintable("unknown event " + event), __FILE__, __LINE__);
        }
    }
    void stop(qint64 time)
    {
        // `now` is set first so the stop note is stamped with it; waitUntilWritten then lets the
        // test read complete files at once.
        now = time;
        recorder->setRecording(false);
        recorder->waitUntilWritten();
    }
    QString recordings() const { return Recorder::folderIn(folder); }
    // The tests index this list as the files in the order they were made.
    QStringList files() const { return RecordingPaths(recordings()); }

    QTemporaryDir temporary;
    QString folder;
    qint64 now = 0;
    // Negative after a setback.
    qint64 wallAhead = 0; // of the monotonic clock
    // Declared last, so it is destroyed before the temporary folder it writes into.
    std::unique_ptr<Recorder> recorder;
};

} // namespace

// Each slot builds its own Bench or temporary folder, so no state passes between tests except the
// time zone, which the two slots below reset.
class TestRecorder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The expected texts carry +00:00 and UTC file names, so every test starts in UTC; cleanup
    // undoes the zone a newFileAtLocalMidnight row sets.
    void initTestCase() { SetTimeZone("UTC"); }
    void cleanup() { SetTimeZone("UTC"); }

    void fileHoldsRowsAndNotes();
    void rowsOfReadings_data();
    void rowsOfReadings();
    void clockStepsAreNoted_data();
    void clockStepsAreNoted();
    void newFileAtLocalMidnight_data();
    void newFileAtLocalMidnight();
    void newFileBeforeTheSizeLimit();
    void resumesAtStartAfterACrash_data();
    void resumesAtStartAfterACrash();
    void recordingBegunBeforeTheStartIsLeftAlone();
    void closedRecordingStaysOff();
    void settingsFile_data();
    void settingsFile();
    void fullDiskStopsTheRecordingOnce();
    void fileThatCannotBeMadeIsReportedByItsFolder_data();
    void fileThatCannotBeMadeIsReportedByItsFolder();
    void rowsAreSyncedWithinTheInterval();
};

void TestRecorder::fileHoldsRowsAndNotes()
{
    Bench bench;
    bench.everyReading();
    const qint64 t0 = LocalTime({2026, 3, 1}, {10, 0});
    bench.start(t0);
    bench.voltages(t0 + 100, {12.5, 0, 5});
    // The voltages at +100 and these currents at +150 become a single row stamped +150, the later
    // of the two.
    bench.currents(t0 + 150, {0.25, 0, 0.001});
    bench.voltages(t0 + 300, {12.5, 0, 5.001}); // its currents never come: the link breaks
    // Link events take their time from `now`, set directly because they carry no readings.
    bench.now = t0 + 400;
    bench.recorder->takeLinkLost();
    bench.now = t0 + 2000;
    bench.recorder->takeLinkBack();
    bench.cycle(t0 + 2150, 12.499);
    bench.stop(t0 + 3000);

    QCOMPARE(bench.files(), QStringList{bench.recordings() + "/2026-03-01_10-00-00.plt"});
    // The row at +300 keeps three empty current fields, and the link notes sit between rows in
    // time order.
    QCOMPARE(ReadFile(bench.files().first()),
             "# psu-control plot data\n"
             "# 2026-03-01T10:00:00.000+00:00 Recording started, every reading\n" +
                 kColumns +
                 "2026-03-01T10:00:00.150+00:00\t12.5\t0\t5\t0.25\t0\t0.001\n"
                 "2026-03-01T10:00:00.300+00:00\t12.5\t0\t5.001\t\t\t\n"
                 "# 2026-03-01T10:00:00.400+00:00 Link lost\n"
                 "# 2026-03-01T10:00:02.000+00:00 Link back\n"
                 "2026-03-01T10:00:02.150+00:00\t12.499\t0\t0\t12.499\t0\t0\n"
                 "# 2026-03-01T10:00:03.000+00:00 Recording stopped\n");
    // After stop the settings file holds Record=false, the interval 0 set by everyReading and the
    // default limit of 50 MB.
    QCOMPARE(ReadFile(recordingSettingsPath(bench.folder)),
             "[Recording]\nRecord=false\nRowIntervalSeconds=0\nFileLimitMB=50\n");
}

namespace {

// The rows and notes after the column line, as "<ms> <channel 1 voltage> <channel 1 current>"
// ("-" where empty) and "# <note>", the milliseconds counted from `t0`.
QStringList Body(const RecordingContent& content, qint64 t0)
{
    // NaN marks a field with no reading, shown as "-".
    const auto value = [](double v) {
        return std::isnan(v) ? QStringLiteral("-") : QString::number(v);
    };
    QStringList lines;
    int note = 0;
    // The loop runs one step past the last row so that notes after every row, such as "Recording
    // stopped", are listed too.
    for (size_t row = 0; row <= content.rows.size(); ++row) {
        // A note whose index is `row` came before that row, so it is listed first.
        for (; note < content.notes.size() && content.notes[note].first == int(row); ++note)
            lines << "# " + content.notes[note].second;
        if (row < content.rows.size()) {
            const RecordingContent::Row& r = content.rows[row];
            // values[0] is channel 1's voltage and values[3] its current, after the three voltage
            // columns; a row at t0 + 1000 with no current gives "1000 1000 -".
            lines << QStringLiteral("%1 %2 %3")
                         .arg(r.time - t0)
                         .arg(value(r.values[0]), value(r.values[3]));
        }
    }
    return lines;
}

} // namespace

void TestRecorder::rowsOfReadings_data()
{
    QTest::addColumn<int>("intervalSeconds");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("body");
    // A pair becomes one row at the currents' time, 50, holding the voltage read at 0; channel 1
    // carries each event's milliseconds.
    QTest::newRow("a polling pair") << 0 << QStringList{"V0", "I50"} << QStringList{"50 0 50"};
    QTest::newRow("currents first") << 0 << QStringList{"I0", "V50"} << QStringList{"50 50 0"};
    // A second voltage reading closes the first row with an empty current; the next pair joins
    // V100 and I150.
    QTest::newRow("voltages twice: the first stands alone")
        << 0 << QStringList{"V0", "V100", "I150"} << QStringList{"0 0 -", "150 100 150"};
    QTest::newRow("currents only")
        << 0 << QStringList{"I0", "I100", "I200"} << QStringList{"0 - 0", "100 - 100", "200 - 200"};
    QTest::newRow("a pause after a pair is noted")
        << 0 << QStringList{"V0", "I50", "V7000", "I7050"}
        << QStringList{"50 0 50", "# No readings for 7.0 s", "7050 7000 7050"};
    // The gap from the last reading, 100, to the next, 9000, is 8900 ms, noted as 8.9 s; V100 is
    // not joined with I9000 across it.
    QTest::newRow("half a reading before a pause stands alone")
        << 0 << QStringList{"V0", "I50", "V100", "I9000"}
        << QStringList{"50 0 50", "100 100 -", "# No readings for 8.9 s", "9000 - 9000"};
    // The link notes cover the 9 s without readings, so no pause note is added.
    QTest::newRow("a link loss needs no pause note")
        << 0 << QStringList{"c0", "lost100", "back8000", "c9000"}
        << QStringList{"0 0 0", "# Link lost", "# Link back", "9000 9000 9000"};
    // A link back that follows no loss writes no note.
    QTest::newRow("a link back without a loss is no news")
        << 0 << QStringList{"c0", "back100", "c200"} << QStringList{"0 0 0", "200 200 200"};
    // With one row a second, the first reading in each clock second counts: c100, c1050 and c2000,
    // though c1050 comes only 950 ms after c100.
    QTest::newRow("one a second: the first of each second")
        << 1 << QStringList{"c100", "c600", "c1050", "c1900", "c2000", "c2999"}
        << QStringList{"100 100 100", "1050 1050 1050", "2000 2000 2000"};
    // Readings every second from 0 to 25 s, of which those at 0, 10000 and 20000 make rows.
    QStringList everySecond;
    for (int ms = 0; ms <= 25000; ms += 1000)
        everySecond << QStringLiteral("c%1").arg(ms);
    QTest::newRow("one every 10 s")
        << 10 << everySecond << QStringList{"0 0 0", "10000 10000 10000", "20000 20000 20000"};
    // c3000 falls within the interval and is dropped, but after the link comes back c4000 makes a
    // row at once and c5000 is dropped again.
    QTest::newRow("one every 10 s: after a gap the rows go on at once")
        << 10 << QStringList{"c0", "c3000", "lost3500", "back3600", "c4000", "c5000"}
        << QStringList{"0 0 0", "# Link lost", "# Link back", "4000 4000 4000"};
}

namespace {

// Records the events from `t0` on, with one row every `intervalSeconds` (0: every reading), to
// one file and returns its path.
QString Record(Bench& bench, int intervalSeconds, const QStringList& events, qint64 t0)
{
    // Changes only the interval, records and stops 100 ms after the last event; the path is
    // returned only when exactly one file was made, else an empty string.
    RecordingSettings settings = bench.recorder->settings();
    settings.rowIntervalSeconds = intervalSeconds;
    bench.recorder->changeSettings(settings);
    bench.start(t0);
    bench.play(t0, events);
    bench.stop(bench.now + 100);
    return bench.files().size() == 1 ? bench.files().first() : QString();
}

} // namespace

void TestRecorder::rowsOfReadings()
{
    QFETCH(int, intervalSeconds);
    QFETCH(QStringList, events);
    QFETCH(QStringList, body);
    Bench bench;
    const qint64 t0 = LocalTime({2026, 3, 1}, {10, 0});
    const RecordingContent content = ReadRecording(Record(bench, intervalSeconds, events, t0));
    QVERIFY2(content.isValid(), qPrintable(content.error));
    // Every body ends with the stop note, appended here instead of in each data row.
    QCOMPARE(Body(content, t0), body + QStringList{"# Recording stopped"});
}

void TestRecorder::clockStepsAreNoted_data()
{
    QTest::addColumn<int>("intervalSeconds");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("body");
    QTest::addColumn<int>("loaded"); // rows the plot window's reader takes
    // The step to t0 - 3598000 is noted; the reader loads 2 rows, leaving out the two that lie
    // before t0 + 1000.
    QTest::newRow("an hour back") << 0
                                  << QStringList{"c0", "c1000", "setback3600000", "c2000", "c3000"}
                                  << QStringList{"0 0 0", "1000 1000 1000",
                                                 "# Clock set back by 3600.0 s",
                                                 "-3598000 2000 2000", "-3597000 3000 3000"}
                                  << 2;
    // I1050 lands at t0 - 58950, before V1000, so it is not joined with it and makes a row of its
    // own.
    QTest::newRow("back between the two replies of a cycle: the half before stands alone")
        << 0 << QStringList{"c0", "V1000", "setback60000", "I1050"}
        << QStringList{"0 0 0", "1000 1000 -", "# Clock set back by 60.0 s", "-58950 - 1050"} << 2;
    // The step is found while no readings come and noted between the link notes; only the row at 0
    // loads.
    QTest::newRow("back while the link is lost")
        << 0 << QStringList{"c0", "lost1000", "setback60000", "back5000", "c6000"}
        << QStringList{"0 0 0", "# Link lost", "# Clock set back by 60.0 s", "# Link back",
                       "-54000 6000 6000"}
        << 1;
    // After the step c2000 makes a row at once; c3000 and c8000 fall within 10 s of it, c13000
    // does not. Only the first row loads, as the others lie before it.
    QTest::newRow("one row every 10 s: the rows go on at once")
        << 10 << QStringList{"c0", "c1000", "setback3600000", "c2000", "c3000", "c8000", "c13000"}
        << QStringList{"0 0 0", "# Clock set back by 3600.0 s", "-3598000 2000 2000",
                       "-3587000 13000 13000"}
        << 1;
    // A 500 ms step is not noted, yet the row at 800 lies before the one at 1000, so 2 rows load.
    QTest::newRow("less than a second back is no news")
        << 0 << QStringList{"c0", "c1000", "setback500", "c1300"}
        << QStringList{"0 0 0", "1000 1000 1000", "800 1300 1300"} << 2;
    // the readings went on: the jump is no pause in them
    QTest::newRow("an hour forward")
        << 0 << QStringList{"c0", "c1000", "setforward3600000", "c2000", "c3000"}
        << QStringList{"0 0 0", "1000 1000 1000", "# Clock set forward by 3600.0 s",
                       "3602000 2000 2000", "3603000 3000 3000"}
        << 4;
}

// A clock set back or forward (a time server's step, the operator setting the time) is found
// against the monotonic clock and noted among the rows; the plot window's reader leaves out the
// rows that lie before those above them and loads the rest.
void TestRecorder::clockStepsAreNoted()
{
    QFETCH(int, intervalSeconds);
    QFETCH(QStringList, events);
    QFETCH(QStringList, body);
    QFETCH(int, loaded);
    Bench bench;
    const qint64 t0 = LocalTime({2026, 3, 1}, {10, 0});
    const QString path = Record(bench, intervalSeconds, events, t0);
    // The body comes from ReadRecording, while the loaded count comes from readPlotFile, the plot
    // window's reader.
    QCOMPARE(Body(ReadRecording(path), t0), body + QStringList{"# Recording stopped"});
    const PlotFileContent content = readPlotFile(path);
    QVERIFY2(content.store, qPrintable(content.error));
    QCOMPARE(content.store->rowCount(), qint64(loaded));
}

void TestRecorder::newFileAtLocalMidnight_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("secondFile");
    QTest::newRow("UTC") << QByteArray("UTC") << QDate(2026, 3, 1)
                         << QStringLiteral("2026-03-02_00-00-00.plt");
    QTest::newRow("half-hour offset") << QByteArray("Asia/Kolkata") << QDate(2026, 3, 1)
                                      << QStringLiteral("2026-03-02_00-00-00.plt");
    // As the row's name says, midnight is skipped that day in this zone, so the new file is named
    // for 01:00, the day's first local time.
    QTest::newRow("summer time begins at midnight: the day starts at 01:00")
        << QByteArray("America/Santiago") << QDate(2026, 9, 5)
        << QStringLiteral("2026-09-06_01-00-00.plt");
    // The extra hour lies within the day, so the following midnight is an ordinary 00:00.
    QTest::newRow("summer time ends: a 25-hour day")
        << QByteArray("Europe/Berlin") << QDate(2026, 10, 25)
        << QStringLiteral("2026-10-26_00-00-00.plt");
}

void TestRecorder::newFileAtLocalMidnight()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, day);
    QFETCH(QString, secondFile);
    // Set before Bench is made, so the recorder and LocalTime both use the zone; cleanup resets
    // it.
    SetTimeZone(zone);
    Bench bench;
    // Two seconds before local midnight; cycles at +10, +1010 … +4010 ms give two rows before it
    // and three after.
    const qint64 start = LocalTime(day, {23, 59, 58});
    bench.start(start);
    for (int second = 0; second < 5; ++second)
        bench.cycle(start + second * 1000 + 10, second);
    bench.stop(start + 5000);

    const QStringList files = bench.files();
    QCOMPARE(files.size(), 2);
    QCOMPARE(QFileInfo(files[1]).fileName(), secondFile);
    const RecordingContent before = ReadRecording(files[0]);
    const RecordingContent after = ReadRecording(files[1]);
    QVERIFY2(before.isValid(), qPrintable(before.error));
    QVERIFY2(after.isValid(), qPrintable(after.error));
    // No row is lost or doubled at the change of file.
    QCOMPARE(before.rows.size() + after.rows.size(), size_t(5));
    for (const RecordingContent::Row& row : before.rows)
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(row.time).date(), day);
    for (const RecordingContent::Row& row : after.rows)
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(row.time).date(), day.addDays(1));
    // Each file names the other: the first ends with a note naming the second, which begins with a
    // head note naming the first.
    QCOMPARE(before.noteTexts(), QStringList{"Continued in " + secondFile});
    QCOMPARE(after.headNotes, QStringList{"Continued from " + QFileInfo(files[0]).fileName()});
    QCOMPARE(after.noteTexts(), QStringList{"Recording stopped"});
}

void TestRecorder::newFileBeforeTheSizeLimit()
{
    Bench bench;
    RecordingSettings settings = bench.recorder->settings();
    settings.rowIntervalSeconds = 0;
    // 1 MB, so 70000 rows, one every 10 ms, fill several files.
    settings.fileLimitMB = 1;
    bench.recorder->changeSettings(settings);
    const qint64 t0 = LocalTime({2026, 3, 1}, {10, 0});
    bench.start(t0);
    constexpr int kCycles = 70000;
    for (int cycle = 0; cycle < kCycles; ++cycle)
        bench.cycle(t0 + cycle * 10, cycle);
    bench.stop(t0 + kCycles * 10);

    const QStringList files = bench.files();
    // At least three files, so a file both continued from and continued in another is checked.
    QVERIFY(files.size() >= 3);
    double next = 0;
    for (int i = 0; i < files.size(); ++i) {
        // No file exceeds the limit: the next file is begun before a row would cross it.
        QVERIFY(QFileInfo(files[i]).size() <= settings.fileLimitBytes());
        const RecordingContent content = ReadRecording(files[i]);
        QVERIFY2(content.isValid(), qPrintable(content.error));
        // `next` runs on across files, so the values 0, 1, 2 … must follow without a gap or
        // repeat.
        for (const RecordingContent::Row& row : content.rows)
            QCOMPARE(row.values[0], next++);
        if (i > 0)
            QCOMPARE(content.headNotes,
                     QStringList{"Continued from " + QFileInfo(files[i - 1]).fileName()});
        // The last file ends with the stop note, every other with the note naming its successor.
        QCOMPARE(content.noteTexts(),
                 {i + 1 < files.size() ? "Continued in " + QFileInfo(files[i + 1]).fileName()
                                       : QStringLiteral("Recording stopped")});
    }
    QCOMPARE(next, double(kCycles));
}

namespace {

// A file begun at 09:00 with one whole row, from which the damaged files below are built.
const QByteArray kHead = "# psu-control plot data\n"
                         "# 2026-03-01T09:00:00.000+00:00 Recording started, every reading\n" +
                         RecordingFormat::columnLine();
const QByteArray kRow = "2026-03-01T09:00:00.150+00:00\t12.5\t0\t5\t0.25\t0\t0.001\n";
// The note a mended file is given; its time, 10:00, is the `now` the test sets before
// resumeAtStart.
const QByteArray kNotClosed =
    "# 2026-03-01T10:00:00.000+00:00 Not closed: the recording ended without closing this file "
    "(a crash, a kill, a power cut, or a write error such as a full disk)\n";

} // namespace

void TestRecorder::resumesAtStartAfterACrash_data()
{
    QTest::addColumn<QByteArray>("previous");
    QTest::addColumn<QByteArray>("mended");
    QTest::addColumn<bool>("record"); // Record was on when the program ended
    // A partial last line is cut off before the note is appended.
    QTest::newRow("cut in a row") << kHead + kRow + "2026-03-01T09:00:00.3"
                                  << kHead + kRow + kNotClosed << true;
    QTest::newRow("cut after a row") << kHead + kRow << kHead + kRow + kNotClosed << true;
    QTest::newRow("cut after the head") << kHead << kHead + kNotClosed << true;
    // Trailing zero bytes are removed, like a partial line.
    QTest::newRow("zeros after a power cut")
        << kHead + kRow + QByteArray(4096, '\0') << kHead + kRow + kNotClosed << true;
    // stopped by a write error, and Record switched off by the operator since
    QTest::newRow("Record off") << kHead + kRow << kHead + kRow + kNotClosed << false;
    // A file that ends in a closing note is left byte for byte.
    const QByteArray closed = kHead + kRow + "# 2026-03-01T09:10:00.000+00:00 Program closed\n";
    QTest::newRow("closed") << closed << closed << true;
    const QByteArray closedLongAgo =
        kHead + kRow +
        "# 2026-03-01T09:10:00.000+00:00 Not closed: the program ended without closing this file "
        "(a crash, a kill or a power cut)\n";
    // A file already ending in a not-closed note, though worded differently, is left as it is.
    QTest::newRow("closed by an earlier version") << closedLongAgo << closedLongAgo << true;
    // Voltage columns only and a cut last line; the case expects it unchanged, so a file without
    // the recording's column line is not mended.
    const QByteArray plotFile =
        "# psu-control plot data\nTime\tCH1 Voltage(V)\tCH2 Voltage(V)\tCH3 "
        "Voltage(V)\n2026-03-01T09:00:00.150+00:00\t1\t2";
    QTest::newRow("not a recording") << plotFile << plotFile << true;
}

// Every recording that was left unclosed is mended at the next start, not only the newest, and
// whether or not Record is on; a recording that was on resumes in a new file.
void TestRecorder::resumesAtStartAfterACrash()
{
    QFETCH(QByteArray, previous);
    QFETCH(QByteArray, mended);
    QFETCH(bool, record);
    Bench bench;
    RecordingSettings settings;
    settings.record = record;
    // An empty string from writeRecordingSettings means the file was written.
    QCOMPARE(writeRecordingSettings(recordingSettingsPath(bench.folder), settings), QString());
    QVERIFY(QDir().mkpath(bench.recordings()));
    // Named for 08:00, earlier than the closed file at 09:00, so the mended file is not the
    // newest.
    const QString previousPath = bench.recordings() + "/2026-03-01_08-00-00.plt";
    QVERIFY(WriteFile(previousPath, previous));
    // a later recording that was closed
    const QByteArray closed = kHead + kRow + "# 2026-03-01T09:10:00.000+00:00 Recording stopped\n";
    const QString closedPath = bench.recordings() + "/2026-03-01_09-00-00.plt";
    QVERIFY(WriteFile(closedPath, closed));

    // A new recorder reads the settings written above, as at the program's next start.
    bench.restart();
    bench.now = LocalTime({2026, 3, 1}, {10, 0});
    bench.recorder->resumeAtStart();
    // The saved Record flag alone decides whether recording resumes.
    QCOMPARE(bench.recorder->isRecording(), record);
    // One cycle after resuming, written before the files are read.
    bench.cycle(bench.now + 100, 1);
    bench.recorder->waitUntilWritten();

    QCOMPARE(ReadFile(previousPath), mended);
    QCOMPARE(ReadFile(closedPath), closed);
    const QStringList files = bench.files();
    // The two files written here, plus the new file when resuming; files[2] is that new file.
    QCOMPARE(files.size(), record ? 3 : 2);
    if (!record)
        return;
    const RecordingContent resumed = ReadRecording(files[2]);
    QVERIFY2(resumed.isValid(), qPrintable(resumed.error));
    QCOMPARE(resumed.headNotes,
             QStringList{"Program started, recording resumed, one row every 1 s"});
    QCOMPARE(resumed.rows.size(), size_t(1));
}

// Record pressed before the program's start has gone through: the file being written is no
// unfinished one.
void TestRecorder::recordingBegunBeforeTheStartIsLeftAlone()
{
    Bench bench;
    bench.start(LocalTime({2026, 3, 1}, {10, 0}));
    // Called while already recording: the open file is neither mended nor replaced, so one file
    // holds the row and ends with only the stop note.
    bench.recorder->resumeAtStart();
    bench.cycle(bench.now + 100, 1);
    bench.stop(bench.now + 1000);
    QCOMPARE(bench.files().size(), 1);
    const RecordingContent content = ReadRecording(bench.files().first());
    QVERIFY2(content.isValid(), qPrintable(content.error));
    QCOMPARE(content.rows.size(), size_t(1));
    QCOMPARE(content.noteTexts(), QStringList{"Recording stopped"});
}

void TestRecorder::closedRecordingStaysOff()
{
    Bench bench;
    bench.start(LocalTime({2026, 3, 1}, {10, 0}));
    bench.cycle(bench.now + 100, 1);
    bench.now += 1000;
    bench.recorder->closeForExit(); // the program closes while recording
    // value(0) gives an empty path when no file was made, so the checks fail instead of indexing
    // past the list.
    const QString first = bench.files().value(0);
    QCOMPARE(ReadRecording(first).noteTexts(), QStringList{"Program closed"});
    const QByteArray closed = ReadFile(first);

    bench.restart(); // the next start resumes, and leaves the closed file as it was
    bench.now += 1000;
    bench.recorder->resumeAtStart();
    QVERIFY(bench.recorder->isRecording());
    bench.stop(bench.now + 1000); // the operator switches Record off
    QCOMPARE(bench.files().size(), 2);
    // Resuming began a second file and left the first as closeForExit wrote it.
    QCOMPARE(ReadFile(first), closed);
    QCOMPARE(ReadRecording(bench.files()[1]).noteTexts(), QStringList{"Recording stopped"});

    bench.restart(); // and the start after that does not record
    bench.recorder->resumeAtStart();
    QVERIFY(!bench.recorder->isRecording());
    bench.recorder->waitUntilWritten();
    // No new file, since stopping had saved Record off.
    QCOMPARE(bench.files().size(), 2);
}

void TestRecorder::settingsFile_data()
{
    QTest::addColumn<QByteArray>("text"); // "(none)": no file
    QTest::addColumn<bool>("record");
    QTest::addColumn<int>("intervalSeconds");
    QTest::addColumn<int>("fileLimitMB");
    // With no file, Record is off, one row a second and a 50 MB limit.
    QTest::newRow("no file") << QByteArray("(none)") << false << 1 << 50;
    QTest::newRow("as written")
        << QByteArray("[Recording]\nRecord=true\nRowIntervalSeconds=0\nFileLimitMB=2000\n") << true
        << 0 << 2000;
    // "yes" does not turn Record on, and out-of-range numbers give their defaults: 3601 s and 0 MB
    // are both refused.
    QTest::newRow("out of range")
        << QByteArray("[Recording]\nRecord=yes\nRowIntervalSeconds=3601\nFileLimitMB=0\n") << false
        << 1 << 50;
    // Values that are not whole numbers give the defaults too.
    QTest::newRow("no numbers") << QByteArray(
                                       "[Recording]\nRowIntervalSeconds=1.5\nFileLimitMB=ten\n")
                                << false << 1 << 50;
    // The explicit length keeps the whole literal, which the char-pointer constructor would cut at
    // its zero byte; such a file still reads as the defaults.
    QTest::newRow("damaged") << QByteArray("\xff\xfe\0[Rec\x01=\n=\n[", 13) << false << 1 << 50;
}

void TestRecorder::settingsFile()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, record);
    QFETCH(int, intervalSeconds);
    QFETCH(int, fileLimitMB);
    QTemporaryDir folder;
    const QString path = recordingSettingsPath(folder.path());
    // "(none)" leaves the path without a file.
    if (text != "(none)")
        QVERIFY(WriteFile(path, text));
    const RecordingSettings settings = readRecordingSettings(path);
    QCOMPARE(settings.record, record);
    QCOMPARE(settings.rowIntervalSeconds, intervalSeconds);
    QCOMPARE(settings.fileLimitMB, fileLimitMB);
    // and what is written reads back the same
    QCOMPARE(writeRecordingSettings(path, settings), QString());
    // Whatever was read, defaults included, writes out and reads back equal.
    QVERIFY(readRecordingSettings(path) == settings);
}

void TestRecorder::fullDiskStopsTheRecordingOnce()
{
    QTemporaryDir data;
    // A file system, or else a file-size limit, that holds 64 KiB; mounted() tells which.
    const SmallFileSystem disk(data.path(), 64 * 1024);
    qInfo("a full disk: %s", disk.mounted() ? "a 64 KiB tmpfs" : "a file-size limit of 64 KiB");
    // room that the operator makes once the recording has stopped
    const QString ballast = data.filePath(QStringLiteral("ballast"));
    // On a mounted disk, 16 KiB of ballast takes room that is freed later for the restart; with a
    // size limit there is nothing to take.
    QVERIFY(!disk.mounted() || WriteFile(ballast, QByteArray(16 * 1024, 'x')));
    Bench bench(data.path());
    bench.everyReading();
    // Both spies are attached before recording starts, so the first failure and the switch-off are
    // caught.
    QSignalSpy failed(bench.recorder.get(), &Recorder::failed);
    QSignalSpy changed(bench.recorder.get(), &Recorder::recordingChanged);
    const qint64 t0 = LocalTime({2026, 3, 1}, {10, 0});
    bench.start(t0);
    int cycle = 0;
    // Stops at the first failure, or after 20000 cycles if none comes.
    for (; cycle < 20000 && failed.isEmpty(); ++cycle) {
        bench.cycle(t0 + cycle * 10, cycle);
        // Every 100 cycles the writes are waited for and pending events run, so a failure can
        // reach the spy and end the loop.
        if (cycle % 100 == 99) {
            bench.recorder->waitUntilWritten();
            QCoreApplication::processEvents();
        }
    }
    QCOMPARE(failed.size(), 1);
    // The reason must name both the disk's error text and the recordings folder.
    const QString reason = bench.recorder->status().stopReason;
    QVERIFY2(reason.contains(disk.reason()), qPrintable(reason));
    QVERIFY(reason.contains(bench.recordings()));
    QVERIFY(!bench.recorder->isRecording());
    // The last recordingChanged reported recording off.
    QCOMPARE(changed.last().first().toBool(), false);
    const QString file = bench.files().value(0);
    // The message gives the reason and the kept file's path with native separators.
    QCOMPARE(failed.first().first().toString(),
             QStringLiteral("Recording has stopped: %1\nWhat was recorded up to then is kept in "
                            "\"%2\".")
                 .arg(reason, QDir::toNativeSeparators(file)));

    // nothing more is written, and nothing more is reported
    const QByteArray written = ReadFile(file);
    // 100 more cycles after the failure, all of which must be dropped without a second report.
    for (int more = 0; more < 100; ++more)
        bench.cycle(t0 + (cycle + more) * 10, cycle + more);
    bench.recorder->waitUntilWritten();
    // A short wait lets a late signal arrive before the count is checked.
    QTest::qWait(50);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(ReadFile(file), written);

    // what was written reads back whole, every row in order
    const RecordingContent content = ReadRecording(file);
    QVERIFY2(content.isValid(), qPrintable(content.error));
    // More than 100 rows were written before the disk filled, each holding its cycle number.
    QVERIFY(content.rows.size() > 100);
    for (size_t row = 0; row < content.rows.size(); ++row)
        QCOMPARE(content.rows[row].values[0], double(row));

    // With room again, the next start gives the stopped file its closing note and resumes, since
    // Record is still on. (A file-size limit leaves no room for the note.)
    if (!disk.mounted())
        return;
    // Freeing the ballast makes room for the closing note.
    QVERIFY(QFile::remove(ballast));
    bench.restart();
    bench.recorder->resumeAtStart();
    QVERIFY(bench.recorder->isRecording());
    bench.recorder->waitUntilWritten();
    const RecordingContent mended = ReadRecording(file);
    // Mending adds a note but no row.
    QCOMPARE(mended.rows.size(), content.rows.size());
    QCOMPARE(mended.noteTexts().value(mended.notes.size() - 1), RecordingFormat::notClosed());
    // The mended file and the new file of the resumed recording.
    QCOMPARE(bench.files().size(), 2);
}

// A recording that cannot make its file says which folder and why, in the operator's terms,
// names no file of the program's own making, and claims nothing kept.
void TestRecorder::fileThatCannotBeMadeIsReportedByItsFolder_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("state");
    QTest::newRow("read-only folder") << "read-only folder"
                                      << "the folder is read-only";
    QTest::newRow("folder that cannot be made") << "read-only data folder"
                                                << "the folder cannot be created";
    QTest::newRow("a file in the folder's place") << "file"
                                                  << "it is no folder";
    QTest::newRow("full disk") << "full disk"
                               << "the disk is full";
}

void TestRecorder::fileThatCannotBeMadeIsReportedByItsFolder()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, state);
    QTemporaryDir data;
    // Depending on the case this path exists read-only, is a file, or is never made.
    const QString recordings = Recorder::folderIn(data.path());
    const QFile::Permissions readOnly =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    // The data folder is made owner-writable first, so the cases below can create in it before
    // rights are taken away.
    QVERIFY(QFile::setPermissions(data.path(), readOnly | QFile::WriteOwner));
    std::unique_ptr<SmallFileSystem> disk;
    if (obstacle == QLatin1String("read-only folder")) {
        QVERIFY(QDir().mkpath(recordings));
        // The recordings folder exists but cannot take a file.
        QVERIFY(QFile::setPermissions(recordings, readOnly));
    } else if (obstacle == QLatin1String("read-only data folder")) {
        // The data folder itself loses write rights, so the recordings folder cannot be made.
        QVERIFY(QFile::setPermissions(data.path(), readOnly));
    } else if (obstacle == QLatin1String("file")) {
        // A plain file occupies the recordings folder's path.
        QVERIFY(WriteFile(recordings, "not a folder"));
    } else {
        // A 4096-byte file system, then filled by a 4096-byte ballast file.
        disk = std::make_unique<SmallFileSystem>(data.path(), 4096);
        if (!disk->mounted())
            QSKIP("a full disk needs a file system of its own");
        QVERIFY(WriteFile(data.filePath(QStringLiteral("ballast")), QByteArray(4096, 'x')));
    }
    QString message;
    {
        // Held for the whole block, so the recorder runs and fails while it exists; the checks
        // after the block run without it.
        const Unprivileged operatorsRights;
        Bench bench(data.path());
        QSignalSpy failed(bench.recorder.get(), &Recorder::failed);
        bench.start(LocalTime({2026, 3, 1}, {10, 0}));
        // Polls until the one failure arrives, since it can come after start returns.
        QTRY_COMPARE(failed.size(), 1);
        message = failed.first().first().toString();
        QVERIFY(!bench.recorder->isRecording());
        // The stop reason is the same text the signal carried.
        QCOMPARE(bench.recorder->status().stopReason, message);
    }
    // The message names the folder, not a file, and claims nothing kept.
    QCOMPARE(message, QStringLiteral("No recording file could be made in \"%1\": %2.")
                          .arg(QDir::toNativeSeparators(recordings), state));
    // not even a file begun and left
    if (QFileInfo(recordings).isDir())
        QVERIFY(QDir(recordings)
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
}

void TestRecorder::rowsAreSyncedWithinTheInterval()
{
    Bench bench; // syncs within 100 ms
    const qint64 t0 = LocalTime({2026, 3, 1}, {10, 0});
    bench.start(t0);
    bench.recorder->waitUntilWritten();
    // the data folder with the new folder "recordings", that folder with the new file, its head
    QTRY_COMPARE(bench.recorder->syncStatistics().syncs, 3);
    // Three sync intervals with no new data.
    QTest::qWait(300);
    QCOMPARE(bench.recorder->syncStatistics().syncs, 3); // nothing new, no sync
    bench.cycle(t0 + 100, 1);
    // One row brings one more sync within the interval.
    QTRY_COMPARE(bench.recorder->syncStatistics().syncs, 4);
    bench.stop(t0 + 200);
    bench.recorder->closeForExit();
    // Read at once after closeForExit with no wait, so the last sync has happened by the time it
    // returns.
    QCOMPARE(bench.recorder->syncStatistics().syncs, 5); // and at the end
}

// Creates a QCoreApplication, enough for the signals and timers used here.
QTEST_GUILESS_MAIN(TestRecorder)
#include "tst_recorder.moc"
