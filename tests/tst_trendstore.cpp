/*
 * Tests the trend store, the reduction of its rows to drawable points, and spans over its rows.
 * Helpers append steady rows or seeded random rows, and a reference reduction recomputes from
 * every row the store still holds the per-pixel first minimum and first maximum of each column.
 * Several tests require decimateTrend to match that reference point for point, over whole runs,
 * zoomed views and cut row ranges. Other tests cover column ranges, non-numbers, a clock going
 * back, clearing, break marks, spikes among a million rows, retention, memory growth and span
 * statistics. Each test builds its own store, so no state is shared between them.
 */
#include "TrendDecimation.h"
#include "TrendSpan.h"
#include "TrendStore.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr qint64 kStart = 1700000000000; // a clock reading, milliseconds since the epoch
constexpr qint64 kRowMs = 8;             // two rows per polling cycle at the fastest line rate
constexpr double kInfinity = std::numeric_limits<double>::infinity();

using Columns = QVector<QVector<QPointF>>;

// Every column of the returned row holds the same value.
TrendValues sameValues(double value)
{
    TrendValues values;
    values.fill(value);
    return values;
}

// Rows 8 ms apart with six slowly varying values between 0 and 13, as steady outputs give them.
void appendSteadyRows(TrendStore& store, qint64 count)
{
    for (qint64 i = 0; i < count; ++i) {
        // The row index comes from the store, not from i, so a second call carries on the time
        // line where the first stopped; after 100 rows the next row lies at kStart + 800.
        const qint64 row = store.rowCount();
        // The ripple rises by 0.001 per row and starts over every 1000 rows, so row 1234 gives
        // 0.234 and a first column of 12.234.
        const double ripple = double(row % 1000) * 0.001;
        store.append(kStart + row * kRowMs,
                     {12 + ripple, 5 - ripple, 3.3, 1 + ripple, 0.5, 0.1 * ripple});
    }
}

// Irregular rows: steps of 0 to 20 ms with now and then a pause of a minute, a random walk with
// noise, and now and then a value that is not a number.
void appendIrregularRows(TrendStore& store, qint64 count, quint32 seed)
{
    // A fixed seed makes a run give the same rows each time, which lets the expected reduction be
    // worked out from the same store.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(0, 20);
    std::uniform_real_distribution<double> noise(-1, 1);
    qint64 time = kStart;
    TrendValues walk = sameValues(0);
    for (qint64 i = 0; i < count; ++i) {
        // About one step in 5000 is a one-minute pause; a step of 0 gives two rows with the same
        // time.
        time += random() % 5000 == 0 ? 60000 : step(random);
        TrendValues values;
        for (size_t c = 0; c < values.size(); ++c) {
            // Each column drifts by at most 0.1 per row, and its value adds noise of up to 1
            // either way; about one value in 1000 is not a number.
            walk[c] += noise(random) * 0.1;
            values[c] = random() % 1000 == 0 ? qQNaN() : walk[c] + noise(random);
        }
        store.append(time, values);
    }
}

// The view runs from the first to the last row time, over all columns unless a column range is
// given.
TrendViewRequest wholeRun(const TrendStore& store, int pixels, int firstColumn = 0,
                          int columnCount = kTrendColumns)
{
    return {store.firstTime(), store.lastTime(), pixels, firstColumn, columnCount};
}

// The reduction worked out from every row the store holds: rows grouped by pixel, and per pixel
// and column the first smallest and first largest number in the order they occurred.
Columns referenceReduction(const TrendStore& store, const TrendViewRequest& view)
{
    // There is one point list per requested column, with list 0 for firstColumn.
    Columns points(view.columnCount);
    // qMax keeps the divisor at least 1 ms when from equals to; 1000 pixels over 10000 ms gives
    // 0.1 pixel per ms.
    const double pixelsPerMs = view.pixels / double(qMax<qint64>(view.to - view.from, 1));
    // A time equal to `to` would fall on pixel `pixels`, so it is clamped onto the last pixel:
    // 10000 ms at 0.1 pixel per ms gives 1000, which becomes 999.
    const auto pixelOf = [&](qint64 time) {
        return int(qBound(0.0, std::floor(static_cast<double>(time - view.from) * pixelsPerMs),
                          view.pixels - 1.0));
    };
    // Rows of the pixel being collected, in store order.
    QVector<qint64> group;
    const auto emitGroup = [&] {
        // An empty group, as at the final flush when no row was in range, adds nothing.
        for (int i = 0; i < view.columnCount && !group.isEmpty(); ++i) {
            qint64 minRow = -1;
            qint64 maxRow = -1;
            for (const qint64 row : group) {
                const double value = store.row(row).values[size_t(view.firstColumn + i)];
                // Non-numbers are skipped, so they never become an extreme.
                if (std::isnan(value))
                    continue;
                // The strict comparisons keep the first row among equal extremes.
                if (minRow < 0 || value < store.row(minRow).values[size_t(view.firstColumn + i)])
                    minRow = row;
                if (maxRow < 0 || value > store.row(maxRow).values[size_t(view.firstColumn + i)])
                    maxRow = row;
            }
            // A group whose values in this column are all non-numbers gives no point for it.
            if (minRow < 0)
                continue;
            const double min = store.row(minRow).values[size_t(view.firstColumn + i)];
            const double max = store.row(maxRow).values[size_t(view.firstColumn + i)];
            const auto first = static_cast<double>(store.row(group.first()).time);
            // A single row needs just one point, since its smallest and largest are the same.
            if (group.size() == 1) {
                points[i].append(QPointF(first, min));
                continue;
            }
            const auto last = static_cast<double>(store.row(group.last()).time);
            // The two points take the times of the group's first and last rows, and the extreme
            // that came first goes first. For values 5, 1, 9 the minimum comes first, giving
            // (first, 1) and (last, 9); for values 9, 1 it gives (first, 9) and (last, 1).
            points[i].append(QPointF(first, minRow <= maxRow ? min : max));
            points[i].append(QPointF(last, minRow <= maxRow ? max : min));
        }
        group.clear();
    };
    // Only rows that the finest level still keeps are reduced, and only inside the request's row
    // range.
    for (qint64 row = qMax(store.firstKept(0), view.firstRow);
         row < qMin(store.rowCount(), view.endRow); ++row) {
        const qint64 time = store.row(row).time;
        if (time < view.from || time > view.to)
            continue;
        // A group ends once a row falls on a different pixel from the group's last row.
        if (!group.isEmpty() && pixelOf(store.row(group.last()).time) != pixelOf(time))
            emitGroup();
        group.append(row);
    }
    // This flushes the group the loop left open.
    emitGroup();
    return points;
}

// An empty list gives minus infinity.
double largest(const QVector<QPointF>& points)
{
    double result = -kInfinity;
    for (const QPointF& point : points)
        result = qMax(result, point.y());
    return result;
}

// An empty list gives plus infinity.
double smallest(const QVector<QPointF>& points)
{
    double result = kInfinity;
    for (const QPointF& point : points)
        result = qMin(result, point.y());
    return result;
}

// Drawable at `pixels` wide: in time order, within [from, to], at most two points per pixel.
void checkDrawable(const QVector<QPointF>& points, const TrendViewRequest& view)
{
    // At most two points per pixel are allowed, matching the two extremes kept per group.
    QVERIFY(points.size() <= 2 * view.pixels);
    for (int i = 1; i < points.size(); ++i)
        QVERIFY(points.at(i - 1).x() <= points.at(i).x());
    QVERIFY(!points.isEmpty());
    QCOMPARE(points.first().x(), double(view.from));
    QCOMPARE(points.last().x(), double(view.to));
}

} // namespace

// Each slot is one test, and each _data slot supplies the rows for the slot of the same name.
class TestTrendStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void appendKeepsRowsAndRanges();
    void nonNumbersStayOutOfRanges();
    void clockGoingBackKeepsTimeOrder();
    void clearEmptiesEverything();
    void breaksAreKeptOncePerPlaceAndBounded();
    void fewRowsAreDrawnExactly_data();
    void fewRowsAreDrawnExactly();
    void reductionMatchesEveryRow_data();
    void reductionMatchesEveryRow();
    void spikeSurvivesAmongMillions_data();
    void spikeSurvivesAmongMillions();
    void historyKeepsWholeRunVisible();
    void spanFollowsRowsAndKeepsStatistics();
    void memoryStaysBoundedForAWeek();
};

void TestTrendStore::appendKeepsRowsAndRanges()
{
    TrendStore store;
    QVERIFY(store.isEmpty());
    QVERIFY(store.columnRange(0).isEmpty());

    // Any append must change the revision, so a viewer can tell that the store has changed.
    const quint64 before = store.revision();
    store.append(kStart, {12.5, 5, 3.3, 0.125, 1, 0});
    QVERIFY(store.revision() != before);
    store.append(kStart + 16, {30.001, 4, 3.3, 0.1, 2, 0});
    store.append(kStart + 33, {0.5, 6, 3.3, 0.2, 3, 0});

    QCOMPARE(store.rowCount(), qint64(3));
    QCOMPARE(store.firstTime(), kStart);
    QCOMPARE(store.lastTime(), kStart + 33);
    QCOMPARE(store.row(0).values[0], 12.5);
    QCOMPARE(store.row(1).values[0], 30.001);
    QCOMPARE(store.row(1).time, kStart + 16);
    // Column 0 held 12.5, 30.001 and 0.5, so its range is {0.5, 30.001}.
    const TrendRange expected[] = {{0.5, 30.001}, {4, 6}, {3.3, 3.3}, {0.1, 0.2}, {1, 3}, {0, 0}};
    for (int c = 0; c < kTrendColumns; ++c) {
        QCOMPARE(store.columnRange(c).min, expected[c].min);
        QCOMPARE(store.columnRange(c).max, expected[c].max);
    }
}

void TestTrendStore::nonNumbersStayOutOfRanges()
{
    TrendStore store;
    // A non-number or an infinity leaves a column's range empty.
    store.append(kStart, {qQNaN(), kInfinity, -kInfinity, 1, 1, 1});
    QVERIFY(store.columnRange(0).isEmpty());
    QVERIFY(store.columnRange(1).isEmpty());
    // The infinite value has been stored as a non-number.
    QVERIFY(std::isnan(store.row(0).values[1]));

    store.append(kStart + 8, {2, 3, 4, 1, 1, 1});
    QCOMPARE(store.columnRange(1).max, 3.0);
    const Columns points = decimateTrend(store, wholeRun(store, 100));
    // Two rows 8 ms apart across 100 pixels give 12.5 pixels per ms, so they land on pixels 0 and
    // 99. Column 1 gets a point only for the second row, while column 3 gets one point per row.
    QCOMPARE(points.at(1), QVector<QPointF>({{double(kStart + 8), 3.0}}));
    QCOMPARE(points.at(3).size(), 2);
}

void TestTrendStore::clockGoingBackKeepsTimeOrder()
{
    TrendStore store;
    store.append(kStart, sameValues(1));
    // A row dated an hour earlier takes the previous row's time, so row times never go back.
    store.append(kStart - 3600000, sameValues(2));
    store.append(kStart + 10, sameValues(3));
    QCOMPARE(store.row(1).time, kStart);
    QCOMPARE(store.lastTime(), kStart + 10);
}

void TestTrendStore::clearEmptiesEverything()
{
    TrendStore store;
    appendSteadyRows(store, 5000);
    const quint64 before = store.revision();
    store.clear();

    QVERIFY(store.revision() != before);
    QVERIFY(store.isEmpty());
    // Clearing leaves one level and no memory in use.
    QCOMPARE(store.levelCount(), 1);
    QCOMPARE(store.memoryBytes(), qint64(0));
    QVERIFY(store.columnRange(0).isEmpty());
    // A store with no rows reduces to empty lists, even for a view with width.
    QVERIFY(decimateTrend(store, {kStart, kStart + 1000, 100, 0, 3}).at(0).isEmpty());

    // The first time after clearing is the new row's time, so nothing of the earlier run is left.
    store.append(kStart + 99999, sameValues(7));
    QCOMPARE(store.firstTime(), kStart + 99999);
    QCOMPARE(store.columnRange(2).min, 7.0);
    QCOMPARE(store.columnRange(2).max, 7.0);
}

// A break counts between two rows only: none before the first row, one for several marks in a
// row. Their number stays bounded whatever a damaged file holds.
void TestTrendStore::breaksAreKeptOncePerPlaceAndBounded()
{
    TrendStore store;
    // A mark before the first row is not counted.
    store.markGap();
    store.append(kStart, sameValues(1));
    // Two marks with no row between them count as one break.
    store.markGap();
    store.markGap();
    store.append(kStart + 500, sameValues(2));
    store.append(kStart + 600, sameValues(3));
    QCOMPARE(store.gaps().size(), size_t(1));
    // The break is recorded at the row after it, together with the times of the rows on either
    // side.
    QCOMPARE(store.gaps()[0].row, qint64(1));
    QCOMPARE(store.gaps()[0].timeBefore, kStart);
    QCOMPARE(store.gaps()[0].timeAfter, kStart + 500);

    // Each pass adds one break. Past kMaxGaps the count stops growing.
    for (qint64 i = 0; i < TrendStore::kMaxGaps + 10; ++i) {
        store.markGap();
        store.append(kStart + 1000 + i, sameValues(4));
    }
    QCOMPARE(qint64(store.gaps().size()), TrendStore::kMaxGaps);
    store.clear();
    QVERIFY(store.gaps().empty());
    QCOMPARE(store.memoryBytes(), qint64(0));
    // Rows appended with no mark add no break.
    store.append(kStart, sameValues(1));
    store.append(kStart + 1, sameValues(1));
    QVERIFY(store.gaps().empty());
}

void TestTrendStore::fewRowsAreDrawnExactly_data()
{
    QTest::addColumn<int>("rows");
    // The counts lie on either side of the powers of eight 8, 64 and 512.
    for (const int rows : {1, 2, 7, 8, 9, 64, 65, 512, 513, 1000})
        QTest::addRow("%d rows", rows) << rows;
}

void TestTrendStore::fewRowsAreDrawnExactly()
{
    QFETCH(int, rows);
    TrendStore store;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> number(-10, 10);
    for (qint64 row = 0; row < rows; ++row) {
        TrendValues values;
        for (double& v : values)
            v = random() % 10 == 0 ? qQNaN() : number(random);
        store.append(kStart + row * kRowMs, values);
    }
    // fewer rows than pixels, evenly spread: at most one row per pixel
    const TrendViewRequest view = wholeRun(store, 4000, 3, 3);
    const Columns points = decimateTrend(store, view);
    // With one row per pixel, the reduction must return each number row unchanged. For example,
    // 1000 rows 8 ms apart span 7992 ms, and at 4000 pixels that puts the rows about 4 pixels
    // apart.
    for (int i = 0; i < view.columnCount; ++i) {
        QVector<QPointF> expected;
        for (qint64 row = 0; row < rows; ++row) {
            const double value = store.row(row).values[size_t(view.firstColumn + i)];
            if (!std::isnan(value))
                expected.append(QPointF(static_cast<double>(store.row(row).time), value));
        }
        QCOMPARE(points.at(i), expected);
    }
}

void TestTrendStore::reductionMatchesEveryRow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<double>("fromShare"); // view range as shares of the run's time span
    QTest::addColumn<double>("toShare");
    QTest::addColumn<qint64>("firstRow"); // the rows taken: firstRow .. endRow - 1
    QTest::addColumn<qint64>("endRow");
    // The largest qint64 as endRow lifts the row limit, since the reduction stops at rowCount
    // anyway.
    const qint64 all = std::numeric_limits<qint64>::max();
    QTest::newRow("whole run, 997 pixels") << 200000 << 997 << 0.0 << 1.0 << qint64(0) << all;
    QTest::newRow("whole run, 3 pixels") << 200000 << 3 << 0.0 << 1.0 << qint64(0) << all;
    QTest::newRow("whole run, 1 pixel") << 200000 << 1 << 0.0 << 1.0 << qint64(0) << all;
    QTest::newRow("more pixels than rows") << 3000 << 5000 << 0.0 << 1.0 << qint64(0) << all;
    QTest::newRow("zoomed into the middle") << 200000 << 800 << 0.4 << 0.41 << qint64(0) << all;
    QTest::newRow("zoomed, uneven edges") << 200000 << 333 << 0.123 << 0.789 << qint64(0) << all;
    QTest::newRow("rows cut inside buckets")
        << 200000 << 997 << 0.0 << 1.0 << qint64(12345) << qint64(150001);
    QTest::newRow("rows cut, zoomed")
        << 200000 << 500 << 0.05 << 0.7 << qint64(4097) << qint64(100003);
    // An equal first and end row selects no rows, so every column comes out empty.
    QTest::newRow("no rows") << 200000 << 500 << 0.0 << 1.0 << qint64(777) << qint64(777);
}

void TestTrendStore::reductionMatchesEveryRow()
{
    QFETCH(int, rows);
    QFETCH(int, pixels);
    QFETCH(double, fromShare);
    QFETCH(double, toShare);
    QFETCH(qint64, firstRow);
    QFETCH(qint64, endRow);
    TrendStore store;
    appendIrregularRows(store, rows, 42);
    // Shares turn into times by truncation; over a span of 1000000 ms, 0.123 gives first time +
    // 123000.
    const double span = double(store.lastTime() - store.firstTime());
    const TrendViewRequest view{store.firstTime() + qint64(span * fromShare),
                                store.firstTime() + qint64(span * toShare),
                                pixels,
                                0,
                                kTrendColumns,
                                firstRow,
                                endRow};
    // The store's reduction must equal the one worked out from every row.
    QCOMPARE(decimateTrend(store, view), referenceReduction(store, view));
}

void TestTrendStore::spikeSurvivesAmongMillions_data()
{
    QTest::addColumn<qint64>("spikeRow");
    // first and last rows, block boundaries of the rows, bucket boundaries of several levels
    for (const qint64 row : {0, 1023, 1024, 4095, 4096, 262143, 262144, 700001, 1048575})
        QTest::addRow("row %lld", row) << row;
}

void TestTrendStore::spikeSurvivesAmongMillions()
{
    QFETCH(qint64, spikeRow);
    constexpr qint64 kRows = qint64(1) << 20;
    TrendStore store;
    // The steady rows, the spike and the remaining steady rows together make exactly kRows rows.
    appendSteadyRows(store, spikeRow);
    TrendValues spike = sameValues(1);
    // Steady rows keep column 1 between 4 and 5 and column 4 at 0.5, so 1000 and -1000 can only
    // come from the spike.
    spike[1] = 1000;
    spike[4] = -1000;
    store.append(kStart + spikeRow * kRowMs, spike);
    appendSteadyRows(store, kRows - spikeRow - 1);

    const TrendViewRequest view = wholeRun(store, 1000);
    const Columns points = decimateTrend(store, view);
    QCOMPARE(largest(points.at(1)), 1000.0);
    QCOMPARE(smallest(points.at(4)), -1000.0);
    for (const QVector<QPointF>& column : points)
        checkDrawable(column, view);

    // a view that ends just before the spike does not show it
    if (spikeRow > 0) {
        // The view ends at the row before the spike; steady values stay below 10, so seeing 10 or
        // more would mean the spike leaked in.
        const TrendViewRequest before{store.firstTime(), store.row(spikeRow - 1).time, 500, 0, 6};
        QVERIFY(largest(decimateTrend(store, before).at(1)) < 10);
    }
}

// A long run with tiny retention: old rows live on only in buckets, yet the plot still spans the
// whole run, keeps old extremes, and shows the recent rows exactly.
void TestTrendStore::historyKeepsWholeRunVisible()
{
    // The store is built with the smallest retention values, so old rows are dropped early.
    TrendStore store(TrendRetention{{1, 1, 1}});
    appendSteadyRows(store, 100);
    TrendValues spike = sameValues(1);
    spike[0] = 99;
    store.append(kStart + 100 * kRowMs, spike);
    appendSteadyRows(store, 300000);

    // The spike at row 100 is gone from the finest level, so the 99 found below must come from
    // coarser levels.
    QVERIFY(store.firstKept(0) > 100);
    QVERIFY(store.firstKept(1) > 0);
    QVERIFY(store.firstKept(2) > 0);
    QCOMPARE(store.firstKept(kTrendHistoryLevel), qint64(0));
    // The store must use less than a twentieth of the memory the raw rows would take.
    QVERIFY(store.memoryBytes() < 300000 * qint64(sizeof(TrendRow)) / 20);

    const TrendViewRequest whole = wholeRun(store, 1000);
    const Columns points = decimateTrend(store, whole);
    QCOMPARE(largest(points.at(0)), 99.0);
    for (const QVector<QPointF>& column : points)
        checkDrawable(column, whole);

    // from the first row that every fine level still holds, at a history bucket's start
    const qint64 historySpan = qint64(1) << (3 * kTrendHistoryLevel);
    qint64 keptRow = store.firstKept(0);
    for (int level = 1; level < kTrendHistoryLevel; ++level)
        keptRow = qMax(keptRow, store.firstKept(level) << (3 * level));
    keptRow = (keptRow + historySpan - 1) / historySpan * historySpan;
    const TrendViewRequest recent{store.row(keptRow).time, store.lastTime(), 700, 0, 6};
    // From that row on, every fine level still holds its data, so the reduction must match the
    // reference exactly.
    QCOMPARE(decimateTrend(store, recent), referenceReduction(store, recent));
}

// A week of polling at 38400 baud is about 7.4 x 10^7 rows. Once the fine levels hold their
// recent hours, only the history grows; its rate, from a run of a few seconds, bounds the week.
void TestTrendStore::memoryStaysBoundedForAWeek()
{
    constexpr qint64 kWeekRows = 74000000;
    constexpr qint64 kLimit = qint64(256) << 20;
    // The fine levels count as full after their last retention entry plus 2^22 more rows.
    const qint64 fineLevelsFull = TrendRetention().recentRows.back() + (qint64(1) << 22);
    constexpr qint64 kMoreRows = qint64(1) << 22;

    TrendStore store;
    appendSteadyRows(store, fineLevelsFull);
    const qint64 bytesWhenFull = store.memoryBytes();
    appendSteadyRows(store, kMoreRows);
    // Growth per row is measured over the 2^22 rows added after the fine levels were full.
    const double bytesPerRow = double(store.memoryBytes() - bytesWhenFull) / kMoreRows;

    QVERIFY2(bytesPerRow < 0.5, qPrintable(QString::number(bytesPerRow)));
    // The growth rate is scaled to a week; 0.4 bytes per row over 7 x 10^7 further rows would add
    // about 28 MB.
    const double weekBytes =
        static_cast<double>(bytesWhenFull) + bytesPerRow * double(kWeekRows - fineLevelsFull);
    QVERIFY2(weekBytes < kLimit, qPrintable(QString::number(weekBytes / 1048576) + " MB"));
    // The finest level still holds at least its retention of recent rows, but it has already
    // dropped the oldest ones.
    QVERIFY(store.rowCount() - store.firstKept(0) >= TrendRetention().recentRows[0]);
    QVERIFY(store.firstKept(0) > 0);
}

// A span's statistics are those of its rows, as every row gives them: at opening from the
// store's totals, then from each row that joins; a cleared channel starts afresh, and once the
// span stops following, new rows stay out.
void TestTrendStore::spanFollowsRowsAndKeepsStatistics()
{
    TrendStore store;
    appendIrregularRows(store, 3000, 7);
    TrendSpan span;
    span.open(store, 3);
    const auto expected = [&store, &span](int channel) {
        SpanStatistics statistics;
        // Channel n reads column 2 + n, so channels 1 to 3 cover columns 3 to 5.
        for (qint64 row = span.firstRow(channel); row < span.endRow(); ++row)
            statistics.take(store.row(row).time, store.row(row).values[size_t(2 + channel)]);
        return statistics;
    };
    const auto check = [&](int channel) {
        const SpanStatistics actual = span.statistics(channel);
        const SpanStatistics wanted = expected(channel);
        QCOMPARE(actual.count, wanted.count);
        QCOMPARE(actual.min, wanted.min);
        QCOMPARE(actual.max, wanted.max);
        QVERIFY(qAbs(actual.mean() - wanted.mean()) < 1e-9);
    };
    for (int channel = 1; channel <= 3; ++channel)
        check(channel);

    appendIrregularRows(store, 500, 8);
    // The first catch-up takes in the 500 new rows and reports it; the second finds nothing new.
    QVERIFY(span.catchUp());
    QVERIFY(!span.catchUp());
    QCOMPARE(span.endRow(), qint64(3500));
    // Clearing one channel empties only that channel's statistics; the span still begins at row 0.
    span.clearChannel(1);
    QVERIFY(span.statistics(1).isEmpty());
    QCOMPARE(span.beginRow(), qint64(0));
    appendIrregularRows(store, 100, 9);
    span.catchUp();
    // The cleared channel starts again with the first row that joins after the clear, which is row
    // 3500.
    QCOMPARE(span.firstRow(1), qint64(3500));
    QCOMPARE(span.statistics(1).firstTime, store.row(3500).time);
    for (int channel = 1; channel <= 3; ++channel)
        check(channel);

    // After the span stops following, new rows leave the catch-up with nothing to do, and the
    // span's end stays at 3600.
    span.stopFollowing();
    appendIrregularRows(store, 100, 10);
    QVERIFY(!span.catchUp());
    QCOMPARE(span.endRow(), qint64(3600));
    // The span's request for channel 1 must reduce to what the reference gets from the same
    // request.
    QCOMPARE(decimateTrend(store, span.request(1, store.firstTime(), store.lastTime(), 1000)),
             referenceReduction(store, span.request(1, store.firstTime(), store.lastTime(), 1000)));
}

// The store tests need no widgets, so no GUI application is created.
QTEST_GUILESS_MAIN(TestTrendStore)
#include "tst_trendstore.moc"
