/*
 * Checks how a received line is judged against the command in flight. `LineAssembler` cuts bytes
 * into lines, and `interpretReply` names each line a refusal, a stray answer to some other
 * command, or a reply of a given kind with up to three values, an output state or a channel. The
 * helpers below it are tested on their own: `isRefusal` spots error-queue refusals,
 * `splitReplyFields` cuts a line at commas, and `identityModel` takes the model from an identity
 * reply. Every case is data-driven: a `_data` slot adds the rows, and the test slot fetches and
 * compares them.
 */
#include "LineAssembler.h"
#include "ReplyParsing.h"
#include "ScpiCommands.h"

#include <QtTest>

// Registers the enum with the meta-type system, so it can be a QTest data column.
Q_DECLARE_METATYPE(ReplyMeaning::Kind)

// What a reply line means for the command in flight.
class TestReplyParsing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void refusal_data();
    void refusal();
    void fields_data();
    void fields();
    void identityModel_data();
    void identityModel();
    void meaning_data();
    void meaning();
    void replyWordings_data();
    void replyWordings();
};

void TestReplyParsing::refusal_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("refused");
    QTest::newRow("no error") << QByteArray("0,\"No error\"") << false;
    QTest::newRow("too, lower case") << QByteArray("-222,\"value too large\"") << true;
    QTest::newRow("Command, mixed case") << QByteArray("-100,\"Command error\"") << true;
    QTest::newRow("invalid and para") << QByteArray("-224,\"Invalid parameter\"") << true;
    // "Invalid" alone and "parameter" alone are not refusals. Without a code, both words together
    // are (see "invalid parameter, words only" below).
    QTest::newRow("invalid alone") << QByteArray("Invalid") << false;
    QTest::newRow("error code, other words") << QByteArray("-221,\"Settings conflict\"") << true;
    QTest::newRow("error code, unquoted") << QByteArray(" +200 , Execution error") << true;
    // A code of 0, with or without a plus sign, is no refusal whatever words follow. Any other
    // code is a refusal even with unknown words.
    QTest::newRow("code 0, other words") << QByteArray("+0,\"All fine\"") << false;
    QTest::newRow("para alone") << QByteArray("parameter") << false;
    // No code here, yet the line is refused: the refusal word is found in upper case and inside a
    // longer word.
    QTest::newRow("inside a word") << QByteArray("TOOL") << true;
    QTest::newRow("measured values") << QByteArray("12.000,5.500,3.300") << false;
}

void TestReplyParsing::refusal()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, refused);
    QCOMPARE(isRefusal(line), refused);
    // Checked a second time through `interpretReply`, so that a measurement command reports a
    // refusal exactly where `isRefusal` does.
    QCOMPARE(interpretReply(Scpi::kMeasureVoltages, line).kind == ReplyMeaning::Refusal, refused);
}

void TestReplyParsing::fields_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArrayList>("fields");
    QTest::newRow("three") << QByteArray("1,2,3") << QByteArrayList{"1", "2", "3"};
    // Only the first two commas split the line: "1,2,3,4" gives "1", "2" and "3,4".
    QTest::newRow("rest after second comma")
        << QByteArray("1,2,3,4") << QByteArrayList{"1", "2", "3,4"};
    // With fewer than two commas, every field is empty, even the parts that were there.
    QTest::newRow("one comma") << QByteArray("1,2") << QByteArrayList{"1", "", ""};
    QTest::newRow("no comma") << QByteArray("5") << QByteArrayList{"", "", ""};
    QTest::newRow("empty fields") << QByteArray(",,") << QByteArrayList{"", "", ""};
}

void TestReplyParsing::fields()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArrayList, fields);
    const std::array<QByteArray, 3> split = splitReplyFields(line);
    QCOMPARE((QByteArrayList{split[0], split[1], split[2]}), fields);
}

void TestReplyParsing::identityModel_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("model");
    // The model is the second field, and a model containing 5837 is replaced by the whole string
    // "4720".
    QTest::newRow("5837 replaced whole") << QByteArray("A,B5837C,1,1.0") << "4720";
    QTest::newRow("plain") << QByteArray("A,BC,1") << "BC";
    // At least two commas are needed: "A,BC" has one and gives an empty model.
    QTest::newRow("one comma") << QByteArray("A,BC") << "";
    QTest::newRow("no comma") << QByteArray("ABC") << "";
    QTest::newRow("empty model") << QByteArray("A,,1") << "";
}

void TestReplyParsing::identityModel()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, model);
    // The scope prefix reaches the free function, which this slot's own name would otherwise hide.
    QCOMPARE(::identityModel(line), model);
}

void TestReplyParsing::meaning_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<ReplyMeaning::Kind>("kind");
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<bool>("outputOn");
    QTest::addColumn<int>("channel");
    using M = ReplyMeaning;
    // Kinds that carry no values leave all three at zero, and `outputOn` stays false outside
    // `OutputState` rows.
    const QVector<double> none{0, 0, 0};
    QTest::newRow("measured voltages")
        << Scpi::kMeasureVoltages << QByteArray("12.000,5.500,3.300") << M::MeasuredVoltages
        << QVector<double>{12, 5.5, 3.3} << false << 3;
    QTest::newRow("measured currents")
        << Scpi::kMeasureCurrents << QByteArray("0.1,0.25,3") << M::MeasuredCurrents
        << QVector<double>{0.1, 0.25, 3} << false << 3;
    QTest::newRow("voltage set-points")
        << Scpi::kQueryVoltageSetpoints << QByteArray("1.5,2.25,0.125") << M::VoltageSetpoints
        << QVector<double>{1.5, 2.25, 0.125} << false << 3;
    // Parsing keeps values beyond a knob's range, and the main window's knobs do the limiting.
    QTest::newRow("set-point beyond range kept")
        << Scpi::kQueryVoltageSetpoints << QByteArray("40.000,0,0") << M::VoltageSetpoints
        << QVector<double>{40, 0, 0} << false << 3;
    QTest::newRow("current set-points")
        << Scpi::kQueryCurrentSetpoints << QByteArray("1,2,3") << M::CurrentSetpoints
        << QVector<double>{1, 2, 3} << false << 3;
    QTest::newRow("output on") << Scpi::kQueryOutput << QByteArray("1") << M::OutputState << none
                               << true << 3;
    // the SCPI boolean forms, as instruments word them
    QTest::newRow("output ON") << Scpi::kQueryOutput << QByteArray("ON") << M::OutputState << none
                               << true << 3;
    // Surrounding blanks and a carriage return are ignored, and so is case.
    QTest::newRow("output on, lower case with blanks")
        << Scpi::kQueryOutput << QByteArray(" on\r") << M::OutputState << none << true << 3;
    QTest::newRow("output OFF") << Scpi::kQueryOutput << QByteArray("OFF") << M::OutputState << none
                                << false << 3;
    QTest::newRow("output 0 with blanks")
        << Scpi::kQueryOutput << QByteArray(" 0 ") << M::OutputState << none << false << 3;
    // any other text says off, as ever
    QTest::newRow("output ONE") << Scpi::kQueryOutput << QByteArray("ONE") << M::OutputState << none
                                << false << 3;
    // Only the exact forms count as on, so "ONE" and "11" are read as off.
    QTest::newRow("output 11") << Scpi::kQueryOutput << QByteArray("11") << M::OutputState << none
                               << false << 3;
    // The channel column is compared only for `SelectedChannel` rows, so other rows carry an
    // unchecked 3.
    QTest::newRow("channel 1") << Scpi::kQueryChannel << QByteArray("1") << M::SelectedChannel
                               << none << false << 1;
    QTest::newRow("channel 2") << Scpi::kQueryChannel << QByteArray("2") << M::SelectedChannel
                               << none << false << 2;
    QTest::newRow("channel 3") << Scpi::kQueryChannel << QByteArray("3") << M::SelectedChannel
                               << none << false << 3;
    QTest::newRow("channel X is 3")
        << Scpi::kQueryChannel << QByteArray("X") << M::SelectedChannel << none << false << 3;
    // Any error-queue line to a set command is an acknowledgement.
    QTest::newRow("set command") << BuildVoltCommand(5) << QByteArray("0,\"No error\"")
                                 << M::Acknowledgement << none << false << 3;
    // The command text is matched with its line feed, so a query text without one is not
    // recognised as a query. Its reply is then taken as an acknowledgement.
    QTest::newRow("head compared with its line feed")
        << QByteArray("MEAS:ALL?") << QByteArray("0,\"No error\"") << M::Acknowledgement << none
        << false << 3;
    // A refusal is found before the shape of the line is checked, so an error line to a
    // measurement is `Refusal` and not `Stray`.
    QTest::newRow("refusal comes before the shape")
        << Scpi::kMeasureVoltages << QByteArray("-100,\"Command error\"") << M::Refusal << none
        << false << 3;
    QTest::newRow("reading to a set command is stray")
        << BuildVoltCommand(5) << QByteArray("1.000,2.000,3.000") << M::Stray << none << false << 3;
}

void TestReplyParsing::meaning()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, line);
    QFETCH(ReplyMeaning::Kind, kind);
    QFETCH(QVector<double>, values);
    QFETCH(bool, outputOn);
    QFETCH(int, channel);
    const ReplyMeaning meaning = interpretReply(command, line);
    QCOMPARE(meaning.kind, kind);
    // All three values are compared for every row, the zeros included.
    QCOMPARE((QVector<double>{meaning.values[0], meaning.values[1], meaning.values[2]}), values);
    QCOMPARE(meaning.outputOn, outputOn);
    if (kind == ReplyMeaning::SelectedChannel)
        QCOMPARE(meaning.channel, channel);
}

void TestReplyParsing::replyWordings_data()
{
    // What a received line becomes for the command in flight: "taken" as its reply, a
    // "refusal" (sent again), or "stray" (dropped: recognisably the answer to another command).
    QTest::addColumn<QByteArray>("command");
    // Each received line keeps its line end, and the line assembler below strips it as in real
    // use.
    QTest::addColumn<QByteArray>("received"); // with its line end
    QTest::addColumn<QString>("verdict");
    const QByteArray volt = BuildVoltCommand(5);
    const QByteArray output = BuildOutputCommand(true);
    // error-queue lines answering a set command, as instruments word them
    QTest::newRow("no error, quoted") << volt << QByteArray("0,\"No error\"\n") << "taken";
    QTest::newRow("no error, plus sign") << volt << QByteArray("+0,\"No error\"\n") << "taken";
    QTest::newRow("no error, unquoted") << output << QByteArray("0,No error\n") << "taken";
    QTest::newRow("no error, words only") << output << QByteArray("No error\n") << "taken";
    QTest::newRow("no error, CR LF") << volt << QByteArray("+0,\"No error\"\r\n") << "taken";
    QTest::newRow("anything else a set command gets")
        << volt << QByteArray("OK, done\n") << "taken";
    QTest::newRow("empty line to a set command") << volt << QByteArray("\r\n") << "taken";
    QTest::newRow("value too large")
        << volt << QByteArray("-222,\"Data out of range, value too large\"\n") << "refusal";
    QTest::newRow("command error, unquoted, CR LF")
        << output << QByteArray("-100,Command error\r\n") << "refusal";
    QTest::newRow("error code in other words")
        << volt << QByteArray("-221,\"Settings conflict\"\r\n") << "refusal";
    // With no code, these two words together still make a refusal.
    QTest::newRow("invalid parameter, words only")
        << volt << QByteArray("Invalid parameter value\n") << "refusal";
    // Three numbers answer a reading, so they are dropped when a set command is in flight.
    QTest::newRow("reading to a set command")
        << volt << QByteArray("1.000,2.000,3.000\n") << "stray";
    QTest::newRow("reading to a set command, CR LF")
        << output << QByteArray("1,2,3\r\n") << "stray";
    // identities of any length
    QTest::newRow("identity of 4 fields")
        << Scpi::kIdentify << QByteArray("PSU-SIM,5837P,000001,1.00\n") << "taken";
    QTest::newRow("identity of 3 fields") << Scpi::kIdentify << QByteArray("A,BC,1\n") << "taken";
    QTest::newRow("identity of 5 fields")
        << Scpi::kIdentify << QByteArray("ACME,PS3,123,1.0,2\r\n") << "taken";
    QTest::newRow("identity of 1 field") << Scpi::kIdentify << QByteArray("ACME\n") << "taken";
    // "1,2,3" is stray while "A,BC,1" is taken: the three fields being numbers makes the
    // difference.
    QTest::newRow("reading to the identity") << Scpi::kIdentify << QByteArray("1,2,3\n") << "stray";
    QTest::newRow("error line to the identity")
        << Scpi::kIdentify << QByteArray("0,\"No error\"\n") << "stray";
    // single values
    QTest::newRow("output on, CR LF") << Scpi::kQueryOutput << QByteArray("1\r\n") << "taken";
    QTest::newRow("output as a word") << Scpi::kQueryOutput << QByteArray("ON\n") << "taken";
    QTest::newRow("channel X") << Scpi::kQueryChannel << QByteArray("X\n") << "taken";
    QTest::newRow("reading to the channel")
        << Scpi::kQueryChannel << QByteArray("1,2,3\n") << "stray";
    QTest::newRow("no error to the output state")
        << Scpi::kQueryOutput << QByteArray("No error\n") << "stray";
    // readings: only a line that holds three numbers gives readings
    QTest::newRow("reading") << Scpi::kMeasureVoltages << QByteArray("12.000,5.500,3.300\n")
                             << "taken";
    QTest::newRow("reading, CR LF")
        << Scpi::kMeasureCurrents << QByteArray("0.1,0.25,3\r\n") << "taken";
    // A number may carry a sign, an exponent and a unit letter, and blanks may surround it. A
    // leading dot is enough for ".5".
    QTest::newRow("signs, exponents, units, spaces")
        << Scpi::kQueryVoltageSetpoints << QByteArray(" -0.001, +1.5E+00 V,.5A\n") << "taken";
    QTest::newRow("set-point beyond range")
        << Scpi::kQueryVoltageSetpoints << QByteArray("40.000,0,0\n") << "taken";
    QTest::newRow("error line to a reading")
        << Scpi::kMeasureVoltages << QByteArray("0,No error\n") << "stray";
    QTest::newRow("single value to a reading")
        << Scpi::kMeasureVoltages << QByteArray("1\n") << "stray";
    QTest::newRow("identity to a reading")
        << Scpi::kQueryCurrentSetpoints << QByteArray("A,BC,1\n") << "stray";
    // Exactly three complete numbers are needed: two or four numbers, an empty field or an
    // exponent with no digits make the line stray.
    QTest::newRow("two numbers") << Scpi::kMeasureVoltages << QByteArray("1,2\n") << "stray";
    QTest::newRow("four numbers") << Scpi::kMeasureVoltages << QByteArray("1,2,3,4\n") << "stray";
    QTest::newRow("empty field") << Scpi::kMeasureVoltages << QByteArray("1,,3\n") << "stray";
    QTest::newRow("bare exponent") << Scpi::kMeasureVoltages << QByteArray("1,2E,3\n") << "stray";
    // Bytes that hold no numbers make the line stray, not a refusal.
    QTest::newRow("garbage") << Scpi::kMeasureCurrents << QByteArray("\xb1#\xfe%\x80?\n")
                             << "stray";
    // A refusal takes precedence over the reading shape here too.
    QTest::newRow("refusal to a reading")
        << Scpi::kMeasureCurrents << QByteArray("-100,\"Command error\"\r\n") << "refusal";
}

void TestReplyParsing::replyWordings()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, received);
    QFETCH(QString, verdict);
    // The line is cut from raw bytes, so line-end handling is part of each check. `QVERIFY` stops
    // the case if no whole line came out.
    LineAssembler lines;
    lines.append(received);
    const std::optional<QByteArray> line = lines.takeLine();
    QVERIFY(line);
    switch (interpretReply(command, *line).kind) {
    case ReplyMeaning::Refusal:
        QCOMPARE(QStringLiteral("refusal"), verdict);
        break;
    case ReplyMeaning::Stray:
        QCOMPARE(QStringLiteral("stray"), verdict);
        break;
    // Every kind other than `Refusal` and `Stray` counts as taken.
    default:
        QCOMPARE(QStringLiteral("taken"), verdict);
    }
}

QTEST_GUILESS_MAIN(TestReplyParsing)
#include "tst_replyparsing.moc"
