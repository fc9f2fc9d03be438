#include "Instrument.h"
#include "SystemSerialPort.h"
#include "support/SimProcess.h"

#include <QDeadlineTimer>
#include <QtTest>

namespace {

// The instrument's output is on when the session connects, so its state is echoed.
const QStringList kOpeningTraffic = {
    "*IDN?",     "OUTP?",          "INST:NSEL?", "APP:VOLT?",     "APP:CURR?", "OUTP 1;:Syst:Err?",
    "MEAS:ALL?", "MEAS:CURR:ALL?", "MEAS:ALL?",  "MEAS:CURR:ALL?"};

} // namespace

// The session against psu-sim over a pseudo-terminal, the simulator speaking as real supplies
// do: other line ends, error-queue wordings and identities.
class TestLinkDialects : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openingTrafficIsExact_data();
    void openingTrafficIsExact();
};

void TestLinkDialects::openingTrafficIsExact_data()
{
    QTest::addColumn<QStringList>("dialect");
    QTest::addColumn<QString>("model");
    QTest::newRow("LF, quoted errors") << QStringList() << "4720";
    QTest::newRow("CR LF") << QStringList{"--eol", "crlf"} << "4720";
    QTest::newRow("+0 errors") << QStringList{"--errors", "plus"} << "4720";
    QTest::newRow("unquoted errors") << QStringList{"--errors", "unquoted"} << "4720";
    QTest::newRow("errors in words only") << QStringList{"--errors", "text"} << "4720";
    QTest::newRow("identity of 3 fields") << QStringList{"--idn", "A,BC,1"} << "BC";
    QTest::newRow("identity of 5 fields") << QStringList{"--idn", "ACME,PS3,123,1.0,2"} << "PS3";
    QTest::newRow("CR LF, unquoted errors, 3 fields")
        << QStringList{"--eol", "crlf", "--errors", "unquoted", "--idn", "A,BC,1"} << "BC";
}

// Every opening query is answered once, the output state found on is echoed once, and polling
// goes on: no command is sent again, whatever the wording.
void TestLinkDialects::openingTrafficIsExact()
{
    QFETCH(QStringList, dialect);
    QFETCH(QString, model);
    SimProcess sim(dialect + QStringList{"--output", "1=on"});
    QVERIFY(!sim.portName().isEmpty());
    LinkTiming timing;
    timing.reopenWaitMs = 0;
    timing.settleWaitMs = 50;
    Instrument instrument(new SystemSerialPort, timing);
    TCommConfig config;
    config.setPortName(sim.portName());
    instrument.setCommConfig(config);
    QStringList errors;
    connect(&instrument, &Instrument::errorOccurred, this,
            [&errors](const QString& text) { errors << text; });
    instrument.ConnectPort();

    const QDeadlineTimer deadline(10000);
    while (sim.receivedLines().size() < kOpeningTraffic.size() && !deadline.hasExpired())
        QTest::qWait(10);
    QCOMPARE(sim.receivedLines().mid(0, kOpeningTraffic.size()), kOpeningTraffic);
    QCOMPARE(instrument.model(), model);
    QVERIFY(instrument.outputOn());
    QCOMPARE(instrument.status(), Instrument::LinkStatus::Normal);
    QVERIFY(instrument.controlGroupsEnabled());
    QCOMPARE(instrument.pipeline().RetryCount(), 0);
    QVERIFY(errors.isEmpty());
}

QTEST_MAIN(TestLinkDialects)
#include "tst_linkdialects.moc"
