#include "ErrorReport.h"
#include "ScanValuePlot.h"
#include "TFormVAWindow.h"
#include "TrendStore.h"
#include "support/MainWindowOnFakePort.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// A close asked for by a termination signal while the plot window loads a long file.
class TestPlotLoadClose : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void closeEndsALongLoadAtItsNextStep();
};

void TestPlotLoadClose::closeEndsALongLoadAtItsNextStep()
{
    ErrorReport::setPresenter([](const QString&) {});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.plt"));
    {
        // a file of a few progress steps
        TrendStore store;
        TFormVAWindow saver{QString()};
        saver.openTrend(store, Quantity::Voltage);
        saver.show();
        TrendValues values;
        values.fill(1.5);
        for (qint64 row = 0; row < 200000; ++row)
            store.append(1'800'000'000'000 + row * 20, values);
        saver.refreshIfChanged();
        saver.savePlotFile(path);
    }
    MainWindowOnFakePort bench;
    auto* plotWindow = bench.window.findChild<TFormVAWindow*>();
    QVERIFY(plotWindow);
    plotWindow->show();
    // the signal's close runs from the event loop, which the load serves at each step
    bool closed = false;
    QTimer::singleShot(0, &bench.window, [&bench, &closed] {
        bench.window.closeForSignal();
        closed = true;
    });
    plotWindow->loadPlotFile(path);
    QVERIFY(closed);
    QVERIFY(!plotWindow->plot().showsRows()); // the load ended without taking the file in
}

QTEST_MAIN(TestPlotLoadClose)
#include "tst_plotloadclose.moc"
