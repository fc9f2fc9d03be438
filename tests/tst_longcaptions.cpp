#include "Instrument.h"
#include "StatusPanels.h"
#include "TForm_Main.h"
#include "TLoadSource.h"
#include "support/MainWindowOnFakePort.h"
#include "support/OversizedFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// Every caption of the window and of the dialogs it owns: titles, labels, buttons, group boxes,
// tabs and menu items.
QStringList Captions(const QWidget& window)
{
    QStringList captions{window.windowTitle()};
    for (const QDialog* dialog : window.findChildren<QDialog*>())
        captions << dialog->windowTitle();
    for (const QLabel* label : window.findChildren<QLabel*>())
        captions << label->text();
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        captions << button->text();
    for (const QGroupBox* box : window.findChildren<QGroupBox*>())
        captions << box->title();
    for (const QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i)
            captions << tabs->tabText(i);
    }
    for (const QAction* action : window.findChildren<QAction*>())
        captions << action->text();
    return captions;
}

int LongestLength(const QStringList& texts)
{
    int longest = 0;
    for (const QString& text : texts)
        longest = std::max(longest, int(text.size()));
    return longest;
}

} // namespace

// The main window built from language files far beyond a real one, as at start-up: no caption
// is longer than the text table's bound, and the window and its dialogs render in the program's
// style. Texts of tens of thousands of characters crashed the style's drawing of the main
// window's group boxes.
class TestLongCaptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
    void windowsRender_data();
    void windowsRender();
};

void TestLongCaptions::windowsRender_data()
{
    QTest::addColumn<QByteArray>("head");   // the fallback language file ...
    QTest::addColumn<qint64>("size");       // ... followed by zero bytes up to this size
    QTest::addColumn<QString>("powerType"); // status panel 0, text 25; null: not checked

    const int shown = TLoadSource::kMaxShownTextLength;
    const QByteArray longText25 = LanguageFileWithText(25, QByteArray(0xFFFF, 'W'));
    QTest::newRow("text 25 of 65,535 characters")
        << longText25 << qint64(longText25.size()) << QString(shown, 'W');
    QTest::newRow("100 MB of random bytes")
        << RandomBytes(1 << 20, 25) << qint64(100'000'000) << QString();
}

void TestLongCaptions::windowsRender()
{
    QFETCH(QByteArray, head);
    QFETCH(qint64, size);
    QFETCH(QString, powerType);
    QTemporaryDir programDir;
    QVERIFY(WriteWithHole(programDir.filePath(QString::fromLatin1(TLoadSource::kFallbackFileName)),
                          head, size));

    MainWindowOnFakePort onFakePort{ProgramFolders(programDir.path())};
    TForm_Main& window = onFakePort.window;
    if (!powerType.isNull())
        QCOMPARE(window.findChild<StatusPanels*>()->panelText(0), powerType);
    QVERIFY(LongestLength(Captions(window)) <= TLoadSource::kMaxShownTextLength);

    QVERIFY(!window.grab().isNull());
    for (QDialog* dialog : window.findChildren<QDialog*>())
        QVERIFY2(!dialog->grab().isNull(), qPrintable(dialog->objectName()));
}

QTEST_MAIN(TestLongCaptions)
#include "tst_longcaptions.moc"
