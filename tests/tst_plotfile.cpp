#include "PlotDataFile.h"
#include "PlotTimeText.h"
#include "TrendSpan.h"
#include "support/FileSizeLimit.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

constexpr qint64 kStart = 1700000000123; // 2023-11-14T22:13:20.123Z

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// rows 10 ms apart whose values tell the row and the column apart; every 7th value of
// channel 2 is no number
void fill(TrendStore& store, qint64 rows)
{
    for (qint64 i = store.rowCount(); i < rows; ++i) {
        TrendValues values;
        for (int c = 0; c < kTrendColumns; ++c)
            values[size_t(c)] =
                (c == 1 && i % 7 == 3) ? qQNaN() : static_cast<double>(i) * 0.25 + c * 1000 + 0.1;
        store.append(kStart + i * 10, values);
    }
}

// a span over every row of a store of `rows` rows of voltages, and a folder for its files
struct SpanOfRows
{
    TrendStore store;
    TrendSpan span;
    QTemporaryDir dir;

    explicit SpanOfRows(qint64 rows)
    {
        fill(store, rows);
        span.open(store, 0);
    }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
};

// the start of a file of voltages
const QByteArray kHeader = "# psu-control plot data\nTime\tCH1 Voltage(V)\tCH2 Voltage(V)\t"
                           "CH3 Voltage(V)\n";

// a line of a file of voltages: the time `seconds` after kStart and three times `value`
QByteArray row(double seconds, double value = 1)
{
    QByteArray line;
    PlotTimeWriter().append(kStart + qint64(seconds * 1000), line);
    for (int channel = 0; channel < 3; ++channel)
        line += '\t' + QByteArray::number(value);
    return line + '\n';
}

// the start of a recording, and a row of it as `row` gives one of voltages
const QByteArray kRecordingHeader =
    "# psu-control plot data\nTime\tCH1 Voltage(V)\tCH2 Voltage(V)\tCH3 Voltage(V)\t"
    "CH1 Current(A)\tCH2 Current(A)\tCH3 Current(A)\n";
QByteArray recordingRow(double seconds)
{
    return row(seconds).chopped(1) + "\t0.5\t0.5\t0.5\n";
}

// the times of the rows, in seconds after kStart, and the rows that start a new piece
QList<double> rowSeconds(const TrendStore& store)
{
    QList<double> seconds;
    for (qint64 i = 0; i < store.rowCount(); ++i)
        seconds << double(store.row(i).time - kStart) / 1000;
    return seconds;
}

QList<qint64> gapRows(const TrendStore& store)
{
    QList<qint64> rows;
    for (const TrendGap& gap : store.gaps())
        rows << gap.row;
    return rows;
}

bool sameValue(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

} // namespace

// Plot data files: the time text, the round trip of a window's rows, the rows the store keeps
// only as runs, damaged files and failed writes.
class TestPlotFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void timeTexts_data();
    void timeTexts();
    void timesRoundTripInLocalTime();
    void roundTripKeepsEveryRow_data();
    void roundTripKeepsEveryRow();
    void releasedRowsAreWrittenAsRuns();
    void breaksInTheRowsSurviveTheRoundTrip();
    void recordingHoldsBothQuantitiesAndBreaks();
    void damagedFilesAreRefusedWithTheirLine_data();
    void damagedFilesAreRefusedWithTheirLine();
    void fileCutShortLoadsAllButItsLastLine_data();
    void fileCutShortLoadsAllButItsLastLine();
    void rowsWhoseTimeGoesBackAreLeftOut_data();
    void rowsWhoseTimeGoesBackAreLeftOut();
    void severalFilesJoinInTheOrderOfTheirTimes_data();
    void severalFilesJoinInTheOrderOfTheirTimes();
    void damagedFilesAmongSeveralAreLeftOut_data();
    void damagedFilesAmongSeveralAreLeftOut();
    void progressAndCancelSpanEveryFile();
    void failedOrCancelledWriteKeepsTheOldFile();
    void cancelledReadGivesNothing();
};

void TestPlotFile::timeTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("expected"); // -1: not a time
    QTest::newRow("UTC") << QByteArray("2023-11-14T22:13:20.123Z") << kStart;
    QTest::newRow("east of UTC") << QByteArray("2023-11-15T01:13:20.123+03:00") << kStart;
    QTest::newRow("west, half hour") << QByteArray("2023-11-14T18:43:20.123-03:30") << kStart;
    QTest::newRow("epoch") << QByteArray("1970-01-01T00:00:00.000+00:00") << qint64(0);
    QTest::newRow("leap day") << QByteArray("2024-02-29T00:00:00.000Z") << qint64(1709164800000);
    QTest::newRow("no leap day in 2023") << QByteArray("2023-02-29T00:00:00.000Z") << qint64(-1);
    QTest::newRow("month 13") << QByteArray("2023-13-01T00:00:00.000Z") << qint64(-1);
    QTest::newRow("hour 24") << QByteArray("2023-11-14T24:00:00.000Z") << qint64(-1);
    QTest::newRow("no milliseconds") << QByteArray("2023-11-14T22:13:20Z") << qint64(-1);
    QTest::newRow("no offset") << QByteArray("2023-11-14T22:13:20.123") << qint64(-1);
    QTest::newRow("space for T") << QByteArray("2023-11-14 22:13:20.123Z") << qint64(-1);
    QTest::newRow("letter in digits") << QByteArray("2023-11-1x22:13:20.123Z") << qint64(-1);
    QTest::newRow("offset 15 hours") << QByteArray("2023-11-14T22:13:20.123+15:00") << qint64(-1);
    QTest::newRow("empty") << QByteArray() << qint64(-1);
}

void TestPlotFile::timeTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(qint64, expected);
    const std::optional<qint64> parsed = parsePlotTime(text.constData(), text.size());
    QCOMPARE(parsed.value_or(-1), expected);
}

// Written in the local zone with its offset, read back to the same instant, across a year (and
// so across any change to or from summer time).
void TestPlotFile::timesRoundTripInLocalTime()
{
    PlotTimeWriter writer;
    for (qint64 time = kStart; time < kStart + 366LL * 86400000; time += 3600000LL * 7 + 1) {
        QByteArray text;
        writer.append(time, text);
        QCOMPARE(text.size(), 29);
        QCOMPARE(parsePlotTime(text.constData(), text.size()).value_or(-1), time);
        QCOMPARE(text.left(23),
                 QDateTime::fromMSecsSinceEpoch(time).toString(Qt::ISODateWithMs).toLatin1());
    }
}

void TestPlotFile::roundTripKeepsEveryRow_data()
{
    QTest::addColumn<int>("quantity");
    QTest::addColumn<qint64>("clearedAt"); // channel 1 starts at this row; -1: not cleared
    QTest::addColumn<qint64>("rows");
    QTest::newRow("voltages") << int(Quantity::Voltage) << qint64(-1) << qint64(1000);
    QTest::newRow("currents, channel 1 cleared")
        << int(Quantity::Current) << qint64(400) << qint64(1000);
    QTest::newRow("no rows") << int(Quantity::Voltage) << qint64(-1) << qint64(0);
}

void TestPlotFile::roundTripKeepsEveryRow()
{
    QFETCH(int, quantity);
    QFETCH(qint64, clearedAt);
    QFETCH(qint64, rows);
    TrendStore store;
    fill(store, clearedAt < 0 ? rows : clearedAt);
    TrendSpan span;
    const int column = quantityColumn(Quantity(quantity));
    span.open(store, column);
    if (clearedAt >= 0) {
        span.clearChannel(1);
        fill(store, rows);
        span.catchUp();
    }
    QTemporaryDir dir;
    // the name is used as it is: no extension is added
    const QString path = dir.filePath(QStringLiteral("test"));
    QCOMPARE(writePlotFile(path, span, Quantity(quantity)), QString());
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("test")});
    QVERIFY(readAll(path).contains(quantity == int(Quantity::Voltage)
                                       ? "Time\tCH1 Voltage(V)\tCH2 Voltage(V)\tCH3 Voltage(V)\n"
                                       : "Time\tCH1 Current(A)\tCH2 Current(A)\tCH3 Current(A)\n"));

    const PlotFileContent content = readPlotFile(path);
    QCOMPARE(content.error, QString());
    QVERIFY(content.store);
    QCOMPARE(content.shownQuantity(Quantity::Voltage), Quantity(quantity));
    QCOMPARE(content.shownQuantity(Quantity::Current), Quantity(quantity));
    const TrendStore& loaded = *content.store;
    QCOMPARE(loaded.rowCount(), rows);
    for (qint64 i = 0; i < rows; ++i) {
        QCOMPARE(loaded.row(i).time, store.row(i).time);
        for (int channel = 0; channel < 3; ++channel) {
            const double expected = channel == 0 && i < clearedAt
                                        ? qQNaN()
                                        : store.row(i).values[size_t(column + channel)];
            QVERIFY2(sameValue(loaded.row(i).values[size_t(column + channel)], expected),
                     qPrintable(QStringLiteral("row %1 channel %2").arg(i).arg(channel + 1)));
        }
    }
}

// Rows the store has released are written as the runs it keeps, each as its first and last
// time with the smallest and largest value in the order they came; a note says so.
void TestPlotFile::releasedRowsAreWrittenAsRuns()
{
    TrendRetention retention;
    retention.recentRows = {1024, 1 << 20, 1 << 20};
    TrendStore store(retention);
    fill(store, 5000);
    QVERIFY(store.firstKept(0) > 0);
    TrendSpan span;
    span.open(store, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("runs.plt"));
    QCOMPARE(writePlotFile(path, span, Quantity::Voltage), QString());
    QVERIFY(readAll(path).contains("# Lines before "));

    const PlotFileContent content = readPlotFile(path);
    QVERIFY(content.store);
    const TrendStore& loaded = *content.store;
    // the first run of 8 rows: rising values, so the smallest first
    QCOMPARE(loaded.row(0).time, kStart);
    QCOMPARE(loaded.row(0).values[0], store.columnRange(0).min);
    QCOMPARE(loaded.row(1).time, kStart + 70);
    QCOMPARE(loaded.row(1).values[0], 7 * 0.25 + 0.1);
    // every row still held is written as it is, and the extremes survive
    QCOMPARE(loaded.lastTime(), store.lastTime());
    QCOMPARE(loaded.row(loaded.rowCount() - 1).values[2], store.row(4999).values[2]);
    QCOMPARE(loaded.columnRange(0).max, store.columnRange(0).max);
    QVERIFY(loaded.rowCount() < store.rowCount());
}

// A break where the store holds rows one by one comes back between the same rows; one within a
// run the store keeps only as its extremes comes back between the run's two lines.
void TestPlotFile::breaksInTheRowsSurviveTheRoundTrip()
{
    TrendRetention retention;
    retention.recentRows = {1024, 1 << 20, 1 << 20};
    TrendStore store(retention);
    for (const qint64 breakAt : {3, 16, 4990}) {
        fill(store, breakAt);
        store.markGap();
    }
    fill(store, 5000);
    QCOMPARE(store.gaps().size(), size_t(3));
    TrendSpan span;
    span.open(store, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("breaks.plt"));
    QCOMPARE(writePlotFile(path, span, Quantity::Voltage), QString());

    const PlotFileContent content = readPlotFile(path);
    QVERIFY(content.store);
    const std::vector<TrendGap>& gaps = content.store->gaps();
    QCOMPARE(gaps.size(), size_t(3));
    // within the first run of rows 0..7, at its first and last time
    QCOMPARE(gaps[0].timeBefore, kStart);
    QCOMPARE(gaps[0].timeAfter, kStart + 70);
    // before the run that starts at row 16
    QCOMPARE(gaps[1].timeBefore, kStart + 150);
    QCOMPARE(gaps[1].timeAfter, kStart + 160);
    // among the rows held one by one
    const qint64 row = gaps[2].row;
    QCOMPARE(content.store->row(row).time, kStart + 49900);
    QCOMPARE(content.store->row(row - 1).time, kStart + 49890);
}

// A recording holds the voltages and the currents of every row; a window shows the quantity it
// was opened on. Notes among the rows break them; notes before the first row or after the last
// break nothing.
void TestPlotFile::recordingHoldsBothQuantitiesAndBreaks()
{
    const PlotFileContent content =
        readPlotFile(QStringLiteral(PSU_TEST_DATA_DIR "/recording.plt"));
    QCOMPARE(content.error, QString());
    QCOMPARE(content.notice, QString());
    QVERIFY(content.store);
    QCOMPARE(content.columns, PlotFileColumns::VoltagesAndCurrents);
    QCOMPARE(content.shownQuantity(Quantity::Voltage), Quantity::Voltage);
    QCOMPARE(content.shownQuantity(Quantity::Current), Quantity::Current);
    const TrendStore& store = *content.store;
    QCOMPARE(store.rowCount(), qint64(5));
    const TrendValues first{12, 5, 3.3, 1.5, 0.25, 0.1};
    for (int column = 0; column < kTrendColumns; ++column)
        QCOMPARE(store.row(0).values[size_t(column)], first[size_t(column)]);
    QVERIFY(std::isnan(store.row(1).values[5]));
    QVERIFY(std::isnan(store.row(2).values[2]));
    QCOMPARE(store.row(4).values[0], 24.0);
    QCOMPARE(store.row(4).values[3], 0.5);
    QCOMPARE(store.gaps().size(), size_t(1));
    QCOMPARE(store.gaps()[0].row, qint64(3));
    // across the change to summer time: 23:00 UTC to 01:00:10 UTC
    QCOMPARE(store.gaps()[0].timeAfter - store.gaps()[0].timeBefore, qint64(7210000));
    QCOMPARE(plotFileColumnLine(PlotFileColumns::VoltagesAndCurrents),
             QByteArray("Time\tCH1 Voltage(V)\tCH2 Voltage(V)\tCH3 Voltage(V)\tCH1 Current(A)\t"
                        "CH2 Current(A)\tCH3 Current(A)"));
}

void TestPlotFile::damagedFilesAreRefusedWithTheirLine_data()
{
    const QByteArray good = "2023-11-14T22:13:20.123Z\t1\t2\t3\n";
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty file") << QByteArray() << "line 1: this is no plot data file";
    QTest::newRow("notes only") << QByteArray("# psu-control plot data\n")
                                << "line 1: this is no plot data file";
    QTest::newRow("foreign file") << QByteArray("a,b,c\n1,2,3\n")
                                  << "line 1: this is no plot data file";
    QTest::newRow("other columns")
        << QByteArray("Time\tCH1\tCH2\tCH3\n") << "line 1: this is no plot data file";
    const QByteArray recording = "Time\tCH1 Voltage(V)\tCH2 Voltage(V)\tCH3 Voltage(V)\t"
                                 "CH1 Current(A)\tCH2 Current(A)\tCH3 Current(A)\n";
    QTest::newRow("too few columns") << kHeader + good + "2023-11-14T22:13:21.000Z\t1\t2\n"
                                     << "line 4: 3 columns where 4 are expected";
    QTest::newRow("time alone") << kHeader + good + "2023-11-14T22:13:21.000Z\n"
                                << "line 4: 1 column where 4 are expected";
    QTest::newRow("recording, one quantity's columns")
        << recording + good << "line 2: 4 columns where 7 are expected";
    QTest::newRow("recording, far too many columns")
        << recording + "2023-11-14T22:13:21.000Z" + QByteArray(20, '\t') + '\n'
        << "line 2: 21 columns where 7 are expected";
    QTest::newRow("too many columns") << kHeader + "2023-11-14T22:13:21.000Z\t1\t2\t3\t4\n"
                                      << "line 3: 5 columns where 4 are expected";
    QTest::newRow("bad time") << kHeader + "yesterday\t1\t2\t3\n"
                              << "line 3: \"yesterday\" is no time";
    QTest::newRow("bad number") << kHeader + good + "2023-11-14T22:13:21.000Z\t1\t2,5\t3\n"
                                << "line 4: \"2,5\" in column 3 is no number";
    QTest::newRow("number with trailing text") << kHeader + "2023-11-14T22:13:21.000Z\t1V\t2\t3\n"
                                               << "line 3: \"1V\" in column 2 is no number";
    // the window saves its rows in the order of their times
    QTest::newRow("time goes back") << kHeader + good + "2023-11-14T22:13:20.122Z\t1\t2\t3\n"
                                    << "line 4: the time lies before the line above";
    QTest::newRow("time goes back after a break")
        << kHeader + good + "# break in the readings\n2023-11-14T22:13:20.122Z\t1\t2\t3\n"
        << "line 5: the time lies before the line above";
    QTest::newRow("recording, damage after a row whose time goes back")
        << recording + recordingRow(1) + recordingRow(0) + row(2).chopped(1) + "\t1\tx\t3\n"
        << "line 4: \"x\" in column 6 is no number";
    QTest::newRow("overlong line") << kHeader + QByteArray(5000, 'x') + '\n'
                                   << "line 3: the line is longer than 1024 characters";
    QTest::newRow("damage before a line cut short")
        << kHeader + "2023-11-14T22:13:21.000Z\t1\t\n" + good.left(20)
        << "line 3: 3 columns where 4 are expected";
}

void TestPlotFile::damagedFilesAreRefusedWithTheirLine()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.plt"));
    writeFile(path, content);
    const PlotFileContent read = readPlotFile(path);
    QVERIFY(!read.store);
    QVERIFY2(read.error.contains(expected), qPrintable(read.error));
    QVERIFY(read.error.contains(QFileInfo(path).absoluteFilePath()));
}

void TestPlotFile::fileCutShortLoadsAllButItsLastLine_data()
{
    const QByteArray rows = "2023-11-14T22:13:20.123Z\t1\t2\t3\n"
                            "2023-11-14T22:13:21.123Z\t4\t5\t6\n";
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("notice"); // what the operator is told; empty: nothing
    QTest::newRow("cut in the time") << kHeader + rows + "2023-11-14T22:13"
                                     << "line 5";
    QTest::newRow("cut in a value, which would read as a number")
        << kHeader + rows + "2023-11-14T22:13:22.123Z\t7\t8\t9."
        << "line 5";
    // a file system can leave zeros where the last writes did not reach the disk
    QTest::newRow("zeros after the cut")
        << kHeader + rows + "2023-11-14T22:1" + QByteArray(8192, '\0') << "line 5";
    QTest::newRow("cut in a note") << kHeader + rows + "# program st" << QString();
    QTest::newRow("cut at a line end") << kHeader + rows << QString();
}

// A file a crash or a full disk cut short loads up to its last line, and the operator learns
// that its last line was left out.
void TestPlotFile::fileCutShortLoadsAllButItsLastLine()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, notice);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.plt"));
    writeFile(path, content);
    const PlotFileContent read = readPlotFile(path);
    QCOMPARE(read.error, QString());
    QVERIFY(read.store);
    QCOMPARE(read.store->rowCount(), qint64(2));
    QCOMPARE(read.store->row(1).values[2], 6.0);
    if (notice.isEmpty()) {
        QCOMPARE(read.notice, QString());
        return;
    }
    QVERIFY2(read.notice.contains(QFileInfo(path).absoluteFilePath()) &&
                 read.notice.contains(notice) && read.notice.contains("left out"),
             qPrintable(read.notice));
}

void TestPlotFile::rowsWhoseTimeGoesBackAreLeftOut_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<double>>("kept"); // seconds after kStart
    QTest::addColumn<QList<qint64>>("gaps");
    QTest::addColumn<QString>("notice"); // what the operator is told; empty: nothing
    // lines 1 and 2 are the head: the rows start at line 3
    const auto rows = [](std::initializer_list<double> seconds) {
        QByteArray lines;
        for (const double second : seconds)
            lines += recordingRow(second);
        return lines;
    };
    QTest::newRow("clock set back an hour, notes among the rows left out")
        << kRecordingHeader + rows({0, 1}) +
               "# 2023-11-14T22:13:21.500Z Clock set back by 3600.0 s\n" + rows({-3598}) +
               "# link lost\n" + rows({-3597, 2, 3})
        << QList<double>{0, 1, 2, 3} << QList<qint64>{2}
        << "2 rows were left out of the view (lines 6 to 8): their times lie before";
    QTest::newRow("a row a moment back")
        << kRecordingHeader + rows({0, 1, 0.5, 2}) << QList<double>{0, 1, 2} << QList<qint64>{2}
        << "1 row was left out of the view (line 5): its time lies before";
    QTest::newRow("equal times are no step back")
        << kRecordingHeader + rows({0, 1, 1, 2}) << QList<double>{0, 1, 1, 2} << QList<qint64>{}
        << QString();
    QByteArray seesaw = kRecordingHeader + recordingRow(0);
    for (int step = 1; step <= 5; ++step)
        seesaw += rows({10.0 * step, 10.0 * step - 5});
    QTest::newRow("five stretches: four listed")
        << seesaw << QList<double>{0, 10, 20, 30, 40, 50} << QList<qint64>{2, 3, 4, 5}
        << "5 rows were left out of the view (lines 5, 7, 9, 11, ...)";
}

// A clock set back while a recording was written gives rows earlier than those before them:
// they are left out and the operator learns which; the rest of the file loads, with a break where
// rows were left out.
void TestPlotFile::rowsWhoseTimeGoesBackAreLeftOut()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<double>, kept);
    QFETCH(QList<qint64>, gaps);
    QFETCH(QString, notice);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clock.plt"));
    writeFile(path, content);
    const PlotFileContent read = readPlotFile(path);
    QCOMPARE(read.error, QString());
    QVERIFY(read.store);
    QCOMPARE(rowSeconds(*read.store), kept);
    QCOMPARE(gapRows(*read.store), gaps);
    if (notice.isEmpty()) {
        QCOMPARE(read.notice, QString());
        return;
    }
    QVERIFY2(read.notice.startsWith('"' + QFileInfo(path).absoluteFilePath() + "\": " + notice) &&
                 read.notice.contains("clock set back"),
             qPrintable(read.notice));
}

void TestPlotFile::severalFilesJoinInTheOrderOfTheirTimes_data()
{
    QTest::addColumn<QByteArrayList>("files"); // given in this order, as f0.plt, f1.plt, ...
    QTest::addColumn<QStringList>("order");    // the order they are joined in
    QTest::addColumn<QList<double>>("kept");   // seconds after kStart
    QTest::addColumn<QList<qint64>>("gaps");
    QTest::addColumn<int>("shown"); // the quantity shown in a window opened on the currents
    QTest::addColumn<QString>("notice");
    const int voltage = int(Quantity::Voltage);
    const int current = int(Quantity::Current);
    const double day = 86400;
    QTest::newRow("two days, the later one chosen first")
        << QByteArrayList{kHeader + row(day) + row(day + 1), kHeader + row(0) + row(1)}
        << QStringList{"f1.plt", "f0.plt"} << QList<double>{0, 1, day, day + 1} << QList<qint64>{2}
        << voltage << QString();
    QTest::newRow("a recording going on in the next file")
        << QByteArrayList{kRecordingHeader + recordingRow(0) + recordingRow(1) +
                              "# 2023-11-14T22:13:22.000Z Continued in f1.plt\n",
                          kRecordingHeader + recordingRow(2) + recordingRow(3)}
        << QStringList{"f0.plt", "f1.plt"} << QList<double>{0, 1, 2, 3} << QList<qint64>{2}
        << current << QString();
    QTest::newRow("a recording and a file of voltages")
        << QByteArrayList{kRecordingHeader + recordingRow(0), kHeader + row(1)}
        << QStringList{"f0.plt", "f1.plt"} << QList<double>{0, 1} << QList<qint64>{1} << voltage
        << QString();
    QTest::newRow("overlapping files: the later file's earlier rows are left out")
        << QByteArrayList{kHeader + row(15) + row(25) + row(30),
                          kHeader + row(0) + row(10) + row(20)}
        << QStringList{"f1.plt", "f0.plt"} << QList<double>{0, 10, 20, 25, 30} << QList<qint64>{3}
        << voltage << "f0.plt\": 1 row was left out of the view (line 3)";
    QTest::newRow("a file without rows")
        << QByteArrayList{kHeader + row(0) + row(1), kHeader + "# nothing recorded\n"}
        << QStringList{"f1.plt", "f0.plt"} << QList<double>{0, 1} << QList<qint64>{} << voltage
        << QString();
    QTest::newRow("a file cut short before the next one")
        << QByteArrayList{kHeader + row(0) + row(1) + row(2).left(12), kHeader + row(3)}
        << QStringList{"f0.plt", "f1.plt"} << QList<double>{0, 1, 3} << QList<qint64>{2} << voltage
        << "f0.plt\" ends in the middle of line 5";
}

// The files of a recording of many days, chosen together, show as one view: in the order of
// their times whatever the order chosen, each file a piece of its own.
void TestPlotFile::severalFilesJoinInTheOrderOfTheirTimes()
{
    QFETCH(QByteArrayList, files);
    QFETCH(QStringList, order);
    QFETCH(QList<double>, kept);
    QFETCH(QList<qint64>, gaps);
    QFETCH(int, shown);
    QFETCH(QString, notice);
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < files.size(); ++i) {
        paths << dir.filePath(QStringLiteral("f%1.plt").arg(i));
        writeFile(paths.last(), files[i]);
    }
    const PlotFileContent read = readPlotFiles(paths);
    QCOMPARE(read.error, QString());
    QVERIFY(read.store);
    QStringList joined;
    for (const QString& file : read.files)
        joined << QFileInfo(file).fileName();
    QCOMPARE(joined, order);
    QCOMPARE(QFileInfo(read.files.first()).absolutePath(),
             QFileInfo(dir.path()).absoluteFilePath());
    QCOMPARE(rowSeconds(*read.store), kept);
    QCOMPARE(gapRows(*read.store), gaps);
    QCOMPARE(read.shownQuantity(Quantity::Current), Quantity(shown));
    if (notice.isEmpty())
        QCOMPARE(read.notice, QString());
    else
        QVERIFY2(read.notice.contains(notice), qPrintable(read.notice));
}

void TestPlotFile::damagedFilesAmongSeveralAreLeftOut_data()
{
    QTest::addColumn<QByteArrayList>("files"); // as f0.plt, f1.plt, ...; "(none)": no file
    QTest::addColumn<QStringList>("errors");   // "%1" stands for the folder
    QTest::addColumn<QList<double>>("kept");   // seconds after kStart; empty: nothing shown
    const QByteArray currents = "Time\tCH1 Current(A)\tCH2 Current(A)\tCH3 Current(A)\n";
    QTest::newRow("voltages and currents: none shown")
        << QByteArrayList{kHeader + row(0), kRecordingHeader + recordingRow(1), currents + row(2)}
        << QStringList{"\"%1/f0.plt\" holds voltages and \"%1/f2.plt\" currents"}
        << QList<double>{};
    // the rows a damaged file added before its damage must not stay in the view
    QTest::newRow("a damaged row in the later file")
        << QByteArrayList{kHeader + row(2) + row(3) + "noon\t1\t2\t3\n", kHeader + row(0) + row(1)}
        << QStringList{"\"%1/f0.plt\", line 5: \"noon\" is no time", "The other file is shown."}
        << QList<double>{0, 1};
    QTest::newRow("the middle one of three, its time going back")
        << QByteArrayList{kHeader + row(0), kHeader + row(1) + row(2) + row(1.5), kHeader + row(3)}
        << QStringList{"\"%1/f1.plt\", line 5: the time lies before the line above",
                       "The other 2 files are shown."}
        << QList<double>{0, 3};
    QTest::newRow("a file of voltages and a recording, the voltages damaged")
        << QByteArrayList{kHeader + row(0) + "noon\t1\t2\t3\n", kRecordingHeader + recordingRow(1)}
        << QStringList{"\"%1/f0.plt\", line 4: \"noon\"", "The other file is shown."}
        << QList<double>{1};
    QTest::newRow("no column line in the second file")
        << QByteArrayList{kHeader + row(0), "# psu-control plot data\n" + row(1)}
        << QStringList{"\"%1/f1.plt\", line 2: this is no plot data file",
                       "The other file is shown."}
        << QList<double>{0};
    QTest::newRow("a file gone") << QByteArrayList{kHeader + row(0), "(none)"}
                                 << QStringList{"Cannot read \"%1/f1.plt\"",
                                                "The other file is shown."}
                                 << QList<double>{0};
    QTest::newRow("every file damaged")
        << QByteArrayList{kHeader + row(0) + "x\n", kHeader + "noon\t1\t2\t3\n"}
        << QStringList{"\"%1/f0.plt\", line 4: 1 column", "\"%1/f1.plt\", line 3: \"noon\""}
        << QList<double>{};
}

// A damaged file among several is named with its line and left out; the others are shown.
void TestPlotFile::damagedFilesAmongSeveralAreLeftOut()
{
    QFETCH(QByteArrayList, files);
    QFETCH(QStringList, errors);
    QFETCH(QList<double>, kept);
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < files.size(); ++i) {
        paths << dir.filePath(QStringLiteral("f%1.plt").arg(i));
        if (files[i] != "(none)")
            writeFile(paths.last(), files[i]);
    }
    const PlotFileContent read = readPlotFiles(paths);
    QVERIFY(!read.cancelled);
    const QString folder = QFileInfo(dir.path()).absoluteFilePath();
    for (const QString& error : errors)
        QVERIFY2(read.error.contains(error.contains("%1") ? error.arg(folder) : error),
                 qPrintable(read.error));
    QCOMPARE(read.error.count('\n'), errors.size() - 1);
    if (kept.isEmpty()) {
        QVERIFY(!read.store);
        return;
    }
    QVERIFY(read.store);
    QCOMPARE(rowSeconds(*read.store), kept);
    QCOMPARE(read.files.size(), files.size() - 1);
    // what a window opened on the currents shows is what the files left hold
    const bool recordingsLeft = std::all_of(read.files.begin(), read.files.end(), [&](auto& f) {
        return files[paths.indexOf(f)].startsWith(kRecordingHeader);
    });
    QCOMPARE(read.shownQuantity(Quantity::Current),
             recordingsLeft ? Quantity::Current : Quantity::Voltage);
}

// The progress of reading several files counts the bytes of them all, and a cancel in a later
// file gives nothing.
void TestPlotFile::progressAndCancelSpanEveryFile()
{
    QTemporaryDir dir;
    // progress is reported every 2^16 lines
    constexpr int kRows = 100000;
    PlotTimeWriter times;
    QStringList paths;
    qint64 total = 0;
    for (int file = 0; file < 2; ++file) {
        QByteArray content = kHeader;
        for (int i = 0; i < kRows; ++i) {
            times.append(kStart + (file * kRows + i) * 10, content);
            content += "\t1\t2\t3\n";
        }
        paths << dir.filePath(QStringLiteral("part%1.plt").arg(file));
        writeFile(paths.last(), content);
        total += content.size();
    }
    const qint64 firstSize = QFileInfo(paths[0]).size();
    QList<qint64> reports;
    qint64 reportedTotal = 0;
    const auto record = [&](qint64 done, qint64 all) {
        reportedTotal = all;
        reports << done;
        return true;
    };
    const PlotFileContent whole = readPlotFiles(paths, record);
    QVERIFY(whole.store);
    QCOMPARE(whole.store->rowCount(), qint64(2 * kRows));
    QCOMPARE(reportedTotal, total);
    QVERIFY(std::is_sorted(reports.begin(), reports.end()));
    QVERIFY(reports.first() < firstSize && reports.last() > firstSize);

    const PlotFileContent cancelled =
        readPlotFiles(paths, [firstSize](qint64 done, qint64) { return done <= firstSize; });
    QVERIFY(cancelled.cancelled);
    QVERIFY(!cancelled.store);
    QCOMPARE(cancelled.error, QString());

    // a third file damaged at its end: the first two are read again, and the figure goes on
    QByteArray damaged = kHeader;
    for (int i = 0; i < kRows; ++i) {
        times.append(kStart + (2 * kRows + i) * 10, damaged);
        damaged += "\t1\t2\t3\n";
    }
    paths << dir.filePath(QStringLiteral("part2.plt"));
    writeFile(paths.last(), damaged + "noon\t1\t2\t3\n");
    QList<std::pair<qint64, qint64>> figures;
    const PlotFileContent withDamage = readPlotFiles(paths, [&](qint64 done, qint64 all) {
        figures.append({done, all});
        return true;
    });
    QVERIFY(withDamage.store);
    QCOMPARE(withDamage.store->rowCount(), qint64(2 * kRows));
    QVERIFY(withDamage.error.contains("part2.plt\", line 100003"));
    QVERIFY(figures.size() > 4);
    for (int i = 0; i < figures.size(); ++i) {
        QVERIFY(figures[i].first <= figures[i].second);
        QVERIFY(i == 0 || figures[i].first >= figures[i - 1].first);
    }
    QCOMPARE(figures.last().second, total + total + QFileInfo(paths[2]).size());
}

void TestPlotFile::failedOrCancelledWriteKeepsTheOldFile()
{
    const SpanOfRows rows(20000);
    const TrendSpan& span = rows.span;
    const QString path = rows.path("old.plt");
    writeFile(path, "the old content\n");
    {
        const FileSizeLimit limit(64 * 1024);
        const QString error = writePlotFile(path, span, Quantity::Voltage);
        QVERIFY2(error.contains(QFileInfo(path).absoluteFilePath()), qPrintable(error));
    }
    QCOMPARE(readAll(path), QByteArray("the old content\n"));
    int reports = 0;
    QCOMPARE(writePlotFile(path, span, Quantity::Voltage,
                           [&reports](qint64, qint64) { return ++reports < 1; }),
             QString());
    QCOMPARE(readAll(path), QByteArray("the old content\n"));
    QCOMPARE(QDir(rows.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.plt")});
    QCOMPARE(readPlotFile(rows.path("missing.plt")).error.left(13),
             QStringLiteral("Cannot read \""));
    // a named pipe would wait for a writer
    QVERIFY(QProcess::execute(QStringLiteral("mkfifo"), {rows.path("pipe.plt")}) == 0);
    QVERIFY(readPlotFile(rows.path("pipe.plt")).error.endsWith("it is not a regular file."));
}

void TestPlotFile::cancelledReadGivesNothing()
{
    const SpanOfRows rows(200000);
    const QString path = rows.path("big.plt");
    QCOMPARE(writePlotFile(path, rows.span, Quantity::Voltage), QString());
    qint64 lastDone = -1;
    const PlotFileContent content = readPlotFile(path, [&lastDone](qint64 done, qint64 total) {
        lastDone = done;
        return done < total / 2;
    });
    QVERIFY(content.cancelled);
    QVERIFY(!content.store);
    QVERIFY(content.error.isEmpty());
    QVERIFY(lastDone > 0);
}

QTEST_GUILESS_MAIN(TestPlotFile)
#include "tst_plotfile.moc"
