#include "ErrorReport.h"
#include "PlotLook.h"
#include "PlotMarkers.h"
#include "ScanValuePlot.h"
#include "ScpiCommands.h"
#include "TFormVAWindow.h"
#include "TForm_Main.h"
#include "TrendPlot.h"
#include "support/FakeSerialPort.h"
#include "support/FileSizeLimit.h"
#include "support/InstrumentProbe.h"
#include "support/MainWindowOnFakePort.h"
#include "support/UnnamedControls.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <qwt_plot_canvas.h>
#include <qwt_scale_widget.h>

namespace {

constexpr qint64 kStart = 1700000000000;

QwtInterval axisRange(const QwtPlot& plot, int axis)
{
    return plot.axisInterval(axis);
}

// the plot window on a store of its own, shown
struct Window
{
    TrendStore store;
    TFormVAWindow window{QString()};

    explicit Window(Quantity quantity = Quantity::Voltage)
    {
        window.openTrend(store, quantity);
        window.show();
    }
    // one row with the same value in every channel of both quantities, 20 ms after the last
    void append(double value)
    {
        TrendValues values;
        values.fill(value);
        store.append(kStart + store.rowCount() * 20, values);
    }
    // rows of these values, taken into the window
    void feed(std::initializer_list<double> values)
    {
        for (const double value : values)
            append(value);
        window.refreshIfChanged();
    }
    QToolButton* button(const char* name)
    {
        return window.findChild<QToolButton*>(QLatin1String(name));
    }
    ScanValuePlot& plot() { return window.plot(); }
};

QStringList g_errors;

} // namespace

class TestPlotWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        ErrorReport::setPresenter([](const QString& text) { g_errors << text; });
    }
    void init() { g_errors.clear(); }
    void opensFromEachTrendPlot_data();
    void opensFromEachTrendPlot();
    void feedsWhileShownOnly();
    void clearEmptiesChannel1Only();
    void liveLegendIsWrittenAtMostOnceASecond();
    void autoScaleFitsOrKeepsAxes_data();
    void autoScaleFitsOrKeepsAxes();
    void zoomButtonsAndTracking();
    void keptRangesAreFittedWhereTheyShowNoRow_data();
    void keptRangesAreFittedWhereTheyShowNoRow();
    void absurdReadingsKeepTheValueAxisUsable_data();
    void absurdReadingsKeepTheValueAxisUsable();
    void cursorTexts_data();
    void cursorTexts();
    void toggleButtonsShowAndHide_data();
    void toggleButtonsShowAndHide();
    void timesShowTheDateOverMoreThanADay_data();
    void timesShowTheDateOverMoreThanADay();
    void limitLinesComeIntoViewAndTakeTypedValues();
    void linesAndAxesFollowTheMouse();
    void curvesBreakWhereTheRowsBreak();
    void zoomRectangleZoomsToTheBox();
    void hiddenChannelStaysHiddenAfterReopening();
    void dataFilesSaveAndLoad();
    void severalFilesLoadAsOneView();
    void recordingShowsTheQuantityOpenedOn_data();
    void recordingShowsTheQuantityOpenedOn();
    void fileDialogsStartInTheDataFolder_data();
    void fileDialogsStartInTheDataFolder();
    void failuresAreReportedAndChangeNothing();
    void imagesInEveryFormat_data();
    void imagesInEveryFormat();
    void printsThroughTheRenderer();
    void everyControlIsNamed();
};

void TestPlotWindow::opensFromEachTrendPlot_data()
{
    QTest::addColumn<QString>("plotName");
    QTest::addColumn<bool>("measured"); // measurements arrived before the opening
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("shown"); // the value the window shows of channel 2
    QTest::newRow("voltage, at start") << "iPlotVoltage" << false << "Voltage(V)" << 5.5;
    QTest::newRow("voltage, measured") << "iPlotVoltage" << true << "Voltage(V)" << 5.5;
    QTest::newRow("current, at start") << "iPlotCurrent" << false << "Current(A)" << 0.25;
    QTest::newRow("current, measured") << "iPlotCurrent" << true << "Current(A)" << 0.25;
}

// A double-click on a trend plot opens the window modally on that plot's quantity: empty at
// start, filling as replies arrive while it is open.
void TestPlotWindow::opensFromEachTrendPlot()
{
    QFETCH(QString, plotName);
    QFETCH(bool, measured);
    QFETCH(QString, title);
    QFETCH(double, shown);
    MainWindowOnFakePort bench;
    FakeSerialPort* port = bench.port;
    Instrument& instrument = bench.instrument;
    TForm_Main& main = bench.window;
    const auto reply = [&](const QByteArray& command, const QByteArray& line) {
        InstrumentProbe::startExchange(instrument, {command, "next\n"});
        port->receive(line + '\n');
    };
    if (measured) {
        reply(Scpi::kMeasureVoltages, "1.000,5.500,3.300");
        reply(Scpi::kMeasureCurrents, "0.100,0.250,0.300");
    }
    auto* window = main.findChild<TFormVAWindow*>();
    qint64 rowsAtOpening = -1;
    QTimer::singleShot(0, window, [&] {
        QVERIFY(window->isModal() && window->isVisible());
        rowsAtOpening = window->span().endRow();
        reply(Scpi::kMeasureVoltages, "1.000,5.500,3.300");
        reply(Scpi::kMeasureCurrents, "0.100,0.250,0.300");
        window->refreshIfChanged();
        window->reject();
    });
    QWidget* plot = main.findChild<QWidget*>(plotName);
    QTest::mouseDClick(plot, Qt::LeftButton, {}, plot->rect().center());

    QCOMPARE(rowsAtOpening, qint64(measured ? 2 : 0));
    QCOMPARE(window->plot().title().text(), title);
    QCOMPARE(window->span().endRow(), rowsAtOpening + 2);
    QCOMPARE(window->span().statistics(2).max, shown);
}

// While the window is shown, rows appended join it; once closed, its rows stay as they were
// until the next opening, which shows every row again.
void TestPlotWindow::feedsWhileShownOnly()
{
    Window w;
    w.feed({1});
    QCOMPARE(w.window.span().endRow(), qint64(1));
    w.append(2);
    w.window.reject();
    QCOMPARE(w.window.span().endRow(), qint64(2));
    w.append(3);
    w.window.refreshIfChanged();
    QCOMPARE(w.window.span().endRow(), qint64(2));
    QCOMPARE(w.window.span().statistics(1).max, 2.0);
    w.window.openTrend(w.store, Quantity::Voltage);
    QCOMPARE(w.window.span().endRow(), qint64(3));
    QCOMPARE(w.window.span().statistics(1).max, 3.0);
}

void TestPlotWindow::clearEmptiesChannel1Only()
{
    Window w;
    // rows that arrived since the last frame are cleared with the others
    for (double value : {1, 2, 3})
        w.append(value);
    w.button("sbClear")->click();
    QVERIFY(w.window.span().statistics(1).isEmpty());
    QCOMPARE(w.window.span().statistics(2).count, qint64(3));
    QCOMPARE(w.window.span().statistics(3).count, qint64(3));
    QVERIFY(w.plot().legendText().endsWith("Channel 3\t3.000\t1.000\t2.000"));
    QCOMPARE(w.store.rowCount(), qint64(3)); // the trend keeps its rows
    w.append(7);
    w.window.refreshIfChanged();
    QCOMPARE(w.window.span().statistics(1).min, 7.0);
    QCOMPARE(w.window.span().statistics(2).min, 1.0);
}

// New rows come at every frame; the legend's table is laid out anew only once a second, and
// what a second held back is written when it is up, or when the plot is printed or saved.
void TestPlotWindow::liveLegendIsWrittenAtMostOnceASecond()
{
    Window w;
    const auto footerShows = [&](const char* value) {
        return w.plot().footer().text().contains(QLatin1String(value));
    };
    w.feed({1});
    QVERIFY(footerShows("1.000"));
    w.feed({5});
    QVERIFY(w.plot().legendText().contains("5.000"));
    QVERIFY(!footerShows("5.000"));
    auto* timer = w.plot().findChild<QTimer*>(QStringLiteral("legendTimer"));
    QVERIFY(timer && timer->isActive());
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QVERIFY(footerShows("5.000"));

    w.feed({9});
    QVERIFY(!footerShows("9.000"));
    QTemporaryDir folder;
    QVERIFY(w.plot().saveImage(folder.filePath(QStringLiteral("plot.png")), "png").isEmpty());
    QVERIFY(footerShows("9.000"));
}

void TestPlotWindow::autoScaleFitsOrKeepsAxes_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<bool>("fitsY");
    QTest::newRow("no points") << QVector<double>{} << false;
    QTest::newRow("all equal") << QVector<double>{4, 4, 4} << false;
    QTest::newRow("spread") << QVector<double>{4, -1, 9} << true;
}

void TestPlotWindow::autoScaleFitsOrKeepsAxes()
{
    QFETCH(QVector<double>, values);
    QFETCH(bool, fitsY);
    Window w;
    for (const double value : values)
        w.append(value);
    w.window.refreshIfChanged();
    w.button("sbZoomIn")->click(); // moves the axes off the data
    const QwtInterval before = axisRange(w.plot(), QwtPlot::yLeft);
    w.button("sbResume")->click();
    QCOMPARE(axisRange(w.plot(), QwtPlot::yLeft), fitsY ? QwtInterval(-1, 9) : before);
    if (values.size() > 1)
        QCOMPARE(axisRange(w.plot(), QwtPlot::xBottom),
                 QwtInterval(kStart, kStart + 20 * (values.size() - 1)));
}

// A garbled reply or a damaged file can bring values no supply reads; the value axes, of the
// window and of the trend plots, stay finite and keep their ticks whatever the operator does.
void TestPlotWindow::absurdReadingsKeepTheValueAxisUsable_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::newRow("largest double") << QVector<double>{1, 1.7e308};
    QTest::newRow("both ends") << QVector<double>{-1.7e308, 1.7e308};
    QTest::newRow("all beyond") << QVector<double>{1e300, 1e301};
    QTest::newRow("instrument overflow mark") << QVector<double>{0, 9.9e37};
    QTest::newRow("sum beyond the largest double") << QVector<double>{1.7e308, 1.7e308};
}

void TestPlotWindow::absurdReadingsKeepTheValueAxisUsable()
{
    QFETCH(QVector<double>, values);
    Window w;
    for (const double value : values)
        w.append(value);
    w.window.refreshIfChanged();
    TrendPlot trend(w.store, 0, QwtInterval(0, 100));
    trend.refresh();
    const auto usable = [](QwtPlot& plot) {
        plot.updateAxes();
        const QwtInterval range = axisRange(plot, QwtPlot::yLeft);
        return std::isfinite(range.width()) && range.width() > 0 &&
               plot.axisScaleDiv(QwtPlot::yLeft).ticks(QwtScaleDiv::MajorTick).size() >= 2;
    };
    QVERIFY(usable(trend));
    QVERIFY(usable(w.plot())); // tracking
    // exponent form, or a dash for a mean beyond the largest double
    QVERIFY2(!w.plot().legendText().contains("inf", Qt::CaseInsensitive),
             qPrintable(w.plot().legendText()));
    w.button("sbResume")->click();
    QVERIFY(usable(w.plot()));
    for (int click = 0; click < 60; ++click)
        w.button("sbZoomIn")->click();
    QVERIFY(usable(w.plot()));
    // the time axis stops at the years dates can be written for
    const QwtInterval time = axisRange(w.plot(), QwtPlot::xBottom);
    QVERIFY(QDateTime::fromMSecsSinceEpoch(qint64(time.minValue())).isValid());
    QVERIFY(QDateTime::fromMSecsSinceEpoch(qint64(time.maxValue())).date().year() <= 9999);
}

// Zoom out magnifies and Zoom in widens, both about the centre, and both stop the axes from
// following new rows; Resume tracking makes them follow again.
void TestPlotWindow::zoomButtonsAndTracking()
{
    Window w;
    w.feed({0, 10});
    // tracking keeps a margin of 5 % above and below the traces
    QLabel* paused = w.window.findChild<QLabel*>(QStringLiteral("pausedNotice"));
    QVERIFY(w.plot().isTracking());
    QVERIFY(!paused->isVisible());
    QCOMPARE(axisRange(w.plot(), QwtPlot::yLeft), QwtInterval(-0.5, 10.5));
    w.button("sbZoomOut")->click();
    QVERIFY(!w.plot().isTracking());
    QVERIFY(paused->isVisible());
    QCOMPARE(axisRange(w.plot(), QwtPlot::yLeft), QwtInterval(2.25, 7.75));
    w.button("sbZoomIn")->click();
    w.button("sbZoomIn")->click();
    QCOMPARE(axisRange(w.plot(), QwtPlot::yLeft), QwtInterval(-6, 16));
    w.append(30);
    w.window.refreshIfChanged();
    QCOMPARE(axisRange(w.plot(), QwtPlot::yLeft), QwtInterval(-6, 16));
    w.button("sbTrack")->click();
    QVERIFY(w.plot().isTracking());
    QVERIFY(!paused->isVisible());
    QCOMPARE(axisRange(w.plot(), QwtPlot::yLeft), QwtInterval(-1.5, 31.5));
}

void TestPlotWindow::keptRangesAreFittedWhereTheyShowNoRow_data()
{
    QTest::addColumn<QString>("change"); // what happens while tracking is paused
    QTest::addColumn<bool>("fitted");
    QTest::newRow("kept ranges show rows") << "reopen" << false;
    QTest::newRow("kept ranges show none") << "move away, reopen" << true;
    // Zoom in widens: pressed often, the time axis spans ten thousand years
    QTest::newRow("rows squeezed into a pixel") << "widen, reopen" << true;
    QTest::newRow("time range empty") << "empty time range, reopen" << true;
    QTest::newRow("value range beyond readings") << "huge values, reopen" << true;
    QTest::newRow("file of other times loaded") << "load" << true;
}

// Tracking paused keeps the axes' ranges across openings and loads, as long as they show any of
// the rows; ranges that show none, or are no ranges an axis can show, are fitted to the rows.
// Tracking stays paused either way.
void TestPlotWindow::keptRangesAreFittedWhereTheyShowNoRow()
{
    QFETCH(QString, change);
    QFETCH(bool, fitted);
    Window w;
    w.feed({1, 2, 3, 4});
    w.button("sbZoomIn")->click(); // widens the view: it still shows every row
    const QwtInterval kept = axisRange(w.plot(), QwtPlot::xBottom);
    w.window.reject();
    if (change.startsWith("widen"))
        for (int click = 0; click < 40; ++click)
            w.button("sbZoomIn")->click();
    if (change.startsWith("move away"))
        w.plot().setAxisScale(QwtPlot::xBottom, kStart + 3600000, kStart + 3700000);
    if (change.startsWith("empty time range"))
        w.plot().setAxisScale(QwtPlot::xBottom, kStart, kStart);
    if (change.startsWith("huge values"))
        w.plot().setAxisScale(QwtPlot::yLeft, -1e300, 1e300);
    w.plot().replot();
    const QwtInterval before = axisRange(w.plot(), QwtPlot::xBottom);

    qint64 firstTime = kStart;
    if (change == "load") {
        // the same values a day later
        Window other;
        for (int i = 0; i < 4; ++i)
            other.store.append(kStart + 86400000 + i * 20, TrendValues{1, 2, 3, 4, 5, 6});
        other.window.refreshIfChanged();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("later.plt"));
        other.window.savePlotFile(path);
        w.window.show();
        w.window.loadPlotFile(path);
        firstTime = kStart + 86400000;
    } else {
        w.window.openTrend(w.store, Quantity::Voltage);
        w.window.show();
    }
    QCOMPARE(g_errors, QStringList());
    QVERIFY(!w.plot().isTracking());
    if (!fitted) {
        QCOMPARE(axisRange(w.plot(), QwtPlot::xBottom), kept);
        return;
    }
    QVERIFY(axisRange(w.plot(), QwtPlot::xBottom) != before);
    QCOMPARE(axisRange(w.plot(), QwtPlot::xBottom).minValue(), double(firstTime));
    QVERIFY(w.plot().showsRows());
}

void TestPlotWindow::cursorTexts_data()
{
    // X values are times in milliseconds since the epoch, shown as local time
    const auto noon = double(QDateTime(QDate(2026, 12, 13), QTime(12, 0)).toMSecsSinceEpoch());
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("peak-peak, either order") << peakPeakText(1.25, 13.5) << "Peak-Peak: 12.250";
    QTest::newRow("peak-peak below 10^9")
        << peakPeakText(0, 999999999.5) << "Peak-Peak: 999999999.500";
    QTest::newRow("peak-peak of a damaged file's value")
        << peakPeakText(-1, 1e308) << "Peak-Peak: 1e+308";
    QTest::newRow("period under a second") << periodText(noon + 16, noon) << "Period: 00:00:00.016";
    QTest::newRow("period of hours")
        << periodText(noon, noon + 3723004.0) << "Period: 01:02:03.004";
    QTest::newRow("period over a day")
        << periodText(noon, noon + 90000000.0) << "Period: 1d 01:00:00.000";
    QTest::newRow("value X-Y") << valueXYText(noon + 61499, -0.0005, false)
                               << "Value X-Y: 12:01:01, -0.001";
    QTest::newRow("value X-Y with the date")
        << valueXYText(noon, 2.5, true) << "Value X-Y: 2026-12-13 12:00:00, 2.500";
}

void TestPlotWindow::cursorTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestPlotWindow::toggleButtonsShowAndHide_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("cursor"); // 0: the limit lines
    QTest::addColumn<QString>("reads");
    QTest::newRow("Peak-Peak") << "sbVerMarker" << 1 << "Peak-Peak: ";
    QTest::newRow("Period") << "sbHorMarker" << 2 << "Period: 00:00:";
    QTest::newRow("Value X-Y") << "sbXYMarker" << 3 << "Value X-Y: ";
    QTest::newRow("limits") << "sbLimit" << 0 << QString();
}

// A toggle button pressed once shows its cursor (inside the axes) or the limit lines, pressed
// again hides them.
void TestPlotWindow::toggleButtonsShowAndHide()
{
    QFETCH(QString, name);
    QFETCH(int, cursor);
    QFETCH(QString, reads);
    Window w;
    PlotMarkers& markers = w.plot().markers();
    const auto shown = [&] {
        return cursor ? markers.isCursorShown(cursor) : markers.limitsShown();
    };
    QToolButton* button = w.button(name.toLatin1());
    button->click();
    QVERIFY(shown());
    QVERIFY(button->isChecked());
    if (cursor)
        QVERIFY2(markers.cursorText(cursor).startsWith(reads),
                 qPrintable(markers.cursorText(cursor)));
    else
        QCOMPARE((QVector<double>{markers.limit(1), markers.limit(2)}), (QVector<double>{75, 50}));
    button->click();
    QVERIFY(!shown());
    QCOMPARE(markers.cursorText(cursor), QString());
}

void TestPlotWindow::timesShowTheDateOverMoreThanADay_data()
{
    QTest::addColumn<qint64>("spanMs"); // from the first row to the last
    QTest::addColumn<bool>("withDate");
    QTest::newRow("an hour") << qint64(3600000) << false;
    QTest::newRow("a day") << qint64(86400000) << false;
    QTest::newRow("two days") << qint64(2 * 86400000) << true;
}

// Over more than a day every tick would read the same time of day: the labels of the time axis
// and the X-Y cursor show the date as well.
void TestPlotWindow::timesShowTheDateOverMoreThanADay()
{
    QFETCH(qint64, spanMs);
    QFETCH(bool, withDate);
    Window w;
    for (const qint64 time : {kStart, kStart + spanMs})
        w.store.append(time, TrendValues{1, 2, 3, 4, 5, 6});
    w.window.refreshIfChanged();
    w.button("sbXYMarker")->click();
    w.plot().updateAxes();
    const QwtScaleDiv& ticks = w.plot().axisScaleDiv(QwtPlot::xBottom);
    const double tick = ticks.ticks(QwtScaleDiv::MajorTick).value(1);
    const QString label = w.plot().axisScaleDraw(QwtPlot::xBottom)->label(tick).text();
    const QString date = QDateTime::fromMSecsSinceEpoch(qint64(tick)).toString("yyyy-MM-dd");
    QCOMPARE(label.contains(date), withDate);
    QVERIFY2(label.contains(QRegularExpression("\\d\\d:\\d\\d:\\d\\d")), qPrintable(label));
    const QString cursor = w.plot().markers().cursorText(PlotMarkers::ValueXY);
    QCOMPARE(cursor.contains(QRegularExpression("Value X-Y: \\d{4}-\\d\\d-\\d\\d ")), withDate);
}

// Limit lines outside the view come into it when shown, at three quarters and half of the value
// range; their labels keep apart however close the lines come; a double-click on a label lets
// the operator type the value, with "." or "," as the decimal point.
void TestPlotWindow::limitLinesComeIntoViewAndTakeTypedValues()
{
    Window w;
    w.feed({0, 1});
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.button("sbZoomOut")->click(); // pauses tracking: the view stays as it is
    const QwtInterval values = axisRange(w.plot(), QwtPlot::yLeft);
    PlotMarkers& markers = w.plot().markers();
    QCOMPARE(markers.limit(1), 75.0);
    w.button("sbLimit")->click();
    QCOMPARE(markers.limit(1), values.minValue() + values.width() * 0.75);
    QCOMPARE(markers.limit(2), values.minValue() + values.width() * 0.5);
    for (const double apart : {0.0, 0.001, 0.02}) {
        markers.moveLimit(1, 0.5);
        markers.moveLimit(2, 0.5 + apart);
        QVERIFY(!markers.limitLabelRect(1).intersects(markers.limitLabelRect(2)));
        QVERIFY(w.plot().canvas()->rect().contains(markers.limitLabelRect(2)));
    }

    markers.moveLimit(1, 0.7);
    markers.moveLimit(2, 0.3);
    QWidget* canvas = w.plot().canvas();
    const auto typeInto = [&](int line, const QByteArray& keys, Qt::Key end) {
        QTest::mouseDClick(canvas, Qt::LeftButton, {}, markers.limitLabelRect(line).center());
        auto* entry = canvas->findChild<QDoubleSpinBox*>(QStringLiteral("limitEntry%1").arg(line));
        QVERIFY(entry && entry->isVisible());
        QCOMPARE(entry->value(), markers.limit(line));
        QTest::keyClicks(entry, QString::fromLatin1(keys));
        QTest::keyClick(entry, end);
        QTRY_VERIFY(canvas->findChildren<QDoubleSpinBox*>().isEmpty());
    };
    typeInto(1, "0,25", Qt::Key_Return);
    QCOMPARE(markers.limit(1), 0.25);
    typeInto(2, "0.125", Qt::Key_Enter);
    QCOMPARE(markers.limit(2), 0.125);
    typeInto(2, "0.9", Qt::Key_Escape);
    QCOMPARE(markers.limit(2), 0.125);
    QVERIFY(w.window.isVisible()); // neither key closed the window
}

// A limit line or cursor line under a press follows the mouse; a drag on an axis scrolls it or,
// in zoom axes mode, zooms it.
void TestPlotWindow::linesAndAxesFollowTheMouse()
{
    Window w;
    w.feed({0, 100});
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.button("sbLimit")->click();
    QWidget* canvas = w.plot().canvas();
    const QwtScaleMap yMap = w.plot().canvasMap(QwtPlot::yLeft);
    const QPoint onLimit(canvas->width() / 2, int(yMap.transform(75)));
    QTest::mousePress(canvas, Qt::LeftButton, {}, onLimit);
    QMouseEvent move(QEvent::MouseMove,
                     onLimit + QPoint(0, int(yMap.transform(25) - yMap.transform(75))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, move.pos());
    QVERIFY(qAbs(w.plot().markers().limit(1) - 25) < 1);
    QCOMPARE(w.plot().markers().limit(2), 50.0);

    QWidget* axis = w.plot().axisWidget(QwtPlot::yLeft);
    const auto dragAxis = [axis](int pixels) {
        const QPoint start(axis->width() / 2, axis->height() / 2);
        QTest::mousePress(axis, Qt::LeftButton, {}, start);
        QMouseEvent step(QEvent::MouseMove, start - QPoint(0, pixels), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(axis, &step);
        QTest::mouseRelease(axis, Qt::LeftButton, {}, step.pos());
    };
    dragAxis(axis->height() / 10);
    QwtInterval range = axisRange(w.plot(), QwtPlot::yLeft);
    QVERIFY(!w.plot().isTracking());
    QVERIFY(range.minValue() < -10 && range.minValue() > -20);
    QCOMPARE(range.width(), 110.0);
    w.button("sbZoomAxesMode")->click();
    QVERIFY(!w.button("sbScrollAxesMode")->isChecked());
    dragAxis(axis->height() / 2);
    range = axisRange(w.plot(), QwtPlot::yLeft);
    QVERIFY(qAbs(range.width() - 55) < 1);
}

// With the zoom rectangle on, a box dragged on the canvas becomes the axes' ranges; with it off,
// a drag on the canvas changes nothing.
void TestPlotWindow::zoomRectangleZoomsToTheBox()
{
    Window w;
    w.feed({0, 100});
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QWidget* canvas = w.plot().canvas();
    const QPoint from(canvas->width() / 4, canvas->height() / 4);
    const QPoint to(canvas->width() / 2, canvas->height() / 2);
    const auto dragBox = [&] {
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QMouseEvent step(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &step);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    };
    const QwtInterval before = axisRange(w.plot(), QwtPlot::yLeft);
    dragBox();
    QCOMPARE(axisRange(w.plot(), QwtPlot::yLeft), before);
    QVERIFY(w.plot().isTracking());

    w.button("sbZoomRectange")->click();
    QVERIFY(w.plot().zoomBoxMode());
    const QwtScaleMap yMap = w.plot().canvasMap(QwtPlot::yLeft);
    dragBox();
    const QwtInterval after = axisRange(w.plot(), QwtPlot::yLeft);
    QVERIFY(!w.plot().isTracking());
    QVERIFY(qAbs(after.maxValue() - yMap.invTransform(from.y())) < 1);
    QVERIFY(qAbs(after.minValue() - yMap.invTransform(to.y())) < 1);
    w.button("sbZoomRectange")->click();
    QVERIFY(!w.plot().zoomBoxMode());
}

// No line joins the rows on either side of a break in the readings; the rows on each side are
// drawn.
void TestPlotWindow::curvesBreakWhereTheRowsBreak()
{
    Window w;
    const auto append = [&w](qint64 second) {
        w.store.append(kStart + second * 1000, TrendValues{5, 0, 0, 5, 0, 0});
    };
    append(0);
    append(2);
    w.store.markGap();
    append(8);
    append(10);
    w.window.refreshIfChanged();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    const QImage image = w.plot().canvas()->grab().toImage();
    const QwtScaleMap xMap = w.plot().canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = w.plot().canvasMap(QwtPlot::yLeft);
    const auto drawnAt = [&](double second) {
        const int x = int(xMap.transform(kStart + second * 1000));
        const int y = int(std::lround(yMap.transform(5)));
        for (int dy = -1; dy <= 1; ++dy)
            if (image.pixelColor(x, y + dy) == kChannelColors[0])
                return true;
        return false;
    };
    QVERIFY(drawnAt(1));
    QVERIFY(!drawnAt(5));
    QVERIFY(drawnAt(9));
}

void TestPlotWindow::hiddenChannelStaysHiddenAfterReopening()
{
    Window w;
    auto* box = w.window.findChild<QCheckBox*>(QStringLiteral("TeThemeCheckBox2"));
    box->click();
    QVERIFY(!w.plot().isChannelShown(2));
    w.window.reject();
    w.window.openTrend(w.store, Quantity::Current);
    w.window.show();
    QVERIFY(!box->isChecked());
    QVERIFY(!w.plot().isChannelShown(2));
    QVERIFY(w.plot().isChannelShown(1));
}

// Saving under a name without extension writes that very file; loading it (or any file) shows
// the file's rows, which no longer grow.
void TestPlotWindow::dataFilesSaveAndLoad()
{
    Window w(Quantity::Current);
    w.feed({1, 2, 3});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("test"));
    w.window.savePlotFile(path);
    QCOMPARE(g_errors, QStringList());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("test")});

    Window other(Quantity::Voltage);
    other.append(9);
    other.window.loadPlotFile(path);
    QCOMPARE(g_errors, QStringList());
    QCOMPARE(other.window.shownQuantity(), Quantity::Current);
    QCOMPARE(other.plot().title().text(), QStringLiteral("Current(A)"));
    QCOMPARE(other.window.span().endRow(), qint64(3));
    QCOMPARE(other.window.span().statistics(3).mean(), 2.0);
    other.append(10);
    other.window.refreshIfChanged();
    QCOMPARE(other.window.span().endRow(), qint64(3));

    // cut short in its last line: the rows before it, and a word about the line left out
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("2023-11-14T22:13");
    file.close();
    other.window.loadPlotFile(path);
    QCOMPARE(other.window.span().endRow(), qint64(3));
    QCOMPARE(g_errors.size(), 1);
    QVERIFY2(g_errors.first().contains("line 6") && g_errors.first().contains("left out"),
             qPrintable(g_errors.first()));
}

// The day files of a recording chosen together show as one view, in the order of their days,
// with a break between them; the title says which files. A damaged file among them is reported
// and the others shown; one file loads as before.
void TestPlotWindow::severalFilesLoadAsOneView()
{
    const QByteArray head = "# psu-control plot data\nTime\tCH1 Voltage(V)\tCH2 Voltage(V)\t"
                            "CH3 Voltage(V)\tCH1 Current(A)\tCH2 Current(A)\tCH3 Current(A)\n";
    QTemporaryDir dir;
    const auto write = [&dir](const char* name, const QByteArray& content) {
        QFile file(dir.filePath(QLatin1String(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return file.fileName();
    };
    const QString first = write("2026-03-01_08-00-00.plt",
                                head + "2026-03-01T23:59:58.000Z\t12\t5\t3\t1\t0.5\t0.1\n"
                                       "2026-03-01T23:59:59.000Z\t12\t5\t3\t2\t0.5\t0.1\n");
    const QString second = write("2026-03-02_00-00-00.plt",
                                 head + "2026-03-02T00:00:00.000Z\t12\t5\t3\t3\t0.5\t0.1\n");
    const QString third = write("2026-03-03_00-00-00.plt",
                                head + "2026-03-03T00:00:00.000Z\t12\t5\t3\t4\t0.5\t0.1\n");
    Window w(Quantity::Current);
    w.feed({7, 8});
    w.window.loadPlotFiles({third, second, first});
    QCOMPARE(g_errors, QStringList());
    QCOMPARE(w.plot().title().text(),
             QStringLiteral("Current(A) \u2014 2026-03-01_08-00-00.plt + 2 files"));
    const TrendSpan& span = w.window.span();
    QCOMPARE(span.endRow(), qint64(4));
    QCOMPARE(span.statistics(1).min, 1.0);
    QCOMPARE(span.statistics(1).max, 4.0);
    QCOMPARE(span.store()->gaps().size(), size_t(2));
    QVERIFY(w.plot().showsRows());

    // the damaged file's rows before its damage stay out of the view
    const QString damaged =
        write("damaged.plt", head + "2026-03-04T00:00:00.000Z\t1\t1\t1\t9\t9\t9\n"
                                    "2026-03-04T00:00:01.000Z\t1\n");
    w.window.loadPlotFiles({first, damaged, second});
    QCOMPARE(g_errors.size(), 1);
    QVERIFY2(g_errors.first().startsWith("Error Loading Data - \"" + damaged + "\", line 4: "),
             qPrintable(g_errors.first()));
    QVERIFY2(g_errors.first().endsWith("\nThe other 2 files are shown."),
             qPrintable(g_errors.first()));
    QCOMPARE(w.window.span().endRow(), qint64(3));
    QCOMPARE(w.window.span().statistics(1).max, 3.0);
    QCOMPARE(w.plot().title().text(),
             QStringLiteral("Current(A) \u2014 2026-03-01_08-00-00.plt + 1 file"));

    w.window.loadPlotFiles({second, first});
    QCOMPARE(w.plot().title().text(),
             QStringLiteral("Current(A) \u2014 2026-03-01_08-00-00.plt + 1 file"));
    w.window.loadPlotFile(first);
    QCOMPARE(w.plot().title().text(), QStringLiteral("Current(A)"));
    QCOMPARE(w.window.span().endRow(), qint64(2));
    w.window.loadPlotFiles({second, first});
    w.window.openTrend(w.store, Quantity::Current);
    QCOMPARE(w.plot().title().text(), QStringLiteral("Current(A)"));
    QCOMPARE(g_errors.size(), 1);
}

void TestPlotWindow::recordingShowsTheQuantityOpenedOn_data()
{
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("max"); // of channel 1
    QTest::newRow("from the voltage plot") << int(Quantity::Voltage) << "Voltage(V)" << 24.0;
    QTest::newRow("from the current plot") << int(Quantity::Current) << "Current(A)" << 1.502;
}

// A recording holds both quantities: the window shows the one it was opened on.
void TestPlotWindow::recordingShowsTheQuantityOpenedOn()
{
    QFETCH(int, quantity);
    QFETCH(QString, title);
    QFETCH(double, max);
    Window w{Quantity(quantity)};
    w.window.loadPlotFile(QStringLiteral(PSU_TEST_DATA_DIR "/recording.plt"));
    QCOMPARE(g_errors, QStringList());
    QCOMPARE(w.window.shownQuantity(), Quantity(quantity));
    QCOMPARE(w.plot().title().text(), title);
    QCOMPARE(w.window.span().endRow(), qint64(5));
    QCOMPARE(w.window.span().statistics(1).max, max);
}

// Both data file dialogs start in the folder the window was given (where Config.dat lives), not
// beside the program, which an installed program cannot write to; they list plot files and all
// files. The open dialog takes several files at once.
void TestPlotWindow::fileDialogsStartInTheDataFolder_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("load") << "TeThemeSpeedButton2";
    QTest::newRow("save") << "TeThemeSpeedButton1";
}

void TestPlotWindow::fileDialogsStartInTheDataFolder()
{
    QFETCH(QString, button);
    QTemporaryDir dataFolder;
    TFormVAWindow window(dataFolder.path());
    TrendStore store;
    window.openTrend(store, Quantity::Voltage);
    window.show();
    QString shownFolder;
    QTimer::singleShot(0, [&shownFolder] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shownFolder = dialog->directory().absolutePath();
        // a file saved under a name without extension can be found
        if (!dialog->nameFilters().contains(QStringLiteral("All files (*)")))
            shownFolder += QStringLiteral(" (no filter for all files)");
        // the day files of a recording are loaded together
        if (dialog->acceptMode() == QFileDialog::AcceptOpen &&
            dialog->fileMode() != QFileDialog::ExistingFiles)
            shownFolder += QStringLiteral(" (one file at a time)");
        dialog->reject();
    });
    window.findChild<QToolButton*>(button)->click();
    QCOMPARE(shownFolder, QDir(dataFolder.path()).absolutePath());
    QCOMPARE(g_errors, QStringList());
}

// A damaged file leaves the plot as it was; a write that fails leaves the old file.
void TestPlotWindow::failuresAreReportedAndChangeNothing()
{
    Window w;
    w.feed({1, 2});
    QTemporaryDir dir;
    const QString damaged = dir.filePath(QStringLiteral("damaged.plt"));
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Time\tCH1 Voltage(V)\tCH2 Voltage(V)\tCH3 Voltage(V)\nnoon\t1\t2\t3\n");
    file.close();
    w.window.loadPlotFile(damaged);
    QCOMPARE(g_errors.size(), 1);
    QVERIFY2(g_errors.first().startsWith("Error Loading Data - ") &&
                 g_errors.first().contains("line 2: \"noon\" is no time"),
             qPrintable(g_errors.first()));
    QCOMPARE(w.window.span().store(), &w.store);
    QCOMPARE(w.window.span().endRow(), qint64(2));

    for (int i = 0; i < 20000; ++i)
        w.append(i);
    w.window.refreshIfChanged();
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    {
        const FileSizeLimit limit(4096);
        w.window.savePlotFile(damaged);
    }
    QCOMPARE(g_errors.size(), 2);
    QVERIFY2(g_errors.last().startsWith("Error Saving Data - Cannot write"),
             qPrintable(g_errors.last()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old"));
}

void TestPlotWindow::imagesInEveryFormat_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("signature");
    QTest::newRow("PNG") << QByteArray("png") << QByteArray("\x89PNG");
    QTest::newRow("JPEG") << QByteArray("jpg") << QByteArray("\xff\xd8\xff");
    QTest::newRow("BMP") << QByteArray("bmp") << QByteArray("BM");
    QTest::newRow("SVG") << QByteArray("svg") << QByteArray("<?xml");
    QTest::newRow("PDF") << QByteArray("pdf") << QByteArray("%PDF");
}

void TestPlotWindow::imagesInEveryFormat()
{
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, signature);
    Window w;
    w.feed({1, 5, 2});
    w.button("sbXYMarker")->click();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plot"));
    w.window.savePlotImage(path, format);
    QCOMPARE(g_errors, QStringList());
    QFile image(path);
    QVERIFY(image.open(QIODevice::ReadOnly));
    QCOMPARE(image.read(signature.size()), signature);
    // the markers drew into the image and are the plot's items no longer
    QCOMPARE(w.plot().itemList(QwtPlotItem::Rtti_PlotMarker).size(), 0);
    w.window.savePlotImage(dir.filePath(QStringLiteral("missing/plot")), format);
    QCOMPARE(g_errors.size(), 1);
}

void TestPlotWindow::printsThroughTheRenderer()
{
    Window w;
    w.feed({1});
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    w.plot().print(printer);
    QFile printed(printer.outputFileName());
    QVERIFY(printed.open(QIODevice::ReadOnly));
    QCOMPARE(printed.read(4), QByteArray("%PDF"));
}

void TestPlotWindow::everyControlIsNamed()
{
    Window w;
    QCOMPARE(UnnamedControls(w.window), QStringList());
    const QStringList hints{"Vertical Marker",
                            "Horizontal Marker",
                            "XY Value Marker",
                            "Limit",
                            "Scroll axes mode",
                            "Zoom axes mode",
                            "Zoom out",
                            "Zoom in",
                            "Zoom rectange",
                            "Auto scale",
                            "Resume tracking",
                            "Clear all data",
                            "Print plot",
                            "Save Plot To Image",
                            "Load Plot From File",
                            "Save Plot To File"};
    QStringList shown;
    for (QToolButton* button : w.window.findChildren<QToolButton*>())
        shown << button->accessibleName();
    QCOMPARE(shown, hints);
}

QTEST_MAIN(TestPlotWindow)
#include "tst_plotwindow.moc"
