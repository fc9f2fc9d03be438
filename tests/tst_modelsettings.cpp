/*
 * Checks how the settings image is mapped onto the hotkey, scan-table, program-list and Go/NG
 * models and back. Models builds the four models and a SettingsModels bundle over them.
 * applySettingsImage decodes the image's bytes with a given codec into the models, and
 * settingsImageOf encodes them again. One test round-trips text in several code pages; the other
 * applies a sparse image and checks that values it does not carry survive.
 */
#include "GoNGListModel.h"
#include "HotkeyPresets.h"
#include "ModelSettings.h"
#include "ProgramListModel.h"
#include "ScanTableModel.h"

#include <QTextCodec>
#include <QtTest>

namespace {

// The program's models as the main window starts them.
struct Models
{
    HotkeyPresets presets;
    ScanTableModel scanTable;
    ProgramListModel programList;
    GoNGListModel goNGList;
    // Declared after the four models, so they are already constructed when it is built from them.
    const SettingsModels stored{presets, scanTable, programList, goNGList};

    Models()
    {
        // The presets get no SetDefaults call here; their untouched captions read as
        // HotkeyPresets::kDefaultCaption in the tests.
        scanTable.SetDefaults();
        programList.SetDefaults();
        goNGList.SetDefaults();
    }
};

} // namespace

// The settings container's texts and step lists mapped onto the models and back.
class TestModelSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTripInTheCodePage_data();
    void roundTripInTheCodePage();
    void applyingKeepsWhatTheImageLacks();
};

// Each row pairs bytes in one code page with the text they decode to there.
void TestModelSettings::roundTripInTheCodePage_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("GBK") << QByteArray("GBK") << QByteArray("1V/1A;\xB5\xE7\xD1\xB9")
                         << QStringLiteral("1V/1A;\u7535\u538B");
    QTest::newRow("Big5") << QByteArray("Big5") << QByteArray("\xB9\x71")
                          << QStringLiteral("\u96FB");
    QTest::newRow("1252") << QByteArray("windows-1252") << QByteArray("5\xB5V/\x80")
                          << QStringLiteral("5\u00B5V/\u20AC");
}

void TestModelSettings::roundTripInTheCodePage()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QTextCodec* codec = QTextCodec::codecForName(codePage);
    QVERIFY(codec);
    SettingsImage image = defaultSettingsImage();
    // Without a comm part, the check below shows that settingsImageOf leaves it out too.
    image.comm.reset();
    image.hotkeyCaptions[2] = bytes;
    image.scanCells[4] = bytes; // channel 2's start
    image.programSteps = {TProgramStep(), TProgramStep()};
    image.programSteps[1].Current[2] = "0.5";
    image.programSteps[1].Time = 2.5;
    image.goNGSteps[0].Max[1] = "N";

    Models models;
    // Caption slot 2, scan cell 4, step 1's Current[2] and Go/NG step 0's Max[1] should come out
    // as caption(2), start(2), current(1, 3) and upperLimit(0, 2).
    applySettingsImage(image, models.stored, *codec);
    QCOMPARE(models.presets.caption(2), text);
    QCOMPARE(models.presets.caption(3), HotkeyPresets::kDefaultCaption);
    QCOMPARE(models.scanTable.start(2), text);
    QCOMPARE(models.programList.current(1, 3), QStringLiteral("0.5"));
    QCOMPARE(models.goNGList.upperLimit(0, 2), QStringLiteral("N"));

    // Encoding back with the same codec must give the original bytes, so nothing is lost in the
    // round trip.
    const SettingsImage stored = settingsImageOf(models.stored, *codec);
    QVERIFY(!stored.comm);
    QCOMPARE(stored.hotkeyCaptions, image.hotkeyCaptions);
    QCOMPARE(stored.scanCells, image.scanCells);
    QCOMPARE(stored.programSteps, image.programSteps);
    QCOMPARE(stored.goNGSteps, image.goNGSteps);
}

void TestModelSettings::applyingKeepsWhatTheImageLacks()
{
    Models models;
    models.presets.setHint(0, QStringLiteral("edited"));
    models.programList.appendStep();
    QVERIFY(models.goNGList.setData(models.goNGList.index(0, GoNGListModel::MinColumn), "0.2"));

    // a file cut short in its captions, and one whose step counts were 0
    SettingsImage image;
    // Only two caption slots are set: slot 1 takes the second text, and slot 2 falls back to the
    // default caption.
    image.hotkeyCaptions = {"1V/1A;1V/1A;1V/1A", "2V/1A;2V/1A;2V/1A"};
    const QTextCodec* latin1 = QTextCodec::codecForName("ISO-8859-1");
    applySettingsImage(image, models.stored, *latin1);

    QCOMPARE(models.presets.caption(1), QStringLiteral("2V/1A;2V/1A;2V/1A"));
    QCOMPARE(models.presets.caption(2), HotkeyPresets::kDefaultCaption);
    QCOMPARE(models.presets.hint(0), QStringLiteral("edited"));
    // The empty image has no scan cells, so the defaults set in Models stay.
    QCOMPARE(models.scanTable.storedCells(),
             (QStringList{"1", "6", "1", "1", "1", "6", "1", "1", "1", "6", "1", "1"}));
    QCOMPARE(models.programList.stepCount(), 2);
    QCOMPARE(models.goNGList.lowerLimit(0, 1), QStringLiteral("0.2"));
}

// Runs without a GUI application, since no widget is built.
QTEST_GUILESS_MAIN(TestModelSettings)
#include "tst_modelsettings.moc"
