/*
 * Tests the power-supply simulator end to end: each test starts the simulator through SimProcess,
 * opens the serial port it exposes with the same settings as the control program, writes command
 * lines and checks the reply lines, the error queue, the timing and how the bytes are grouped into
 * reads. Control lines sent through SimProcess::control switch on behaviours such as refusals,
 * silence, garbled, split or late replies, added lines and unplugging, either at run time or
 * through start-up options. Bench ties one simulator to one open port. The helpers above the class
 * share a single reply timeout, and each data-driven slot reads its rows from the matching _data
 * slot. Some tests start the binary directly with QProcess to check exit codes, standard error and
 * the link file.
 */
#include "ReplyParsing.h"
#include "support/SimProcess.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QtTest>

#include <algorithm>
#include <csignal>

namespace {

// Default wait for one reply line, for a whole readChunks call and for a write to drain. Tests
// with longer expected delays pass their own timeout.
constexpr int replyTimeoutMs = 1000;
const QString identity = QStringLiteral("PSU-SIM,5837P,000001,1.00");
// Error-queue answers in the default wording: a signed code, a comma and a quoted message. The
// dialects rows show the other wordings.
const QString noError = QStringLiteral("0,\"No error\"");
const QString commandError = QStringLiteral("-100,\"Command error\"");
const QString tooLarge = QStringLiteral("-222,\"Data out of range, value too large\"");
const QString tooSmall = QStringLiteral("-222,\"Data out of range, value too small\"");
const QString invalidValue = QStringLiteral("-224,\"Invalid parameter value\"");
// Set-points, selected channel and its output at power-on, as settingsQuery reads them.
const QString settingsQuery = QStringLiteral("APP:VOLT?;APP:CURR?;INST:NSEL?;OUTP?");
// The four answers to settingsQuery joined by semicolons: all voltages 0, all currents 1, channel
// 1 selected and its output off.
const QString initialSettings = QStringLiteral("0.000,0.000,0.000;1.000,1.000,1.000;1;0");
// Reply to MEAS:ALL? with the outputs off, line feed included, so it can be compared with raw
// chunks.
const QByteArray zeros("0.000,0.000,0.000\n");

// Configures 9600 baud, 8 data bits, no parity, one stop bit and no flow control before opening.
// It returns open()'s result, which callers verify directly or through isOpen().
bool openPort(QSerialPort& port, const QString& name)
{
    port.setPortName(name);
    port.setBaudRate(QSerialPort::Baud9600);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    return port.open(QIODevice::ReadWrite);
}

// Latin-1 gives one byte per character. Only a line feed is appended, so a caller that wants a
// carriage return puts it in the line. The result of the drain wait is ignored, so a stalled write
// only shows up as a missing reply.
void writeLine(QSerialPort& port, const QString& line)
{
    port.write(line.toLatin1() + '\n');
    port.waitForBytesWritten(replyTimeoutMs);
}

// The next line from the port without its line feed (bytes mapped 1:1 to characters), or a
// null string when none completes in time.
QString readLine(QSerialPort& port, int timeoutMs = replyTimeoutMs)
{
    // One deadline covers all the waits, so partial lines do not restart the timeout. With 1000 ms
    // and bytes arriving at 600 ms without a line feed, the next wait gets the remaining 400 ms.
    const QDeadlineTimer deadline(timeoutMs);
    // Buffered data is checked first, so a second line that arrived in the same chunk as the first
    // is returned without waiting.
    while (!port.canReadLine()) {
        if (!port.waitForReadyRead(int(deadline.remainingTime())))
            return {};
    }
    // Only the line feed is removed. A CR LF line end therefore keeps its carriage return, which
    // the dialects test relies on.
    return QString::fromLatin1(port.readLine().chopped(1));
}

// Takes the next line from the port, whatever it is. An earlier reply left unread would be
// returned as this answer, which is how tests detect lines that came back unexpectedly.
QString ask(QSerialPort& port, const QString& line, int timeoutMs = replyTimeoutMs)
{
    writeLine(port, line);
    return readLine(port, timeoutMs);
}

// Reads until `count` bytes have arrived; returns them in the chunks the port delivered them.
QByteArrayList readChunks(QSerialPort& port, int count)
{
    // Each readAll() that returned data becomes one entry, so the list length shows how the
    // deliveries were grouped. Tests use this to tell a single write from several.
    QByteArrayList chunks;
    int received = 0;
    const QDeadlineTimer deadline(replyTimeoutMs);
    // Stops once `count` bytes are in or a wait times out. All waits share one deadline, so a slow
    // stream can return fewer bytes than asked for.
    while (received < count && port.waitForReadyRead(int(deadline.remainingTime()))) {
        chunks << port.readAll();
        // The last chunk can push `received` past `count`, and the surplus bytes are kept rather
        // than cut off.
        received += chunks.last().size();
    }
    return chunks;
}

// A running simulator with the port open the way the control program opens it.
struct Bench
{
    // Members are constructed in declaration order, so the simulator exists and knows its port
    // name before the port is opened. A failed open is not reported here; tests check
    // port.isOpen().
    explicit Bench(const QStringList& arguments = {}) : sim(arguments)
    {
        openPort(port, sim.portName());
    }

    // Sends a set command the way the control program does, with the error query appended.
    QString set(const QString& command)
    {
        // A set command alone produces no line, so the error-queue answer is the single line
        // returned. In SCPI the leading colon starts the second command at the root of the command
        // tree.
        return ask(port, command + QStringLiteral(";:Syst:Err?"));
    }

    // Declared before the port, so it is destroyed after it and the port closes while the
    // simulator is still running.
    SimProcess sim;
    QSerialPort port;
};

} // namespace

// QtTest runs these private slots in declaration order. It runs each test once per row of its
// _data slot.
class PsuSimTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void identity_data();
    void identity();
    void settings_data();
    void settings();
    void refusals_data();
    void refusals();
    void unknownQueryIsQueuedNotAnswered();
    void measurements_data();
    void measurements();
    void refuseAnswersExactlyTheNextLines();
    void silenceIgnoresLines();
    void garbledReplyIsNoRefusal();
    void dialects_data();
    void dialects();
    void outputStateAtPowerOn();
    void longLinkNameIsWarnedAbout_data();
    void longLinkNameIsWarnedAbout();
    void splitReplyArrivesInParts();
    void sendWritesTwoLinesInOneChunk();
    void floodDoesNotStopService();
    void pacing_data();
    void pacing();
    void logRecordsReceivedLines();
    void reopenedPortKeepsWorking();
    void linesAddedToReplies_data();
    void linesAddedToReplies();
    void extraLineCanBeScheduledAgain();
    void lateReplyKeepsLaterRepliesBehindIt_data();
    void lateReplyKeepsLaterRepliesBehindIt();
    void unplugHangsUpAndPlugRestoresTheLink();
    void linkNeverReplacesOtherFiles();
    void invalidControlLinesAreRejected_data();
    void invalidControlLinesAreRejected();
    void invalidOptionsExitWithUsageError_data();
    void invalidOptionsExitWithUsageError();
    void survivesEndOfInputAndExitsCleanlyOnSignal_data();
    void survivesEndOfInputAndExitsCleanlyOnSignal();
};

void PsuSimTest::identity_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("controlLine");
    QTest::addColumn<QString>("expected");

    // An empty control line means no control line is sent, so the identity comes from the default
    // or from the option.
    QTest::newRow("default") << QStringList() << QString() << ::identity;
    QTest::newRow("option") << QStringList{"--idn", "ACME,X1,42,2.0"} << QString()
                            << "ACME,X1,42,2.0";
    QTest::newRow("control line") << QStringList() << "idn ACME,X2,7,3.1"
                                  << "ACME,X2,7,3.1";
}

void PsuSimTest::identity()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, controlLine);
    QFETCH(QString, expected);

    Bench bench(arguments);
    QVERIFY(bench.port.isOpen());
    if (!controlLine.isEmpty())
        QVERIFY(bench.sim.control(controlLine));
    QCOMPARE(ask(bench.port, "*IDN?"), expected);
}

void PsuSimTest::settings_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");

    // An N field keeps that channel's value: after 1,2,3, the fields 5,N,3.3 give 5,2,3.3, shown
    // with three decimals.
    QTest::newRow("APP:VOLT with N keeps that channel")
        << QStringList{"APP:VOLT 1,2,3", "APP:VOLT 5,N,3.3"} << "APP:VOLT?"
        << "5.000,2.000,3.300";
    QTest::newRow("APP:CURR with N keeps that channel")
        << QStringList{"APP:CURR N,0.5,3.1"} << "APP:CURR?"
        << "1.000,0.500,3.100";
    // VOLT has no channel field and changes only the selected channel, here channel 2.
    QTest::newRow("VOLT acts on the selected channel")
        << QStringList{"INST:NSEL 2", "VOLT 5.01"} << "APP:VOLT?"
        << "0.000,5.010,0.000";
    QTest::newRow("Curr acts on the selected channel")
        << QStringList{"INST:NSEL 3", "Curr 0.25"} << "APP:CURR?"
        << "1.000,1.000,0.250";
    // The query reads channel 2's selection and output, selects channel 1, which gives no line,
    // and reads its output. That yields three answers, 2;1;0, so output state is kept per channel.
    QTest::newRow("output belongs to the selected channel")
        << QStringList{"INST:NSEL 2", "OUTP ON"} << "INST:NSEL?;OUTP?;:INST:NSEL 1;:OUTP?"
        << "2;1;0";
    // The query's second part, :INST:NSEL?, starts from the root after volt?, so both answers come
    // back in one line.
    QTest::newRow("long forms in any case")
        << QStringList{"instrument:nselect 3", ":Voltage 1.5"} << "volt?;:INST:NSEL?"
        << "1.500;3";
    QTest::newRow("reset restores power-on state")
        << QStringList{"APP:VOLT 1,2,3", "APP:CURR 2,2,2", "INST:NSEL 3", "OUTP 1", "*RST"}
        << settingsQuery << initialSettings;
}

// Each command must leave the error queue empty. A failing row stops at the first command whose
// set() does not return noError.
void PsuSimTest::settings()
{
    QFETCH(QStringList, commands);
    QFETCH(QString, query);
    QFETCH(QString, expected);

    Bench bench;
    QVERIFY(bench.port.isOpen());
    for (const QString& command : commands)
        QCOMPARE(bench.set(command), noError);
    QCOMPARE(ask(bench.port, query), expected);
}

void PsuSimTest::refusals_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");

    // 6.1 V is refused only on channel 3, while 1 and 2 V are accepted on channels 1 and 2.
    QTest::newRow("voltage above channel 3 limit") << "APP:VOLT 1,2,6.1" << tooLarge;
    QTest::newRow("voltage above channel 1 limit") << "VOLT 31.5" << tooLarge;
    QTest::newRow("negative voltage") << "VOLT -1" << tooSmall;
    QTest::newRow("current above limit") << "APP:CURR N,N,3.2" << tooLarge;
    QTest::newRow("current not a number") << "Curr abc" << invalidValue;
    QTest::newRow("field neither N nor a number") << "APP:VOLT 1,x,2" << invalidValue;
    // APP:VOLT needs one field per channel, so two fields are refused as an invalid value rather
    // than filled in.
    QTest::newRow("too few fields") << "APP:VOLT 1,2" << invalidValue;
    QTest::newRow("missing value") << "VOLT" << invalidValue;
    QTest::newRow("no such channel") << "INST:NSEL 4" << tooLarge;
    QTest::newRow("bad output state") << "OUTP maybe" << invalidValue;
    QTest::newRow("unknown command") << "FOO 1" << commandError;
}

// Reading the settings back after the refusal shows that a refused command changes nothing. For
// example, APP:VOLT 1,2,6.1 does not set channels 1 and 2 even though their values are in range.
void PsuSimTest::refusals()
{
    QFETCH(QString, command);
    QFETCH(QString, expected);

    Bench bench;
    QVERIFY(bench.port.isOpen());
    const QString reply = bench.set(command);
    QCOMPARE(reply, expected);
    // Checks that the reply parser from ReplyParsing.h classifies the simulator's error answer as
    // a refusal.
    QVERIFY(isRefusal(reply.toLatin1()));
    QCOMPARE(ask(bench.port, settingsQuery), initialSettings);
}

// BOGUS? gets no reply line. If it had one, the first ask would read that line instead of the
// queued command error. The second SYST:ERR? shows that reading the error removed it from the
// queue.
void PsuSimTest::unknownQueryIsQueuedNotAnswered()
{
    Bench bench;
    QVERIFY(bench.port.isOpen());
    writeLine(bench.port, "BOGUS?");
    QCOMPARE(ask(bench.port, "SYST:ERR?"), commandError);
    QCOMPARE(ask(bench.port, "SYST:ERR?"), noError);
}

void PsuSimTest::measurements_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("controlLine");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("volts");
    QTest::addColumn<QString>("amps");

    // Set voltages are not measured while the outputs are off.
    QTest::newRow("outputs off read zero")
        << QStringList() << QString() << QStringList{"APP:VOLT 5,5,5"} << "0.000,0.000,0.000"
        << "0.000,0.000,0.000";
    // 5 V across the default 10 Ω gives 0.5 A. That is below the 1 A power-on current set-point,
    // so the voltage holds.
    QTest::newRow("voltage regulated into default 10 ohms")
        << QStringList() << QString() << QStringList{"APP:VOLT 5,0,0", "OUTP 1"}
        << "5.000,0.000,0.000"
        << "0.500,0.000,0.000";
    // 5 V into 2 Ω would draw 2.5 A. The 1 A current set-point limits it, so the channel reads 1 A
    // at 1 A × 2 Ω = 2 V.
    QTest::newRow("current limited into 2 ohms")
        << QStringList{"--load", "2=2"} << QString()
        << QStringList{"INST:NSEL 2", "VOLT 5", "OUTP 1"} << "0.000,2.000,0.000"
        << "0.000,1.000,0.000";
    // The first OUTP 1 acts on channel 1, which is selected at power-on. Channel 1 reads 2 V / 5 Ω
    // = 0.4 A and channel 3 reads 2 V / 100 Ω = 0.02 A; channel 2 stays off.
    QTest::newRow("loads per channel")
        << QStringList{"--load", "1=5,3=100"} << QString()
        << QStringList{"APP:VOLT 2,2,2", "OUTP 1", "INST:NSEL 3", "OUTP 1"} << "2.000,0.000,2.000"
        << "0.400,0.000,0.020";
    // The run-time load of 2.5 Ω on channel 1 gives 2 V / 2.5 Ω = 0.8 A.
    QTest::newRow("load changed at run time")
        << QStringList() << "load 1 2.5" << QStringList{"APP:VOLT 2,0,0", "OUTP 1"}
        << "2.000,0.000,0.000"
        << "0.800,0.000,0.000";
}

void PsuSimTest::measurements()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, controlLine);
    QFETCH(QStringList, commands);
    QFETCH(QString, volts);
    QFETCH(QString, amps);

    Bench bench(arguments);
    QVERIFY(bench.port.isOpen());
    if (!controlLine.isEmpty())
        QVERIFY(bench.sim.control(controlLine));
    for (const QString& command : commands)
        QCOMPARE(bench.set(command), noError);
    QCOMPARE(ask(bench.port, "MEAS:ALL?"), volts);
    QCOMPARE(ask(bench.port, "MEAS:CURR:ALL?"), amps);
}

// refuse 2 answers the next two lines with a command error whatever they contain. The combined
// set-and-query line counts as one of them.
void PsuSimTest::refuseAnswersExactlyTheNextLines()
{
    Bench bench;
    QVERIFY(bench.port.isOpen());
    QVERIFY(bench.sim.control("refuse 2"));
    // Refused, so the voltages are not applied: the settings query at the end still shows power-on
    // values.
    QCOMPARE(bench.set("APP:VOLT 1,1,1"), commandError);
    QCOMPARE(ask(bench.port, "*IDN?"), commandError);
    QCOMPARE(ask(bench.port, "*IDN?"), ::identity);
    // *CLS is sent so this line has a valid command before the error query; the empty answer shows
    // the two refusals were never queued.
    QCOMPARE(bench.set("*CLS"), noError); // refusals leave nothing in the error queue
    QCOMPARE(ask(bench.port, settingsQuery), initialSettings);
}

void PsuSimTest::silenceIgnoresLines()
{
    Bench bench;
    QVERIFY(bench.port.isOpen());
    // Silences the simulator for 150 ms.
    QVERIFY(bench.sim.control("silence 150"));
    // Wait past the end of the silence: the line stays unanswered instead of being answered late.
    QVERIFY(ask(bench.port, "APP:VOLT 1,1,1;:Syst:Err?", 300).isNull());
    // Unchanged settings show that the ignored line was not executed either.
    QCOMPARE(ask(bench.port, settingsQuery), initialSettings);
}

void PsuSimTest::garbledReplyIsNoRefusal()
{
    Bench bench;
    QVERIFY(bench.port.isOpen());
    // garble 1 affects one reply: the *IDN? right after it.
    QVERIFY(bench.sim.control("garble 1"));
    const QString garbage = ask(bench.port, "*IDN?");
    QVERIFY(!garbage.isEmpty());
    // The garbled line must not be mistaken for an error answer by the reply parser.
    QVERIFY(!isRefusal(garbage.toLatin1()));
    QVERIFY(
        std::any_of(garbage.begin(), garbage.end(), [](QChar c) { return c.unicode() > 0x7f; }));
    // The next reply is normal again, so garbling was limited to one reply.
    QCOMPARE(ask(bench.port, "*IDN?"), ::identity);
}

// Line ends and error-queue wordings of real instruments. Lines are read up to the line feed,
// so a CR LF line end leaves its carriage return in the line.
void PsuSimTest::dialects_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("controlLine");
    QTest::addColumn<QString>("noErrorLine");
    QTest::addColumn<QString>("tooLargeLine");
    QTest::addColumn<QString>("refusalLine");
    // The refusal column is what a refuse control line produces. In every row it matches the
    // wording of the command error.
    QTest::newRow("default") << QStringList() << QString() << noError << tooLarge << commandError;
    QTest::newRow("CR LF") << QStringList{"--eol", "crlf"} << QString() << noError + '\r'
                           << tooLarge + '\r' << commandError + '\r';
    QTest::newRow("plus sign") << QStringList{"--errors", "plus"} << QString() << "+0,\"No error\""
                               << tooLarge << commandError;
    QTest::newRow("unquoted") << QStringList{"--errors=unquoted"} << QString() << "0,No error"
                              << "-222,Data out of range, value too large"
                              << "-100,Command error";
    QTest::newRow("words only, control line") << QStringList() << "errors text"
                                              << "No error"
                                              << "Data out of range, value too large"
                                              << "Command error";
    // The control line switches the line end back to LF after starting with CR LF, so this row
    // expects bare lines.
    QTest::newRow("back to LF") << QStringList{"--eol", "crlf"} << "eol lf" << noError << tooLarge
                                << commandError;
}

void PsuSimTest::dialects()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, controlLine);
    QFETCH(QString, noErrorLine);
    QFETCH(QString, tooLargeLine);
    QFETCH(QString, refusalLine);

    Bench bench(arguments);
    QVERIFY(bench.port.isOpen());
    if (!controlLine.isEmpty())
        QVERIFY(bench.sim.control(controlLine));
    QCOMPARE(bench.set("VOLT 1"), noErrorLine);
    // 40 V is above the channel 1 limit (31.5 V is already refused), so this reads the too-large
    // error in the row's wording.
    QCOMPARE(bench.set("VOLT 40"), tooLargeLine);
    QVERIFY(bench.sim.control("refuse 1"));
    QCOMPARE(ask(bench.port, "*IDN?"), refusalLine);
    // Every wording, including the words-only form, must still be recognised as a refusal by the
    // parser.
    QVERIFY(isRefusal(tooLargeLine.toLatin1()) && isRefusal(refusalLine.toLatin1()));
    // an extra line behind a reply ends as the reply does
    QVERIFY(bench.sim.control("extra *IDN? 1 stray"));
    writeLine(bench.port, "*IDN?");
    // Only rows whose lines end in CR LF leave a carriage return on noErrorLine, and the extra
    // line must carry the same ending.
    const QString lineEnd = noErrorLine.endsWith('\r') ? "\r" : "";
    QCOMPARE(readLine(bench.port), ::identity + lineEnd);
    QCOMPARE(readLine(bench.port), "stray" + lineEnd);
}

void PsuSimTest::outputStateAtPowerOn()
{
    // Outputs 1 and 3 start on, and channel 2 stays off.
    Bench bench({"--output", "1=on,3=on"});
    QVERIFY(bench.port.isOpen());
    // The query selects each channel in turn and reads its output, leaving channel 3 selected for
    // the next check.
    QCOMPARE(ask(bench.port, "OUTP?;:INST:NSEL 2;:OUTP?;:INST:NSEL 3;:OUTP?"), "1;0;1");
    // Channel 3 is still selected, so the following OUTP? shows the control line's effect.
    QVERIFY(bench.sim.control("output 3 off"));
    QCOMPARE(ask(bench.port, "OUTP?"), "0");
}

// psu-control keeps 11 characters of a port name: a longer link name is warned about.
void PsuSimTest::longLinkNameIsWarnedAbout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("warned");
    QTest::newRow("11 characters") << "./psu-sim-1" << false;
    QTest::newRow("12 characters") << "./psu-sim-12" << true;
}

// Starts the binary directly so that the link name stays relative to a temporary working
// directory. The first line on standard output is the port name, which here is the link name
// exactly as given.
void PsuSimTest::longLinkNameIsWarnedAbout()
{
    QFETCH(QString, name);
    QFETCH(bool, warned);
    QTemporaryDir dir;
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(PSU_PROGRAM_DIR "/psu-sim", QStringList{"--link", name});
    QVERIFY(process.waitForReadyRead(3000));
    QCOMPARE(process.readLine().trimmed(), name.toLatin1());
    // Terminating first lets all of standard error be read once the process has finished.
    process.terminate();
    QVERIFY(process.waitForFinished(3000));
    const QByteArray errors = process.readAllStandardError();
    QCOMPARE(errors.contains("warning"), warned);
    if (warned)
        QVERIFY(errors.contains("12 characters"));
}

void PsuSimTest::splitReplyArrivesInParts()
{
    Bench bench;
    QVERIFY(bench.port.isOpen());
    // Asks for the next reply to arrive in 3 separate parts.
    QVERIFY(bench.sim.control("split 3 40"));
    writeLine(bench.port, "*IDN?");
    const QByteArray expected = ::identity.toLatin1() + '\n';
    const QByteArrayList chunks = readChunks(bench.port, expected.size());
    QCOMPARE(chunks.join(), expected);
    // The joined bytes equal one full reply, which arrives as exactly 3 reads.
    QCOMPARE(chunks.size(), 3);
}

void PsuSimTest::sendWritesTwoLinesInOneChunk()
{
    Bench bench;
    QVERIFY(bench.port.isOpen());
    // Raw string, so the backslash escapes reach the simulator as text and are decoded there. Both
    // decoded lines go out in one write.
    QVERIFY(bench.sim.control(R"(send 0.000,0.000,0.000\n1,2,3\n)"));
    const QByteArray expected("0.000,0.000,0.000\n1,2,3\n");
    QCOMPARE(readChunks(bench.port, expected.size()), QByteArrayList{expected});
}

void PsuSimTest::floodDoesNotStopService()
{
    // Far more than a terminal buffers, so the simulator has to wait for the reader.
    constexpr int floodBytes = 200000;
    Bench bench;
    QVERIFY(bench.port.isOpen());
    QVERIFY(bench.sim.control(QStringLiteral("flood %1").arg(floodBytes)));
    // readChunks gives the whole 200000 bytes one shared 1000 ms deadline, so the simulator must
    // keep the data flowing as the reader drains it.
    QCOMPARE(readChunks(bench.port, floodBytes).join(), QByteArray(floodBytes, 'X'));
    // The simulator must still answer commands after the flood.
    QCOMPARE(ask(bench.port, "*IDN?"), ::identity);
}

void PsuSimTest::pacing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("minimumMs");

    // "MEAS:ALL?\n" and "0.000,0.000,0.000\n" are 28 bytes, 29.2 ms at 9600 baud.
    QTest::newRow("9600 baud") << QStringList{"--baud", "9600"} << 29;
    QTest::newRow("reply delay") << QStringList{"--delay", "60"} << 60;
    // The delay and the transfer time add up: 40 + 29 = 69 ms.
    QTest::newRow("delay and baud") << QStringList{"--delay", "40", "--baud", "9600"} << 69;
}

void PsuSimTest::pacing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, minimumMs);

    Bench bench(arguments);
    QVERIFY(bench.port.isOpen());
    QElapsedTimer elapsed;
    // The timer starts before the write, so the measured time covers the command going out and the
    // reply coming back. Only a lower bound is checked.
    elapsed.start();
    QCOMPARE(ask(bench.port, "MEAS:ALL?"), "0.000,0.000,0.000");
    QVERIFY2(elapsed.elapsed() >= minimumMs, qPrintable(QString::number(elapsed.elapsed())));
}

void PsuSimTest::logRecordsReceivedLines()
{
    Bench bench;
    QVERIFY(bench.port.isOpen());
    // The trailing carriage return is not part of the logged line, as the expected log below
    // shows.
    QCOMPARE(ask(bench.port, "*IDN?\r"), ::identity);
    QCOMPARE(bench.set("VOLT 1"), noError);
    // Contains a control byte. The simulator logs it as a printable escape and queues a command
    // error for the line.
    writeLine(bench.port, QStringLiteral("BAD\x01?"));
    QCOMPARE(ask(bench.port, "SYST:ERR?"), commandError);

    // The combined set-and-query line is logged as a single entry.
    const QStringList expected{"*IDN?", "VOLT 1;:Syst:Err?", R"(BAD\x01?)", "SYST:ERR?"};
    QCOMPARE(bench.sim.receivedLines(), expected);
    const auto timed = bench.sim.receivedLinesWithTimes();
    // Timestamps must be in ascending order, and the first must be positive.
    QVERIFY(std::is_sorted(timed.begin(), timed.end(),
                           [](const auto& a, const auto& b) { return a.first < b.first; }));
    QVERIFY(timed.first().first > 0.0);
}

void PsuSimTest::reopenedPortKeepsWorking()
{
    Bench bench;
    QVERIFY(bench.port.isOpen());
    // Closing and reopening the port three times checks that the simulator keeps serving after a
    // client hangs up.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QCOMPARE(ask(bench.port, "*IDN?"), ::identity);
        bench.port.close();
        QVERIFY(openPort(bench.port, bench.sim.portName()));
    }
    QCOMPARE(ask(bench.port, "*IDN?"), ::identity);
}

// Lines the simulator adds to its replies: an extra line, an echo of the command line, empty
// lines. An extra or empty line rides in the same write as its reply, so that the client reads
// both at once.
void PsuSimTest::linesAddedToReplies_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("controlLines");
    QTest::addColumn<QStringList>("commands");
    // What each command brings back, and whether in a single read.
    QTest::addColumn<QByteArrayList>("received");
    QTest::addColumn<bool>("inOneRead");

    const QByteArray idn = ::identity.toLatin1() + '\n';
    const QByteArray ok = noError.toLatin1() + '\n';
    // The extra line follows only the second reply to MEAS:ALL?, and only once: the third reply is
    // plain again.
    QTest::newRow("K-th reply to the header")
        << QStringList() << QStringList{"extra MEAS:ALL? 2 1.000,2.000,3.000"}
        << QStringList{"MEAS:ALL?", "MEAS:ALL?", "MEAS:ALL?"}
        << QByteArrayList{zeros, zeros + "1.000,2.000,3.000\n", zeros} << true;
    // Only a line whose header is exactly MEAS:ALL? counts. The combined MEAS:ALL?;:MEAS:ALL? line
    // has a different header up to its first space, so the fourth line is the first match.
    QTest::newRow("other headers do not count")
        << QStringList() << QStringList{"extra MEAS:ALL? 1 stray"}
        << QStringList{"*IDN?", "MEAS:CURR:ALL?", "MEAS:ALL?;:MEAS:ALL?", "MEAS:ALL?"}
        << QByteArrayList{idn, zeros, "0.000,0.000,0.000;0.000,0.000,0.000\n", zeros + "stray\n"}
        << true;
    // The lowercase header volt matches the line VOLT 1;:Syst:Err?, which counts as a reply to
    // VOLT.
    QTest::newRow("header up to the first space, in any case")
        << QStringList() << QStringList{"extra volt 1 stray"} << QStringList{"VOLT 1;:Syst:Err?"}
        << QByteArrayList{ok + "stray\n"} << true;
    // A tab, a backslash and a hex escape in the control line are decoded before being sent, as
    // the expected text shows.
    QTest::newRow("text with blanks, commas and escapes")
        << QStringList() << QStringList{R"(extra *IDN? 1 a b,\tc\\\x41)"} << QStringList{"*IDN?"}
        << QByteArrayList{idn + "a b,\tc\\A\n"} << true;
    // The refused reply is reply 1, so the extra line follows the refusal, and the second *IDN?
    // gets a plain answer.
    QTest::newRow("refusals are replies too")
        << QStringList() << QStringList{"refuse 1", "extra *IDN? 1 stray"}
        << QStringList{"*IDN?", "*IDN?"}
        << QByteArrayList{commandError.toLatin1() + "\nstray\n", idn} << true;
    QTest::newRow("start-up option") << QStringList{"--extra", "*IDN? 1 1.000,2.000,3.000"}
                                     << QStringList() << QStringList{"*IDN?", "*IDN?"}
                                     << QByteArrayList{idn + "1.000,2.000,3.000\n", idn} << true;
    // With --empty 3, the 3rd and 6th replies get an empty line. The set line's error-queue answer
    // counts as a reply.
    QTest::newRow("empty line behind every third reply")
        << QStringList{"--empty", "3"} << QStringList()
        << QStringList{"MEAS:ALL?", "*IDN?",     "VOLT 1;:Syst:Err?",
                       "MEAS:ALL?", "MEAS:ALL?", "MEAS:ALL?"}
        << QByteArrayList{zeros, idn, ok + "\n", zeros, zeros, zeros + "\n"} << true;
    // With --empty 1, every reply, refusals included, is followed by an empty line in the chosen
    // line end.
    QTest::newRow("empty line in CR LF, refusals counted")
        << QStringList{"--empty", "1", "--eol", "crlf"} << QStringList{"refuse 1"}
        << QStringList{"*IDN?", "*IDN?"}
        << QByteArrayList{commandError.toLatin1() + "\r\n\r\n", ::identity.toLatin1() + "\r\n\r\n"}
        << true;
    // An echo is not required to arrive in the same read as its reply, so the number of reads is
    // not checked.
    QTest::newRow("echo ahead of every reply")
        << QStringList{"--echo", "on"} << QStringList() << QStringList{"*IDN?", "VOLT 1;:Syst:Err?"}
        << QByteArrayList{"*IDN?\n" + idn, "VOLT 1;:Syst:Err?\n" + ok} << false;
    QTest::newRow("echo of a refused line, in CR LF")
        << QStringList{"--eol", "crlf"} << QStringList{"echo on", "refuse 1"}
        << QStringList{"MEAS:ALL?"}
        << QByteArrayList{"MEAS:ALL?\r\n" + commandError.toLatin1() + "\r\n"} << false;
    // Control lines switch off what the options turned on, leaving plain replies.
    QTest::newRow("echo and empty lines switched off")
        << QStringList{"--echo", "on", "--empty", "1"} << QStringList{"echo off", "empty 0"}
        << QStringList{"*IDN?", "*IDN?"} << QByteArrayList{idn, idn} << true;
}

void PsuSimTest::linesAddedToReplies()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, controlLines);
    QFETCH(QStringList, commands);
    QFETCH(QByteArrayList, received);
    QFETCH(bool, inOneRead);

    Bench bench(arguments);
    QVERIFY(bench.port.isOpen());
    for (const QString& line : controlLines)
        QVERIFY(bench.sim.control(line));
    for (int i = 0; i < commands.size(); ++i) {
        writeLine(bench.port, commands[i]);
        // Reads exactly as many bytes as the row expects. Any surplus would show up in the joined
        // comparison.
        const QByteArrayList chunks = readChunks(bench.port, received[i].size());
        QCOMPARE(chunks.join(), received[i]);
        if (inOneRead)
            QCOMPARE(chunks.size(), 1);
    }
    // A line added once more, or after its reply, would come before this answer.
    QVERIFY(bench.sim.control("echo off"));
    QVERIFY(bench.sim.control("empty 0"));
    // trimmed() removes a CR left by CR LF rows, so the same check serves every row.
    QCOMPARE(ask(bench.port, "*IDN?").trimmed(), ::identity);
}

void PsuSimTest::extraLineCanBeScheduledAgain()
{
    const QByteArray idn = ::identity.toLatin1() + '\n';
    Bench bench;
    QVERIFY(bench.port.isOpen());
    // A second extra line for the same header replaces the first. Only "second" appears after
    // reply 1; "first", due after reply 2, never appears.
    QVERIFY(bench.sim.control("extra *IDN? 2 first"));
    QVERIFY(bench.sim.control("extra *IDN? 1 second"));
    writeLine(bench.port, "*IDN?");
    // "second\n" is 7 bytes and "third\n" is 6, so each read asks for exactly the reply plus the
    // extra line.
    QCOMPARE(readChunks(bench.port, idn.size() + 7), QByteArrayList{idn + "second\n"});

    QVERIFY(bench.sim.control("extra *IDN? 1 third"));
    writeLine(bench.port, "*IDN?");
    QCOMPARE(readChunks(bench.port, idn.size() + 6), QByteArrayList{idn + "third\n"});
    // The replaced line would have followed this reply.
    QCOMPARE(ask(bench.port, "*IDN?"), ::identity);
    QCOMPARE(ask(bench.port, "*IDN?"), ::identity);
}

void PsuSimTest::lateReplyKeepsLaterRepliesBehindIt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("controlLine");
    QTest::addColumn<QString>("unansweredCommand");
    QTest::addColumn<int>("delayMs");

    // In every row, late holds the next reply back by 800 ms. The delayMs column adds any --delay
    // given at start-up.
    QTest::newRow("control line") << QStringList() << "late 800" << QString() << 0;
    QTest::newRow("start-up option") << QStringList{"--late", "800"} << QString() << QString() << 0;
    QTest::newRow("on top of the reply delay")
        << QStringList{"--delay", "300"} << "late 800" << QString() << 300;
    // VOLT 1 produces no line, so the hold-back passes to the *IDN? reply after it.
    QTest::newRow("a line without reply leaves it to the next reply") << QStringList() << "late 800"
                                                                      << "VOLT 1" << 0;
}

void PsuSimTest::lateReplyKeepsLaterRepliesBehindIt()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, controlLine);
    QFETCH(QString, unansweredCommand);
    QFETCH(int, delayMs);
    constexpr int lateMs = 800;

    Bench bench(arguments);
    QVERIFY(bench.port.isOpen());
    if (!controlLine.isEmpty())
        QVERIFY(bench.sim.control(controlLine));
    if (!unansweredCommand.isEmpty())
        writeLine(bench.port, unansweredCommand);
    QElapsedTimer elapsed;
    elapsed.start();
    writeLine(bench.port, "*IDN?");
    writeLine(bench.port, "MEAS:ALL?");
    // The wait allows for the whole expected delay plus the normal reply timeout.
    QCOMPARE(readLine(bench.port, delayMs + lateMs + replyTimeoutMs), ::identity);
    // At least delay plus hold-back must have passed, measured from just before the first write.
    QVERIFY2(elapsed.elapsed() >= delayMs + lateMs, qPrintable(QString::number(elapsed.elapsed())));
    // The MEAS:ALL? reply was queued behind the late one and arrives only after it.
    QCOMPARE(readLine(bench.port, replyTimeoutMs), zeros.chopped(1));
    // Held back a second time, this reply would miss the deadline.
    QCOMPARE(ask(bench.port, "*IDN?", delayMs + lateMs / 2), ::identity);
}

void PsuSimTest::unplugHangsUpAndPlugRestoresTheLink()
{
    QTemporaryDir dir;
    const QString link = dir.filePath("psu");
    // Left behind by a simulator that was killed: replaced, not refused.
    QVERIFY(QFile::link(dir.filePath("gone"), link));
    SimProcess sim({"--link", link});
    QCOMPARE(sim.portName(), link);
    QSerialPort port;
    QVERIFY(openPort(port, link));
    QCOMPARE(ask(port, "APP:VOLT 1,2,3;:Syst:Err?"), noError);
    // Held back this long, a reply that survived the unplugging would block the one after it.
    QVERIFY(sim.control("late 5000"));
    writeLine(port, "*IDN?");
    // Waits until the simulator has logged *IDN?, so the held-back reply is pending at the moment
    // of unplugging.
    QTRY_COMPARE(sim.receivedLines().size(), 2);

    QVERIFY(sim.control("unplug"));
    // Unplugging removes the link.
    QVERIFY(!QFileInfo(link).isSymLink());
    // The hang-up reads as end of file, which QSerialPort 5.15 reports as ReadError.
    QTRY_VERIFY(port.error() == QSerialPort::ResourceError ||
                port.error() == QSerialPort::ReadError);
    port.close();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("psu-sim control .* failed"));
    // A second unplug is rejected, and the expected warning is declared so the test does not fail
    // on it.
    QVERIFY(!sim.control("unplug"));

    QVERIFY(sim.control("plug"));
    QVERIFY(openPort(port, link));
    // A prompt answer shows that the held-back reply did not survive the unplug.
    QCOMPARE(ask(port, "*IDN?"), ::identity);
    // Settings made before the unplug are kept.
    QCOMPARE(ask(port, "APP:VOLT?"), "1.000,2.000,3.000");
    // The log holds both *IDN? lines, including the one whose reply was dropped.
    const QStringList expected{"APP:VOLT 1,2,3;:Syst:Err?", "*IDN?", "*IDN?", "APP:VOLT?"};
    QCOMPARE(sim.receivedLines(), expected);
}

void PsuSimTest::linkNeverReplacesOtherFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("file");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();

    QProcess process;
    process.start(PSU_PROGRAM_DIR "/psu-sim", QStringList{"--link", path});
    QVERIFY(process.waitForFinished(3000));
    // At start-up, a regular file at the link path ends the process with exit code 2.
    QCOMPARE(process.exitCode(), 2);

    SimProcess sim;
    QVERIFY(!sim.portName().isEmpty());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("psu-sim control .* failed"));
    // The same path is also refused as a run-time link target.
    QVERIFY(!sim.control("link " + path));

    QVERIFY(!QFileInfo(path).isSymLink());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is neither replaced by a link nor overwritten.
    QCOMPARE(file.readAll(), QByteArray("keep"));
}

void PsuSimTest::invalidControlLinesAreRejected_data()
{
    QTest::addColumn<QString>("line");

    QTest::newRow("unknown") << "explode";
    QTest::newRow("zero load") << "load 1 0";
    QTest::newRow("no such channel") << "load 4 10";
    QTest::newRow("no parts") << "split 0";
    QTest::newRow("negative baud") << "baud -1";
    QTest::newRow("delay not a number") << "delay soon";
    QTest::newRow("bad escape") << R"(send \q)";
    QTest::newRow("extra value") << "refuse 1 2";
    QTest::newRow("extra line without text") << "extra *IDN? 1";
    QTest::newRow("extra line after reply 0") << "extra *IDN? 0 stray";
    QTest::newRow("negative hold-back") << "late -1";
    QTest::newRow("link without path") << "link";
    QTest::newRow("plug while plugged in") << "plug";
    QTest::newRow("unplug with a value") << "unplug now";
    QTest::newRow("no such line end") << "eol cr";
    QTest::newRow("no such wording") << "errors fancy";
    QTest::newRow("output neither on nor off") << "output 1 maybe";
    QTest::newRow("output of no channel") << "output 4 on";
    QTest::newRow("echo neither on nor off") << "echo 1";
    QTest::newRow("empty line behind no reply") << "empty -1";
}

void PsuSimTest::invalidControlLinesAreRejected()
{
    QFETCH(QString, line);

    SimProcess sim;
    // An empty port name would show that the simulator failed to start.
    QVERIFY(!sim.portName().isEmpty());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("psu-sim control .* failed"));
    QVERIFY(!sim.control(line));
    // An accepted line after the rejected one shows that the control channel still works.
    QVERIFY(sim.control("refuse 0"));
}

void PsuSimTest::invalidOptionsExitWithUsageError_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("unknown option") << QStringList{"--explode"};
    QTest::newRow("missing value") << QStringList{"--delay"};
    QTest::newRow("zero load") << QStringList{"--load", "1=0"};
    QTest::newRow("negative load") << QStringList{"--load", "2=10,3=-5"};
    QTest::newRow("malformed load") << QStringList{"--load", "1:10"};
    QTest::newRow("baud not a number") << QStringList{"--baud=fast"};
    QTest::newRow("extra line without reply number") << QStringList{"--extra", "*IDN?"};
    QTest::newRow("malformed output") << QStringList{"--output", "1:on"};
}

void PsuSimTest::invalidOptionsExitWithUsageError()
{
    QFETCH(QStringList, arguments);

    QProcess process;
    process.start(PSU_PROGRAM_DIR "/psu-sim", arguments);
    QVERIFY(process.waitForFinished(3000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // Exit code 2 after a normal exit marks a usage error. Standard output stays empty, so nothing
    // is mistaken for a port name.
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardOutput().isEmpty());
    QVERIFY(!process.readAllStandardError().isEmpty());
}

void PsuSimTest::survivesEndOfInputAndExitsCleanlyOnSignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("withLink");

    QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    QTest::newRow("SIGINT") << int(SIGINT) << false;
    QTest::newRow("SIGTERM removes the link") << int(SIGTERM) << true;
    QTest::newRow("SIGINT removes the link") << int(SIGINT) << true;
}

void PsuSimTest::survivesEndOfInputAndExitsCleanlyOnSignal()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, withLink);

    QTemporaryDir dir;
    const QString link = dir.filePath("psu");
    QProcess process;
    process.start(PSU_PROGRAM_DIR "/psu-sim",
                  withLink ? QStringList{"--link", link} : QStringList());
    // Closing the simulator's standard input gives it end of input, and it must keep serving the
    // port afterwards.
    process.closeWriteChannel();
    QVERIFY(process.waitForReadyRead(3000));
    const QString portName = QString::fromUtf8(process.readLine()).trimmed();
    // Without --link the port name is not the temporary path, and the link check at the end holds
    // because nothing was created there.
    QCOMPARE(portName == link, withLink);

    QSerialPort port;
    QVERIFY(openPort(port, portName));
    QCOMPARE(ask(port, "*IDN?"), ::identity);

    // POSIX kill() sends the row's signal to the simulator's process id.
    QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
    QVERIFY(process.waitForFinished(3000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // A normal exit with code 0 shows that the signal was handled rather than killing the process.
    QCOMPARE(process.exitCode(), 0);
    // With --link, the simulator must remove its link before exiting.
    QVERIFY(!QFileInfo(link).isSymLink());
}

// Runs the tests without a GUI application object. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(PsuSimTest)
#include "tst_psusim.moc"
