#include "ErrorReport.h"
#include "GoNGListModel.h"
#include "ScpiCommands.h"
#include "SequenceGrid.h"
#include "SequencePages.h"
#include "StepListMenu.h"
#include "TForm_Main.h"
#include "TLoadSource.h"
#include "TextTable.h"
#include "support/InstrumentProbe.h"
#include "support/MainWindowOnFakePort.h"
#include "support/UnnamedControls.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

struct Window : MainWindowOnFakePort
{
    QStringList errors;

    Window()
    {
        ErrorReport::setPresenter([this](const QString& text) { errors << text; });
        window.show();
    }
    // the instrument's channel is known: page changes switch the command panels from now on
    void synchronise()
    {
        InstrumentProbe::startExchange(instrument, {Scpi::kQueryChannel});
        port->receive("1\n");
    }
};

} // namespace

// The command panels of the three runners in the main window: which one shows, which are
// locked while another runs, and the program's pass counter.
class TestSequencePanels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void panelFollowsPageOnceSynchronised();
    void aRunLocksTheOtherRunners();
    void stoppingARunOnALostLinkKeepsControlsDisabled();
    void passCounterLabel();
    void goNGRunThatCannotStartIsReported_data();
    void goNGRunThatCannotStartIsReported();
    void windowKeepsItsSizeWhenPagesChange();
    void windowFitsACommonScreen_data();
    void windowFitsACommonScreen();
    void goNGGridShowsEveryColumn_data();
    void goNGGridShowsEveryColumn();
    void headerCaptionsFit_data();
    void headerCaptionsFit();
    void everyControlHasAName_data();
    void everyControlHasAName();
};

void TestSequencePanels::panelFollowsPageOnceSynchronised()
{
    Window w;
    auto* pages = w.find<QTabWidget>("TeThemePageControl");
    auto* scan = w.find<QWidget>("Panel_ScanVoltageCommandPanel");
    auto* program = w.find<QWidget>("Panel_RunProgramPanel");
    auto* goNG = w.find<QWidget>("Panel_GoNGRun");
    pages->setCurrentIndex(1); // before the channel is known the scan panel stays
    QVERIFY(scan->isVisible() && !program->isVisible());
    w.synchronise();
    pages->setCurrentIndex(2);
    QVERIFY(!scan->isVisible() && !program->isVisible() && goNG->isVisible());
    pages->setCurrentIndex(1);
    QVERIFY(program->isVisible() && !goNG->isVisible());
}

void TestSequencePanels::aRunLocksTheOtherRunners()
{
    Window w;
    w.find<QPushButton>("TeThemeButton_VoltScanRun")->click();
    QVERIFY(w.core.SequenceRunning());
    QVERIFY(!w.find<QWidget>("Panel_RunProgramPanel")->isEnabled());
    QVERIFY(!w.find<QWidget>("Panel_GoNGRun")->isEnabled());
    QVERIFY(!w.find<QWidget>("AdvStringGrid_VoltScan")->isEnabled());
    QVERIFY(!w.find<QWidget>("TeThemeGroupBoxFastKey")->isEnabled());
    QVERIFY(!w.find<QPushButton>("TeThemeButton_VoltScanRun")->isEnabled());
    QCOMPARE(w.instrument.pipeline().CommandQueue().last(), BuildAppVoltCommand("1", "1", "1"));

    w.find<QPushButton>("TeThemeButton_VoltScanStop")->click();
    QVERIFY(!w.core.SequenceRunning());
    QVERIFY(w.find<QWidget>("Panel_RunProgramPanel")->isEnabled());
    QVERIFY(w.find<QWidget>("Panel_GoNGRun")->isEnabled());
    QVERIFY(w.find<QWidget>("AdvStringGrid_VoltScan")->isEnabled());
    QVERIFY(w.find<QPushButton>("TeThemeButton_VoltScanRun")->isEnabled());
    QVERIFY(w.errors.isEmpty());
}

// The knobs, hotkeys and output switch come back after a run only if the instrument still
// answers: stopping a run whose port was lost meanwhile leaves them disabled.
void TestSequencePanels::stoppingARunOnALostLinkKeepsControlsDisabled()
{
    Window w;
    w.synchronise();
    const char* groups[] = {"TeThemeGroupBoxFastKey", "TeThemePageControl1", "TeThemeGroupBoxCtrl"};
    for (const char* group : groups)
        QVERIFY(w.find<QWidget>(group)->isEnabled());
    w.find<QPushButton>("TeThemeButton_VoltScanRun")->click();
    w.port->breakDown();
    w.find<QPushButton>("TeThemeButton_VoltScanStop")->click();
    QVERIFY(!w.core.SequenceRunning());
    for (const char* group : groups)
        QVERIFY2(!w.find<QWidget>(group)->isEnabled(), group);
    QCOMPARE(w.errors.size(), 1); // the lost port
}

void TestSequencePanels::passCounterLabel()
{
    Window w;
    auto* label = w.find<QLabel>("Label_RunTimes");
    auto* stepTimer = w.find<QTimer>("Timer_RunProgram");
    // the step ends as its timer would end it, without waiting for the timer
    const auto endStep = [stepTimer] { QVERIFY(QMetaObject::invokeMethod(stepTimer, "timeout")); };
    w.find<QPushButton>("TeThemeButton_RunProgramRun")->click(); // Once: no counter
    QVERIFY(label->isHidden());
    QVERIFY(stepTimer->isActive());
    QCOMPARE(stepTimer->interval(), 1000);
    endStep();
    QVERIFY(!w.core.SequenceRunning());

    w.find<QRadioButton>("runCustom")->setChecked(true);
    QVERIFY(!w.find<QSpinBox>("TeThemeSpinEdit")->isHidden());
    w.find<QSpinBox>("TeThemeSpinEdit")->setValue(2);
    w.find<QPushButton>("TeThemeButton_RunProgramRun")->click();
    QVERIFY(!label->isHidden());
    QCOMPARE(label->text(), QStringLiteral("Run Times:1"));
    endStep();
    QCOMPARE(label->text(), QStringLiteral("Run Times:2"));
    QVERIFY(w.core.SequenceRunning());
    endStep();
    QVERIFY(!w.core.SequenceRunning());
    QCOMPARE(label->text(), QStringLiteral("Run Times:2")); // Stop leaves the label
}

void TestSequencePanels::goNGRunThatCannotStartIsReported_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("told");
    QTest::newRow("a time that is no whole number") << "1.5" << true << "'1.5'";
    // with no instrument answering, every unit would be judged without a reading
    QTest::newRow("no link to the instrument") << "1" << false << "no link to the instrument";
}

void TestSequencePanels::goNGRunThatCannotStartIsReported()
{
    QFETCH(QString, time);
    QFETCH(bool, linked);
    QFETCH(QString, told);
    Window w;
    if (linked)
        w.synchronise();
    QAbstractItemModel* goNG = w.find<SequenceGrid>("TeThemeStringGridGoNg")->model();
    QVERIFY(goNG->setData(goNG->index(0, GoNGListModel::TimeColumn), time));
    const QByteArrayList queued = w.instrument.pipeline().CommandQueue();
    w.find<QPushButton>("TeThemeButton_GoNGRun")->click();
    QCOMPARE(w.errors.size(), 1);
    QVERIFY2(w.errors.first().contains(told), qPrintable(w.errors.first()));
    QVERIFY(!w.core.GoNGRunning());
    QCOMPARE(w.instrument.pipeline().CommandQueue(), queued);
    QVERIFY(w.find<QPushButton>("TeThemeButton_GoNGRun")->isEnabled());
    QVERIFY(w.find<QWidget>("Panel_RunProgramPanel")->isEnabled());
}

namespace {

// The form defaults, but for one caption.
class OneCaption : public TextTable
{
public:
    OneCaption(int index, const QString& text) : m_index(index), m_text(text) {}
    std::optional<QString> text(int index) const override
    {
        return index == m_index ? std::optional<QString>(m_text) : std::nullopt;
    }

private:
    int m_index;
    QString m_text;
};

} // namespace

// The command panel of each page takes the same place; the window's size must not jump when a
// page with a wider panel is shown, here the GO/NG panel with a long report caption.
// Laptops and the simulator's VNC screen are 1280 x 800; the window, its title bar included,
// fits there at its smallest with the captions of the languages shipped in Western code pages.
// (Pages of a tab widget and panels of a stack all count towards its smallest size, so the
// page shown does not matter.)
void TestSequencePanels::windowFitsACommonScreen_data()
{
    QTest::addColumn<QString>("languageFile");
    QTest::newRow("English") << "English (United States)";
    QTest::newRow("German") << "German (Germany)";
}

void TestSequencePanels::windowFitsACommonScreen()
{
    QFETCH(QString, languageFile);
    constexpr QSize kScreen(1280, 800);
    constexpr int kTitleBar = 30;
    // the tests run in the C locale, whose texts are those of the fallback file
    QTemporaryDir programDir;
    QVERIFY(QFile::copy(QStringLiteral(PSU_PROGRAM_DIR "/") + languageFile,
                        programDir.filePath(QString::fromLatin1(TLoadSource::kFallbackFileName))));
    MainWindowOnFakePort w{ProgramFolders(programDir.path())};
    w.window.show();
    QCoreApplication::processEvents();
    const QSize smallest = w.window.minimumSizeHint();
    QVERIFY2(smallest.width() <= kScreen.width() &&
                 smallest.height() + kTitleBar <= kScreen.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(smallest.width()).arg(smallest.height())));
}

void TestSequencePanels::windowKeepsItsSizeWhenPagesChange()
{
    Window w;
    w.synchronise();
    w.window.findChild<SequencePages*>()->LoadCaptions(OneCaption(
        119, QStringLiteral("Report Operation: list, view, delete, print and export the recorded "
                            "GO/NG tables")));
    QCoreApplication::processEvents();
    const QSize size = w.window.size();
    auto* pages = w.find<QTabWidget>("TeThemePageControl");
    for (int page : {2, 1, 0, 2, 0}) {
        pages->setCurrentIndex(page);
        QCoreApplication::processEvents();
        QCOMPARE(w.window.size(), size);
        QCOMPARE(w.window.minimumSizeHint().width(), size.width());
    }
}

// At the window's first size the GO/NG grid shows all its columns, also with more steps than
// rows in view; columns 2 to 7 are 64 pixels wide unless their caption needs more.
void TestSequencePanels::goNGGridShowsEveryColumn_data()
{
    QTest::addColumn<int>("steps");
    QTest::newRow("one step") << 1;
    QTest::newRow("more steps than fit") << 40;
}

void TestSequencePanels::goNGGridShowsEveryColumn()
{
    QFETCH(int, steps);
    Window w;
    w.synchronise();
    auto* grid = w.find<SequenceGrid>("TeThemeStringGridGoNg");
    for (int step = 1; step < steps; ++step)
        w.window.findChild<StepListMenu*>(QStringLiteral("PopupMenuGoNg"))->appendStep();
    w.find<QTabWidget>("TeThemePageControl")->setCurrentIndex(2);
    QCoreApplication::processEvents();
    QCOMPARE(grid->verticalScrollBar()->isVisible(), steps > 1);
    QVERIFY2(grid->horizontalHeader()->length() <= grid->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2")
                            .arg(grid->horizontalHeader()->length())
                            .arg(grid->viewport()->width())));
    QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(grid->columnWidth(0), 30);
    QCOMPARE(grid->columnWidth(1), 30);
    for (int column = 2; column < GoNGListModel::ColumnCount; ++column) {
        const int caption = grid->horizontalHeader()->sectionSizeHint(column);
        QCOMPARE(grid->columnWidth(column), caption > 64 ? caption : 64);
    }
}

// No header caption of the three grids is cut off at the window's first size; the 30-pixel
// step and channel label columns keep their width.
void TestSequencePanels::headerCaptionsFit_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("labelColumns");
    QTest::newRow("scan") << "AdvStringGrid_VoltScan" << 0 << 0;
    QTest::newRow("program") << "TeThemeStringGridList" << 1 << 2;
    QTest::newRow("GO/NG") << "TeThemeStringGridGoNg" << 2 << 2;
}

void TestSequencePanels::headerCaptionsFit()
{
    QFETCH(QString, grid);
    QFETCH(int, page);
    QFETCH(int, labelColumns);
    Window w;
    w.synchronise();
    w.find<QTabWidget>("TeThemePageControl")->setCurrentIndex(page);
    QCoreApplication::processEvents();
    auto* view = w.window.findChild<SequenceGrid*>(grid);
    for (int column = labelColumns; column < view->model()->columnCount(); ++column)
        QVERIFY2(view->columnWidth(column) >= view->horizontalHeader()->sectionSizeHint(column),
                 qPrintable(view->model()->headerData(column, Qt::Horizontal).toString()));
}

// A screen reader names each control of the main window by its caption, or by its hint.
void TestSequencePanels::everyControlHasAName_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("QuickSet") << 0;
    QTest::newRow("Program") << 1;
    QTest::newRow("GO/NG") << 2;
}

void TestSequencePanels::everyControlHasAName()
{
    QFETCH(int, page);
    Window w;
    w.synchronise();
    w.find<QTabWidget>("TeThemePageControl")->setCurrentIndex(page);
    QCOMPARE(UnnamedControls(w.window), QStringList());
    auto* output = w.find<QWidget>("iSwitchToggleRun");
    QCOMPARE(output->accessibleName(), output->toolTip());
}

QTEST_MAIN(TestSequencePanels)
#include "tst_sequencepanels.moc"
