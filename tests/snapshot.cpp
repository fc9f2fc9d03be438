// Screenshots for looking at the program as an operator sees it: the main window connected to
// psu-sim with each of its pages and while it records, the dialogs, a two-day recording in the
// plot window, and the GoNG Manager with the table of a GO/NG run and that table's report in the
// preview, an export under way, the message of a workbook written with no application to open
// it, the message of a run whose results could not be recorded, and the History page over a week
// of runs, grabbed to PNG files.
//
//   snapshot <output folder> [name prefix]
// The language follows the system's (LANG), as in the program.

#include "BenchCore.h"
#include "ErrorReport.h"
#include "GoNGHistory.h"
#include "GoNGListModel.h"
#include "GoNGReport.h"
#include "GoNGResultKeeper.h"
#include "GoNGResultStore.h"
#include "HistoryDatabase.h"
#include "HistoryServerDialog.h"
#include "PlotMarkers.h"
#include "ProgramTranslations.h"
#include "PumpingWait.h"
#include "Recorder.h"
#include "RecordingSettingsDialog.h"
#include "ScanValuePlot.h"
#include "SequenceGrid.h"
#include "SequencePages.h"
#include "SerialPortProbe.h"
#include "SettingsFile.h"
#include "StepListMenu.h"
#include "SystemLanguage.h"
#include "TDBGridExport.h"
#include "TExportProgressForm.h"
#include "TFormVAWindow.h"
#include "TForm_About.h"
#include "TForm_Config.h"
#include "TForm_FastKey.h"
#include "TForm_GoNGTable.h"
#include "TForm_Main.h"
#include "WorkbookExport.h"
#include "support/OtherProgram.h"
#include "support/SimProcess.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

bool Save(QWidget* widget, const QDir& output, const QString& name)
{
    const QString path = output.filePath(name + QStringLiteral(".png"));
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

void LeftClick(QWidget* widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, centre, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

void DoubleClick(QWidget* widget)
{
    QMouseEvent click(QEvent::MouseButtonDblClick, QRectF(widget->rect()).center(), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &click);
}

bool SaveDialog(QDialog* dialog, const QDir& output, const QString& name)
{
    dialog->show();
    PumpingWait(200);
    const bool saved = Save(dialog, output, name);
    dialog->hide();
    return saved;
}

// A two-step GO/NG run to its end, recorded as the table GoNG.db: channel 1 passes, channel 2,
// whose output is off, fails its lower limit of 0.2 A in the first step, channel 3 takes no part.
bool RecordGoNGRun(TForm_Main& window, BenchCore& core)
{
    window.findChild<StepListMenu*>(QStringLiteral("PopupMenuGoNg"))->appendStep();
    QAbstractItemModel* goNG =
        window.findChild<SequenceGrid*>(QStringLiteral("TeThemeStringGridGoNg"))->model();
    const char* rows[][4] = {{"5", "1", "0.2", "1"}, {"5", "0.5", "0.2", ""}, {"N", "N", "N", ""},
                             {"3", "1", "0.2", "1"}, {"2", "0.5", "0", ""},   {"N", "N", "N", ""}};
    const int columns[] = {GoNGListModel::SettingColumn, GoNGListModel::MaxColumn,
                           GoNGListModel::MinColumn, GoNGListModel::TimeColumn};
    for (int row = 0; row < 6; ++row) {
        for (int field = 0; field < 4; ++field) {
            if (*rows[row][field])
                goNG->setData(goNG->index(row, columns[field]), QLatin1String(rows[row][field]));
        }
    }
    window.findChild<QPushButton*>(QStringLiteral("TeThemeButton_GoNGRun"))->click();
    QElapsedTimer waited;
    waited.start();
    // until the run has ended and its table is written
    while ((core.GoNGRunning() || core.results().pending() > 0) && waited.elapsed() < 10000)
        PumpingWait(100);
    return !core.GoNGRunning() && core.results().pending() == 0;
}

// The GoNG Manager showing GoNG.db, and the print preview of its report.
bool SaveManagerAndReport(TForm_Main& window, const QDir& output, const QString& prefix)
{
    auto* manager = window.findChild<TForm_GoNGTable*>();
    manager->FillTableList();
    manager->show();
    manager->findChild<QPushButton*>(QStringLiteral("TeThemeButton6"))->click();
    PumpingWait(300);
    const bool saved = Save(manager, output, prefix + "dialog-gong-manager");
    // the preview is modal: grabbed from inside its own event loop
    bool previewSaved = false;
    QTimer::singleShot(300, manager, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        if (!preview)
            return;
        preview->resize(820, 900);
        // the whole page, its footer too
        if (auto* zoom = preview->findChild<QComboBox*>(QStringLiteral("Zoom")))
            zoom->setCurrentIndex(1);
        PumpingWait(500);
        previewSaved = Save(preview, output, prefix + "report-preview");
        preview->close();
    });
    manager->findChild<QPushButton*>(QStringLiteral("TeThemeButton2"))->click();
    manager->hide();
    return saved && previewSaved;
}

// A week of earlier runs on two lines in the history, a few failed and one stopped.
bool FillHistory(const QString& dataFolder)
{
    HistoryDatabase history(localTarget(localHistoryPath(dataFolder)));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int number = 0; number < 40; ++number) {
        HistoryRun run;
        run.id = newRunId();
        run.startedUtc = now.addSecs(-3600 * (4 * number + 1));
        run.endedUtc = run.startedUtc.addSecs(2);
        run.recorderName = number % 3 == 0 ? QStringLiteral("Line2.DB") : QStringLiteral("GoNG");
        run.serialNumber = QStringLiteral("SN-24-%1").arg(116 - number, 5, 10, QLatin1Char('0'));
        run.operatorName = QStringLiteral("operator");
        run.station = QStringLiteral("bench-3");
        const bool fails = number % 7 == 3;
        run.stopped = number == 10;
        for (int channel = 1; channel <= 2; ++channel) {
            const double current = fails && channel == 2 ? 0.12 : 0.5 - 0.01 * (number % 5);
            run.rows.append({1, channel, 5.0, current, 1.0, 0.2,
                             current >= 0.2 ? QStringLiteral("Pass") : QStringLiteral("NoPass")});
        }
        run.rows.append({1, 3, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}});
        run.verdict = overallVerdict(run.rows);
        if (const QString error = history.storeRun(run); !error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
    }
    return true;
}

// The GoNG Manager's History page with the week's counts and yield, and the history's settings.
bool SaveHistory(TForm_Main& window, const QDir& output, const QString& prefix)
{
    auto* manager = window.findChild<TForm_GoNGTable*>();
    manager->show();
    manager->findChild<QTabWidget*>()->setCurrentIndex(1);
    // as on a screen of 1280 x 800, which the offscreen one is not
    manager->resize(1100, 700);
    PumpingWait(1500);
    const bool saved = Save(manager, output, prefix + "dialog-history");
    manager->hide();
    HistoryServerDialog settings(&window);
    QTimer::singleShot(300, &settings, [&] {
        settings.findChild<QRadioButton*>(QStringLiteral("historyUseServer"))->setChecked(true);
        settings.findChild<QLineEdit*>(QStringLiteral("historyHost"))
            ->setText(QStringLiteral("db1.plant.example"));
        PumpingWait(200);
        Save(&settings, output, prefix + "dialog-history-server");
        settings.reject();
    });
    settings.edit(HistorySettings());
    return saved;
}

// A message box that `open` opens without waiting, grabbed and closed by pressing `button`.
bool SaveMessage(QWidget& window, const QString& boxName, const std::function<void()>& open,
                 const QString& button, const QDir& output, const QString& name)
{
    open();
    QElapsedTimer waited;
    waited.start();
    QMessageBox* box = nullptr;
    while (!(box = window.findChild<QMessageBox*>(boxName)) && waited.elapsed() < 10000)
        PumpingWait(100);
    if (!box)
        return false;
    PumpingWait(200);
    const bool saved = Save(box, output, name);
    for (QAbstractButton* choice : box->buttons()) {
        if (choice->text() == button)
            choice->click();
    }
    PumpingWait(100);
    return saved;
}

// The message of a workbook written where no application opens it, and that of a run whose
// results cannot be recorded while another program holds the table.
bool SaveMessages(TForm_Main& window, BenchCore& core, const QDir& output, const QString& prefix)
{
    auto* manager = window.findChild<TForm_GoNGTable*>();
    const QString workbook =
        QDir(defaultWorkbookFolder()).filePath("Export 2026-12-13 071500.xlsx");
    const bool notice = SaveMessage(
        *manager, "ExportNotice",
        [&] {
            TDBGridExport::systemDesktop().tell(
                manager, QStringLiteral("The workbook has been written to %1\nNot found Excel "
                                        "Application in your system, So can not Run Excel!")
                             .arg(QDir::toNativeSeparators(workbook)));
        },
        "OK", output, prefix + "message-workbook-written");
    const QString table =
        QDir(GoNGResultStore::resultFolder(core.folders().data)).filePath("GoNG.db");
    OtherProgram other;
    if (!other.open(table) || !other.execute(QStringLiteral("BEGIN EXCLUSIVE")))
        return false;
    GoNGListModel results;
    results.SetDefaults();
    const bool notRecorded = SaveMessage(
        window, "ResultsNotRecorded",
        [&] {
            core.results().record(results.recorderName(), GoNGResultStore::rowsOf(results),
                                  QDateTime::currentDateTime());
        },
        "Discard", output, prefix + "message-results-not-recorded");
    return notice && notRecorded;
}

// The progress window of an export, halfway through.
bool SaveExportProgress(const QDir& output, const QString& prefix)
{
    qint64 now = 0;
    TExportProgressForm progress(TExportProgressForm::Progress, [&now] { return now; });
    progress.present();
    progress.recordsCounted(1000);
    now += TExportProgressForm::kPaintIntervalMs;
    progress.recordWritten(500);
    PumpingWait(200);
    return Save(&progress, output, prefix + "export-progress");
}

} // namespace

// The plot window opened by a double-click on the voltage plot, with all three data cursors and
// both limit lines shown; the operator has dragged the limit lines near the traces.
bool SavePlotWindow(TForm_Main& window, const QDir& output, const QString& prefix)
{
    auto* plotWindow = window.findChild<TFormVAWindow*>();
    bool saved = false;
    QTimer::singleShot(0, plotWindow, [&] {
        PumpingWait(1500);
        for (const char* name : {"sbVerMarker", "sbHorMarker", "sbXYMarker", "sbLimit"})
            plotWindow->findChild<QToolButton*>(QLatin1String(name))->click();
        plotWindow->plot().markers().moveLimit(1, 4.2);
        plotWindow->plot().markers().moveLimit(2, 0.8);
        PumpingWait(300);
        saved = Save(plotWindow, output, prefix + "plot-window");
        plotWindow->reject();
    });
    DoubleClick(window.findChild<QWidget*>(QStringLiteral("iPlotVoltage")));
    return saved;
}

// A two-day recording made by the recorder on a clock of its own, one row a second: a burn-in
// from 07:30 on the first day to 21:00 on the second, whose currents follow the room's
// temperature, with channel 3 switched off for half an hour and the link lost for 40 minutes on
// the second day. A recording has a file per day; both day files, chosen together, are shown in
// the plot window opened from the current plot.
bool SaveRecordingInPlotWindow(TForm_Main& window, const QDir& output, const QString& prefix)
{
    constexpr qint64 kHourMs = 3600000;
    QTemporaryDir data;
    const qint64 start =
        QDateTime(QDate::currentDate().addDays(-3), QTime(7, 30)).toMSecsSinceEpoch();
    const qint64 end =
        QDateTime(QDate::currentDate().addDays(-2), QTime(21, 0)).toMSecsSinceEpoch();
    const qint64 secondDay = QDate::currentDate().addDays(-2).startOfDay().toMSecsSinceEpoch();
    const auto during = [secondDay](qint64 time, double fromHour, double toHour) {
        return time >= secondDay + qint64(fromHour * kHourMs) &&
               time < secondDay + qint64(toHour * kHourMs);
    };
    qint64 now = start;
    {
        Recorder recorder(data.path(), nullptr, [&now] { return now; });
        recorder.setRecording(true);
        bool linkLost = false;
        for (; now < end; now += 1000) {
            if (during(now, 14, 14 + 2.0 / 3) != linkLost) {
                linkLost = !linkLost;
                linkLost ? recorder.takeLinkLost() : recorder.takeLinkBack();
            }
            if (linkLost)
                continue;
            const double day = 2 * M_PI * double(now % (24 * kHourMs)) / double(24 * kHourMs);
            const double warmth = std::sin(day - 2.0);
            const double noise = double((now / 1000 * 7919) % 11 - 5) / 10000.0;
            const bool channel3On = !during(now, 10, 10.5);
            recorder.takeMeasured(Quantity::Voltage,
                                  {12.0 + noise / 2, 5.0 - noise / 4, channel3On ? 3.3 : 0.0});
            recorder.takeMeasured(Quantity::Current,
                                  {1.2 + 0.03 * warmth + noise, 0.8 - 0.02 * warmth + noise / 2,
                                   channel3On ? 0.35 + noise : 0.0});
        }
        recorder.setRecording(false);
    }
    const QDir recordings(Recorder::folderIn(data.path()));
    QStringList files;
    for (const QString& name :
         recordings.entryList({QStringLiteral("*.plt")}, QDir::Files, QDir::Name))
        files << recordings.filePath(name);
    if (files.size() != 2) {
        std::fprintf(stderr, "the two-day recording has %d files, not 2\n", int(files.size()));
        return false;
    }
    auto* plotWindow = window.findChild<TFormVAWindow*>();
    bool saved = false;
    QTimer::singleShot(0, plotWindow, [&] {
        // the markers and limit lines of the other view off again
        for (const char* name : {"sbVerMarker", "sbHorMarker", "sbXYMarker", "sbLimit"})
            if (auto* button = plotWindow->findChild<QToolButton*>(QLatin1String(name));
                button->isChecked())
                button->click();
        plotWindow->loadPlotFiles(files);
        PumpingWait(300);
        saved = Save(plotWindow, output, prefix + "plot-window-recording");
        plotWindow->reject();
    });
    DoubleClick(window.findChild<QWidget*>(QStringLiteral("iPlotCurrent")));
    return saved;
}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (argc < 2) {
        std::fprintf(stderr, "usage: snapshot <output folder> [name prefix]\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    const QString prefix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    ErrorReport::setPresenter(
        [](const QString& text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); });

    // a program folder with the installed language files and a settings file for the simulator
    SimProcess sim({QStringLiteral("--load"), QStringLiteral("1=10,2=5,3=100")});
    QTemporaryDir programDir;
    const QDir installed(QStringLiteral(PSU_PROGRAM_DIR));
    for (const QString& name : installed.entryList(QDir::Files))
        QFile::copy(installed.filePath(name), programDir.filePath(name));
    QFile::remove(programDir.filePath(QStringLiteral("Config.dat")));
    QDir(programDir.path()).mkdir(QStringLiteral("db"));
    QFile::copy(GoNGReport::templatePath(installed.path()),
                GoNGReport::templatePath(programDir.path()));
    SettingsImage settings = defaultSettingsImage();
    settings.comm->setPortName(sim.portName());
    settings.hotkeyCaptions[0] = "5V/1A;12V/0.5A;3.3V/0.2A";
    writeSettingsImage(programDir.filePath(QStringLiteral("Config.dat")), settings);

    // the program's translations, as it installs them for the system's language
    const ProgramTranslations translations(programDir.path(), systemLanguageId());
    if (!FillHistory(programDir.path()))
        return 1;
    BenchCore::Options options = BenchCore::programOptions(programDir.path());
    // a table another program holds is told of at once
    options.resultTiming = {10, 10, 0};
    BenchCore core(programDir.path(), options);
    core.history()->setSerialNumber(QStringLiteral("SN-24-00117"));
    TForm_Main window(core);
    window.resize(1280, 800);
    window.show();
    PumpingWait(2500);
    // some live values: the first preset applied and the output of channel 1 switched on
    for (const char* name : {"tbFastKey1", "iSwitchToggleRun"})
        LeftClick(window.findChild<QWidget*>(QLatin1String(name)));
    PumpingWait(3000);

    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("TeThemePageControl"));
    const char* pageNames[] = {"main-window", "page-program", "page-gong"};
    for (int page = 0; page < 3; ++page) {
        pages->setCurrentIndex(page);
        PumpingWait(300);
        if (!Save(&window, output, prefix + QLatin1String(pageNames[page])))
            return 1;
    }
    // recording, with the file and its size in the status bar, and the recorder's settings
    pages->setCurrentIndex(0);
    LeftClick(window.findChild<QWidget*>(QStringLiteral("tbRecord")));
    PumpingWait(2500);
    if (!Save(&window, output, prefix + "main-window-recording"))
        return 1;
    auto* recordingSettings = window.findChild<RecordingSettingsDialog*>();
    recordingSettings->load(core.recorder().settings(), core.recorder().folder());
    if (!SaveDialog(recordingSettings, output, prefix + "dialog-recording"))
        return 1;
    LeftClick(window.findChild<QWidget*>(QStringLiteral("tbRecord")));

    auto* config = window.findChild<TForm_Config*>();
    config->load(core.instrument().commConfig(), ProbeSerialPorts());
    const bool dialogs =
        SaveDialog(config, output, prefix + "dialog-config") &&
        SaveDialog(window.findChild<TForm_FastKey*>(), output, prefix + "dialog-hotkey") &&
        SaveDialog(window.findChild<TForm_About*>(), output, prefix + "dialog-about");
    const bool plotWindow =
        SavePlotWindow(window, output, prefix) && SaveRecordingInPlotWindow(window, output, prefix);
    const bool manager =
        RecordGoNGRun(window, core) && SaveManagerAndReport(window, output, prefix) &&
        SaveExportProgress(output, prefix) && SaveMessages(window, core, output, prefix) &&
        SaveHistory(window, output, prefix);
    return dialogs && plotWindow && manager ? 0 : 1;
}
