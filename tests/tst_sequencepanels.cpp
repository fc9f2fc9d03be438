#include "ErrorReport.h"
#include "GoNGListModel.h"
#include "ScpiCommands.h"
#include "SequenceGrid.h"
#include "TForm_Main.h"
#include "support/UnnamedControls.h"
#include "support/FakeSerialPort.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

struct Window
{
    QTemporaryDir programDir;
    FakeSerialPort* port = new FakeSerialPort;
    Instrument instrument{port};
    TForm_Main window{instrument, programDir.path()};
    QStringList errors;

    Window()
    {
        ErrorReport::SetPresenter([this](const QString& text) { errors << text; });
        window.show();
    }
    template <typename T>
    T* find(const char* name) const
    {
        return window.findChild<T*>(QLatin1String(name));
    }
    void synchronise()
    {
        window.Session().Pipeline().Start({Scpi::QueryChannel});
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
    void passCounterLabel();
    void badTimeIsReportedAndNothingRuns();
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
    QVERIFY(w.window.SequenceRunning());
    QVERIFY(!w.find<QWidget>("Panel_RunProgramPanel")->isEnabled());
    QVERIFY(!w.find<QWidget>("Panel_GoNGRun")->isEnabled());
    QVERIFY(!w.find<QWidget>("AdvStringGrid_VoltScan")->isEnabled());
    QVERIFY(!w.find<QWidget>("TeThemeGroupBoxFastKey")->isEnabled());
    QVERIFY(!w.find<QPushButton>("TeThemeButton_VoltScanRun")->isEnabled());
    QCOMPARE(w.window.Session().Pipeline().CommandQueue().last(), BuildAppVoltCommand("1", "1", "1"));

    w.find<QPushButton>("TeThemeButton_VoltScanStop")->click();
    QVERIFY(!w.window.SequenceRunning());
    QVERIFY(w.find<QWidget>("Panel_RunProgramPanel")->isEnabled());
    QVERIFY(w.find<QWidget>("Panel_GoNGRun")->isEnabled());
    QVERIFY(w.find<QWidget>("AdvStringGrid_VoltScan")->isEnabled());
    QVERIFY(w.find<QPushButton>("TeThemeButton_VoltScanRun")->isEnabled());
    QVERIFY(w.errors.isEmpty());
}

void TestSequencePanels::passCounterLabel()
{
    Window w;
    auto* label = w.find<QLabel>("Label_RunTimes");
    auto* stepTimer = w.find<QTimer>("Timer_RunProgram");
    // the step ends as its timer would end it, without waiting for the timer
    const auto endStep = [stepTimer] { QVERIFY(QMetaObject::invokeMethod(stepTimer, "timeout")); };
    w.find<QPushButton>("TeThemeButton_RunPorgramRun")->click(); // Once: no counter
    QVERIFY(label->isHidden());
    QVERIFY(stepTimer->isActive());
    QCOMPARE(stepTimer->interval(), 1000);
    endStep();
    QVERIFY(!w.window.SequenceRunning());

    w.find<QRadioButton>("runCustom")->setChecked(true);
    QVERIFY(!w.find<QSpinBox>("TeThemeSpinEdit")->isHidden());
    w.find<QSpinBox>("TeThemeSpinEdit")->setValue(2);
    w.find<QPushButton>("TeThemeButton_RunPorgramRun")->click();
    QVERIFY(!label->isHidden());
    QCOMPARE(label->text(), QStringLiteral("Run Times:1"));
    endStep();
    QCOMPARE(label->text(), QStringLiteral("Run Times:2"));
    QVERIFY(w.window.SequenceRunning());
    endStep();
    QVERIFY(!w.window.SequenceRunning());
    QCOMPARE(label->text(), QStringLiteral("Run Times:2")); // Stop leaves the label
}

void TestSequencePanels::badTimeIsReportedAndNothingRuns()
{
    Window w;
    QAbstractItemModel* goNG = w.find<SequenceGrid>("TeThemeStringGridGoNg")->model();
    QVERIFY(goNG->setData(goNG->index(0, GoNGListModel::TimeColumn), QStringLiteral("1.5")));
    w.window.Session().Pipeline().Clear();
    w.find<QPushButton>("TeThemeButton_GoNGRun")->click();
    QCOMPARE(w.errors.size(), 1);
    QVERIFY(w.errors.first().contains(QStringLiteral("'1.5'")));
    QVERIFY(!w.window.GoNGRunning());
    QVERIFY(w.window.Session().Pipeline().CommandQueue().isEmpty());
    QVERIFY(w.find<QPushButton>("TeThemeButton_GoNGRun")->isEnabled());
    QVERIFY(w.find<QWidget>("Panel_RunProgramPanel")->isEnabled());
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
