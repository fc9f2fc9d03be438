/*
 * Drives the main window over a fake port: a command is put in flight, `Window::answer` feeds it a
 * reply line and returns a list of lines that the tests compare with what should follow
 * (`"next\n"` when the exchange moves on). Each case then reads the window's controls by object
 * name: readouts, knobs, the output switch, the channel tabs and the status panels. `initTestCase`
 * turns any error report into a failure, so a reply that raises a report fails its case.
 */
#include "ErrorReport.h"
#include "ScpiCommands.h"
#include "SetpointKnob.h"
#include "SevenSegmentReadout.h"
#include "StatusPanels.h"
#include "TForm_Main.h"
#include "ToggleSwitch.h"
#include "support/MainWindowOnFakePort.h"
#include "support/OutputEchoCases.h"

#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A command is put in flight, the test answers it.
struct Window : MainWindowOnFakePort
{
    // Return a control's shown number by object name, so that cases compare plain values with
    // `QCOMPARE`.
    double readout(const QString& name) const { return find<SevenSegmentReadout>(name)->value(); }
    double knob(const QString& name) const { return find<SetpointKnob>(name)->position(); }
};

} // namespace

// What each reply does to the main window's controls.
class TestReplyDispatch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Set once for the whole run, so every case also checks that its replies raise no error
        // report.
        ErrorReport::setPresenter([](const QString& text) { QFAIL(qPrintable(text)); });
    }
    void identityShowsModel();
    void measuredValuesFillBothReadoutsAndPlot();
    void setpointsMoveKnobsWithinTheirRange();
    void outputEchoesOnlyAChange_data();
    void outputEchoesOnlyAChange();
    void selectedChannel_data();
    void selectedChannel();
    void refusalChangesNothing();
    void lowLatencyShowsInLastPanel();
};

void TestReplyDispatch::identityShowsModel()
{
    Window w;
    // The model taken from the identity line goes into panel 0, and panel 2 keeps its
    // communication text.
    w.answer(Scpi::kIdentify, "A,B5837C,1,1.0");
    QCOMPARE(w.find<StatusPanels>("TeThemeStatusBar")->panelText(0),
             QStringLiteral("Power Type:4720"));
    QVERIFY(
        w.find<StatusPanels>("TeThemeStatusBar")->panelText(2).startsWith("Communication Status"));
}

void TestReplyDispatch::measuredValuesFillBothReadoutsAndPlot()
{
    Window w;
    // Each voltage fills both its channel readout and its analog readout, while the currents stay
    // 0 until their own reply comes. Each reading reply adds one trend row: 1 after the voltages,
    // 2 after the currents.
    QCOMPARE(w.answer(Scpi::kMeasureVoltages, "12.000,5.500,3.300"), QByteArrayList{"next\n"});
    const double volts[] = {12, 5.5, 3.3};
    for (int channel = 1; channel <= 3; ++channel) {
        QCOMPARE(w.readout(QStringLiteral("CH%1_Voltage").arg(channel)), volts[channel - 1]);
        QCOMPARE(w.readout(QStringLiteral("iSevenSegmentAnalogVoltage_%1").arg(channel)),
                 volts[channel - 1]);
        QCOMPARE(w.readout(QStringLiteral("CH%1_Current").arg(channel)), 0.0);
    }
    QCOMPARE(w.instrument.trend().rowCount(), 1);
    w.answer(Scpi::kMeasureCurrents, "0.1234567,1,2");
    // 0.1234567 gives 0.123456 and not 0.123457, so the seventh decimal is dropped rather than
    // rounded.
    QCOMPARE(w.readout("CH1_Current"), 0.123456); // as parsed, not rounded to the display
    QCOMPARE(w.readout("iSevenSegmentAnalogCurrent_3"), 2.0);
    QCOMPARE(w.instrument.trend().rowCount(), 2);
}

void TestReplyDispatch::setpointsMoveKnobsWithinTheirRange()
{
    Window w;
    // The preset readout shows the received 40, but each knob stops at its channel's end. So 40
    // gives 31 on channel 1 and 9 gives 6 on channel 3, while 2.25 lies within range and is kept.
    QCOMPARE(w.answer(Scpi::kQueryVoltageSetpoints, "40.000,2.25,9"), QByteArrayList{"next\n"});
    QCOMPARE(w.readout("iSevenSegmentAnalogPresetV_1"), 40.0);
    QCOMPARE(w.knob("iKnobVoltage_1"), 31.0);
    QCOMPARE(w.knob("iKnobVoltage_2"), 2.25);
    QCOMPARE(w.knob("iKnobVoltage_3"), 6.0);
    w.answer(Scpi::kQueryCurrentSetpoints, "1.5,0.125,4");
    QCOMPARE(w.knob("iKnobCurrent_2"), 0.125);
    // A current set-point of 4 on channel 3 stops the knob at 3.1, but the preset readout still
    // shows 4.
    QCOMPARE(w.knob("iKnobCurrent_3"), 3.1);
    QCOMPARE(w.readout("iSevenSegmentAnalogPresetA_3"), 4.0);
}

void TestReplyDispatch::outputEchoesOnlyAChange_data()
{
    AddOutputEchoRows();
}

void TestReplyDispatch::outputEchoesOnlyAChange()
{
    QFETCH(bool, shownOn);
    QFETCH(QByteArray, reply);
    QFETCH(bool, nowOn);
    QFETCH(QByteArrayList, queued);
    Window w;
    auto* outputSwitch = w.find<ToggleSwitch>("iSwitchToggleRun");
    // The switch is set first, so the reply is compared with what is shown. The `queued` column
    // tells whether the reply led to a command.
    outputSwitch->setChecked(shownOn);
    QCOMPARE(w.answer(Scpi::kQueryOutput, reply), queued);
    QCOMPARE(outputSwitch->isChecked(), nowOn);
}

void TestReplyDispatch::selectedChannel_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("channel");
    QTest::newRow("1") << QByteArray("1") << 1;
    QTest::newRow("2") << QByteArray("2") << 2;
    QTest::newRow("3") << QByteArray("3") << 3;
    // A reply that is not 1, 2 or 3 selects channel 3.
    QTest::newRow("X") << QByteArray("X") << 3;
}

void TestReplyDispatch::selectedChannel()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, channel);
    Window w;
    auto* tabs = w.find<QTabWidget>("TeThemePageControl1");
    QVERIFY(!w.instrument.isChannelSynced());
    // before synchronisation the tabs may be changed freely, without any command
    tabs->setCurrentIndex(1);
    QCOMPARE(w.answer(Scpi::kQueryChannel, reply), QByteArrayList{"next\n"});
    QVERIFY(w.instrument.isChannelSynced());
    QCOMPARE(tabs->currentIndex(), channel - 1);
    QCOMPARE(w.find<QLabel>("TeThemeLabelOutputOn")->text(),
             QStringLiteral("Channel %1 Output On").arg(channel));
    QCOMPARE(w.find<QLabel>("TeThemeLabelOutputOff")->text(),
             QStringLiteral("Channel %1 Output Off").arg(channel));

    // later replies only relabel; the operator's tab change sends the channel commands
    w.answer(Scpi::kQueryChannel, "1");
    QCOMPARE(tabs->currentIndex(), channel - 1);
    const int queued = w.instrument.pipeline().CommandQueue().size();
    // `channel % 3` always picks another tab: channel 3 goes to index 0, with the command for
    // channel 1. Only the queue's tail past `queued` is compared, so earlier entries do not
    // matter.
    tabs->setCurrentIndex(channel % 3);
    QCOMPARE(w.instrument.pipeline().CommandQueue().mid(queued),
             (QByteArrayList{BuildChannelCommand(channel % 3 + 1), Scpi::kQueryOutput,
                             Scpi::kQueryChannel}));
}

void TestReplyDispatch::refusalChangesNothing()
{
    Window w;
    const QString before = w.find<StatusPanels>("TeThemeStatusBar")->panelText(2);
    InstrumentProbe::startExchange(w.instrument, {Scpi::kQueryVoltageSetpoints});
    // The refusal makes the same query be written again, and no field of it reaches the panels or
    // readouts.
    w.port->receive("-100,\"Command error\"\n");
    QCOMPARE(w.port->written,
             (QByteArrayList{Scpi::kQueryVoltageSetpoints, Scpi::kQueryVoltageSetpoints}));
    QCOMPARE(w.find<StatusPanels>("TeThemeStatusBar")->panelText(2), before);
    QCOMPARE(w.readout("iSevenSegmentAnalogPresetV_1"), 0.0);
}

// The last panel says when the port's driver passes received bytes on at once.
void TestReplyDispatch::lowLatencyShowsInLastPanel()
{
    LinkTiming quick;
    quick.reopenWaitMs = 1;
    quick.settleWaitMs = 1;
    // The one-millisecond waits let the reopen done by `ConnectPort` finish within
    // `QTRY_COMPARE`'s default timeout.
    MainWindowOnFakePort w(std::nullopt, quick);
    w.port->setLowLatency(true);
    const StatusPanels* panels = w.window.findChild<StatusPanels*>();
    w.instrument.ConnectPort();
    QCOMPARE(panels->panelText(3), QString()); // the port is closed while it is reopened
    QTRY_COMPARE(panels->panelText(3), QStringLiteral("Low latency"));
}

QTEST_MAIN(TestReplyDispatch)
#include "tst_replydispatch.moc"
