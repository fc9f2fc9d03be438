#include "TDBGridExport.h"

#include "ErrorReport.h"
#include "SteppedWork.h"
#include "SystemLanguage.h"
#include "TextExport.h"
#include "WorkbookExport.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QThread>
#include <QUrl>

namespace {

// how long a step of an export writes before the event loop has its turn
constexpr int kStepMs = 15;

// The columns the grid shows, in the order it shows them, over its model.
ExportSource sourceOf(const QTableView& grid)
{
    ExportSource source{grid.model(), grid.rootIndex(), {}};
    const QHeaderView& header = *grid.horizontalHeader();
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (!header.isSectionHidden(logical))
            source.columns.append({logical,
                                   source.model->headerData(logical, Qt::Horizontal).toString(),
                                   header.sectionSize(logical)});
    }
    return source;
}

QString askTextFileName(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Input File Name,Please"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilter(QStringLiteral("Text(*.Txt) (*.txt *.Txt *.TXT)"));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

bool openWithDesktop(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void tellInBox(QWidget* parent, const QString& text)
{
    auto* box =
        new QMessageBox(QMessageBox::Information, parent ? parent->windowTitle() : QString(), text,
                        QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("ExportNotice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Reports the error; false, so that a failing step ends its export in one line.
bool fail(const QString& error, const QString& details = QString())
{
    ErrorReport::show(error, details);
    return false;
}

// Whether the model an export reads has changed under it: the rows written would not be the
// rows of one state of the table.
class ModelWatch
{
public:
    explicit ModelWatch(QAbstractItemModel* model)
    {
        if (!model)
            return;
        const auto changed = [this] { m_changed = true; };
        m_connections = {
            QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, changed),
            QObject::connect(model, &QAbstractItemModel::rowsRemoved, changed),
            QObject::connect(model, &QAbstractItemModel::rowsMoved, changed),
            QObject::connect(model, &QAbstractItemModel::layoutChanged, changed),
            QObject::connect(model, &QObject::destroyed, changed),
        };
    }
    ~ModelWatch()
    {
        for (const QMetaObject::Connection& connection : m_connections)
            QObject::disconnect(connection);
    }
    bool changed() const { return m_changed; }

private:
    QList<QMetaObject::Connection> m_connections;
    bool m_changed = false;
};

// Runs `work` on a thread of its own while the event loop goes on here.
bool onThread(const std::function<bool()>& work)
{
    bool result = false;
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create([&] { result = work(); }));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
    return result;
}

} // namespace

TDBGridExport::Desktop TDBGridExport::systemDesktop()
{
    return {askTextFileName, openWithDesktop, defaultWorkbookFolder(), tellInBox};
}

TDBGridExport::TDBGridExport(QObject* owner) : QObject(owner) {}

void TDBGridExport::setSpaceMark(TSpaceMark mark)
{
    static constexpr char kSeparators[] = {',', ';', '\t', ' ', '\r'};
    m_spaceMark = mark;
    m_separatorChar = QLatin1Char(kSeparators[mark]);
}

void TDBGridExport::setDesktop(Desktop desktop)
{
    m_desktop = std::move(desktop);
}

bool TDBGridExport::ExportToExcel(QTableView* grid)
{
    DB_Grid = grid;
    return ExportToExcel();
}

bool TDBGridExport::ExportToExcel()
{
    if (!DB_Grid)
        return fail(QStringLiteral("Input DBGrid Name"));
    const QString nameError = sheetNameError(SheetName);
    if (!nameError.isEmpty())
        return fail(nameError);
    if (!QDir().mkpath(m_desktop.workbookFolder))
        return fail(tr("Cannot create the folder \"%1\" for the workbook")
                        .arg(QDir::toNativeSeparators(m_desktop.workbookFolder)));
    const QString path = newWorkbookPath(m_desktop.workbookFolder, QDateTime::currentDateTime());
    WorkbookExportJob job(sourceOf(*DB_Grid), {Title, SheetName, QLocale::system().decimalPoint()},
                          path);
    return run(job, true) == Outcome::Written && openWorkbook(path);
}

bool TDBGridExport::openWorkbook(const QString& path)
{
    bool opened = false;
    {
        const auto form = presentForm(TExportProgressForm::Wait);
        opened = m_desktop.openWorkbook(path);
    }
    if (!opened && m_desktop.tell)
        m_desktop.tell(
            dialogParent(),
            tr("The workbook has been written to %1").arg(QDir::toNativeSeparators(path)) +
                QStringLiteral(
                    "\nNot found Excel Application in your system, So can not Run Excel!"));
    return true;
}

bool TDBGridExport::ExportToTxt(QTableView* grid, bool askForName)
{
    DB_Grid = grid;
    return ExportToTxt(askForName);
}

bool TDBGridExport::ExportToTxt(bool askForName)
{
    if (askForName)
        TxtFileName.clear();
    if (TxtFileName.isEmpty())
        TxtFileName = m_desktop.askTextFileName(dialogParent());
    if (TxtFileName.isEmpty())
        return false;
    if (!DB_Grid)
        return fail(QStringLiteral("Input DBGrid Name,Please"));
    TextExportJob job(sourceOf(*DB_Grid), {m_separatorChar, ansiCodePage(systemLanguageId())},
                      TxtFileName);
    return run(job, false) == Outcome::Written;
}

// Writes the records a step at a time from the event loop, then completes the file, on a thread
// of its own where that takes long; reports a failure, and takes back a failed, cancelled or
// overtaken export.
TDBGridExport::Outcome TDBGridExport::run(ExportJob& job, bool finishOnThread)
{
    const ModelWatch model(DB_Grid->model());
    const auto form = presentForm(TExportProgressForm::Progress);
    const auto cancelled = [&] { return (form && form->cancelled()) || model.changed(); };
    bool written =
        job.begin() &&
        runInSteps([&] { return job.step(QDeadlineTimer(kStepMs), form.get()); }, cancelled);
    // What the model does while the last records are written shows before the file is
    // completed.
    written = written && !job.failed() && runInSteps([] { return false; }, cancelled);
    // the operator may cancel while a workbook is put together, too
    written = written && (finishOnThread ? onThread([&] { return job.finish(); }) && !cancelled()
                                         : job.finish());
    if (written)
        return Outcome::Written;
    job.abandon();
    if (job.failed()) {
        fail(job.error());
        return Outcome::Failed;
    }
    if (model.changed()) {
        fail(tr("The table changed while it was exported, so nothing was written. Export it "
                "again to write it as it is now."));
        return Outcome::Failed;
    }
    return Outcome::Cancelled;
}

// Null unless the export shows its windows; the window goes when the export's step ends, in
// failure as in success.
std::unique_ptr<TExportProgressForm>
TDBGridExport::presentForm(TExportProgressForm::Kind kind) const
{
    if (!Show_Progress)
        return nullptr;
    auto form = std::make_unique<TExportProgressForm>(kind);
    form->present();
    return form;
}

QWidget* TDBGridExport::dialogParent() const
{
    if (auto* window = qobject_cast<QWidget*>(parent()))
        return window;
    return DB_Grid ? DB_Grid->window() : nullptr;
}
