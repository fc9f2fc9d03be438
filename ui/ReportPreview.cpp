/*
 * Shows a report's pages in a scrolling view and drives paging, zoom, page set-up, printing and
 * PDF saving for one PagedReport. ReportPreview owns the report and the printer. paginate() lays
 * the report out for the printer's printable area and hands it, with the paper, to ReportPageView.
 * The view works out a page's pixel size from the zoom and draws only the pages that cross the
 * viewport. The scroll position decides the current page; the toolbar moves it and
 * updatePageNumber shows it. When drawing or printing finds the table changed, tableChanged()
 * rebuilds the report through Prepare and paginates again.
 */
#include "ReportPreview.h"

#include "AccessibleNames.h"
#include "ErrorReport.h"
#include "PagedReport.h"
#include "SteppedWork.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// screen pixels between pages and around them
constexpr int kGap = 12;
// the paper's margins unless the operator sets others
constexpr qreal kMarginMm = 20;

// The paper and its printable area in layout units, the area's corner from the paper's.
struct Paper
{
    QSizeF size;
    QRectF printable;
};

// Converts the page layout from points, 72 per inch, to layout units. The printable rectangle's
// corner is made relative to the paper's corner, so it is an offset within the sheet that
// paintEvent can translate by.
Paper paperOf(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    const QRectF full = layout.fullRectPoints();
    const QRectF paint = layout.paintRectPoints();
    const qreal scale = PagedReport::kLayoutDpi / 72.0;
    return {full.size() * scale,
            QRectF((paint.topLeft() - full.topLeft()) * scale, paint.size() * scale)};
}

} // namespace

// The pages of a report one below the other, each drawn when it comes into view.
class ReportPageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // Width and Page take their scale from the viewport's size; None uses the percentage stored in
    // m_scale.
    enum class Fit
    {
        None,
        Width,
        Page,
    };

    explicit ReportPageView(QWidget* parent) : QAbstractScrollArea(parent)
    {
        setObjectName(QStringLiteral("ReportPages"));
        setToolTip(tr("Pages of the report"));
        viewport()->setAutoFillBackground(false);
        // Every scroll can change which page counts as current, so the toolbar's page number
        // follows each scrollbar move.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
                &ReportPageView::currentPageChanged);
    }

    // A null report leaves only the grey backdrop. Clearing m_failed lets the first drawing error
    // of a new report be shown again.
    void setReport(PagedReport* report, const Paper& paper)
    {
        m_report = report;
        m_paper = paper;
        m_failed = false;
        layOut();
    }
    void setZoom(Fit fit, qreal scale)
    {
        m_fit = fit;
        m_scale = scale;
        layOut();
    }
    // Counts the page under the point a third of the way down the viewport. For example, pitch
    // 1000, scroll 900 and viewport height 600 give (900 + 200) / 1000 = page 1. pagePitch is at
    // least kGap, so the division is never by zero.
    int currentPage() const
    {
        const int pitch = pagePitch();
        const int page =
            pitch > 0 ? (verticalScrollBar()->value() + viewport()->height() / 3) / pitch : 0;
        return qBound(0, page, pageCount() - 1);
    }
    // Puts the page's top gap at the viewport's top; the scrollbar clamps values past its range.
    void showPage(int page) { verticalScrollBar()->setValue(qMax(0, page) * pagePitch()); }

Q_SIGNALS:
    void currentPageChanged();
    // another program has changed the table since the report was made
    void tableChanged();

protected:
    // The fit zooms depend on the viewport's size, so the scroll ranges and page size are worked
    // out again.
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        layOut();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(viewport());
        // Lines thinner than a screen pixel, as a page shown smaller has them, stay visible.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(viewport()->rect(), QColor(160, 160, 168));
        if (!m_report)
            return;
        const int pitch = pagePitch();
        const int top = verticalScrollBar()->value();
        const QSize page = pagePixels();
        // Centres a page narrower than the viewport; a wider page starts kGap in and moves with
        // the horizontal scrollbar.
        const int left =
            qMax(kGap, (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
        // Starts at the first page whose bottom may reach the viewport; for example, pitch 1000
        // and scroll 2500 start at page 2. Stops at the first page whose top lies below the
        // viewport.
        for (int index = qMax(0, (top - kGap) / pitch);
             index < pageCount() && index * pitch + kGap - top < viewport()->height(); ++index) {
            const QRect paper(left, index * pitch + kGap - top, page.width(), page.height());
            painter.fillRect(paper.translated(3, 3), QColor(96, 96, 96));
            painter.fillRect(paper, Qt::white);
            painter.save();
            painter.setClipRect(paper);
            painter.translate(paper.topLeft());
            // From here on the painter works in layout units, with its origin at the printable
            // area's corner, so the report draws the same way it does on paper.
            painter.scale(scale(), scale());
            painter.translate(m_paper.printable.topLeft());
            const QString error = m_report->drawPage(index, painter);
            painter.restore();
            // After an error the remaining pages are not drawn in this paint.
            if (!error.isEmpty()) {
                tell(error);
                return;
            }
        }
    }

private:
    // A changed table is signalled through the queue, so the report is replaced only after this
    // paint event and its drawPage calls have ended. Any other error is shown once per report:
    // m_failed stays set until setReport.
    void tell(const QString& error)
    {
        if (m_report->tableChanged()) {
            // made again once this painting is over
            QMetaObject::invokeMethod(this, &ReportPageView::tableChanged, Qt::QueuedConnection);
        } else if (!std::exchange(m_failed, true)) {
            ErrorReport::show(error);
        }
    }

    int pageCount() const { return m_report ? m_report->pageCount() : 0; }
    // Gives screen pixels per layout unit. For Fit::Width, a viewport 824 pixels wide leaves 800,
    // and a paper 1000 units wide gives 0.8; 0.05 is the floor. For a percentage, 100% shows the
    // paper at its size at the screen's logical DPI.
    qreal scale() const
    {
        const QSize room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
        switch (m_fit) {
        case Fit::Width:
            return qMax(0.05, room.width() / m_paper.size.width());
        case Fit::Page:
            return qMax(0.05, qMin(room.width() / m_paper.size.width(),
                                   room.height() / m_paper.size.height()));
        case Fit::None:
            break;
        }
        return m_scale * logicalDpiX() / PagedReport::kLayoutDpi;
    }
    QSize pagePixels() const { return (m_paper.size * scale()).toSize(); }
    // The distance from one page's top to the next: the page's height plus one gap.
    int pagePitch() const { return pagePixels().height() + kGap; }

    void layOut()
    {
        // The current page is taken before the ranges change and shown again afterwards, so a zoom
        // or resize keeps the same page in view.
        const int page = currentPage();
        const QSize pixels = pagePixels();
        // The pages, a gap above each and one below the last, minus what the viewport shows at
        // once.
        verticalScrollBar()->setRange(
            0, qMax(0, pageCount() * pagePitch() + kGap - viewport()->height()));
        verticalScrollBar()->setPageStep(viewport()->height());
        verticalScrollBar()->setSingleStep(qMax(1, pixels.height() / 20));
        horizontalScrollBar()->setRange(0,
                                        qMax(0, pixels.width() + 2 * kGap - viewport()->width()));
        horizontalScrollBar()->setPageStep(viewport()->width());
        showPage(page);
        viewport()->update();
    }

    PagedReport* m_report = nullptr;
    Paper m_paper;
    Fit m_fit = Fit::Width;
    qreal m_scale = 1;
    bool m_failed = false;
};

// Any error from preparing or paginating is returned before the dialog opens; otherwise the
// preview runs modally until closed.
QString ReportPreview::showPreview(const Prepare& prepare, const QString& title, QWidget* parent)
{
    QString error;
    std::unique_ptr<PagedReport> report = prepare(&error);
    if (!report)
        return error;
    ReportPreview preview(prepare, std::move(report), title, parent);
    error = preview.paginate();
    if (!error.isEmpty())
        return error;
    preview.exec();
    return {};
}

ReportPreview::ReportPreview(Prepare prepare, std::unique_ptr<PagedReport> report,
                             const QString& title, QWidget* parent)
    : QDialog(parent), m_prepare(std::move(prepare)), m_report(std::move(report)),
      m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(title);
    // Set before the first paginate(), since the printable area is taken from these margins.
    m_printer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                             QPageLayout::Millimeter);
    m_view = new ReportPageView(this);
    buildTools();
    // The combo box already holds index 0, which matches the view's default of Fit::Width.
    m_zoom->setCurrentIndex(0);
    // layout() is the column that buildTools() creates, so buildTools() must run before this line.
    layout()->addWidget(m_view);
    connect(m_view, &ReportPageView::currentPageChanged, this, &ReportPreview::updatePageNumber);
    connect(m_view, &ReportPageView::tableChanged, this, &ReportPreview::tableChanged);
    resize(820, 900);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildTools()
{
    // Makes an auto-raised tool button with an object name and connects its click to a member slot
    // or a lambda.
    const auto button = [this](const QString& text, const char* name, auto slot) {
        auto* tool = new QToolButton(this);
        tool->setText(text);
        tool->setObjectName(QLatin1String(name));
        tool->setAutoRaise(true);
        connect(tool, &QToolButton::clicked, this, slot);
        return tool;
    };
    m_pageNumber = new QSpinBox(this);
    m_pageNumber->setObjectName(QStringLiteral("PageNumber"));
    m_pageNumber->setToolTip(tr("Page number"));
    // The page changes only on Enter or when focus leaves, so typing "12" does not first jump to
    // page 1.
    m_pageNumber->setKeyboardTracking(false);
    m_pageCount = new QLabel(this);
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("Zoom"));
    m_zoom->setToolTip(tr("Zoom"));
    m_zoom->addItems({tr("Fit width"), tr("Fit page"), QStringLiteral("50%"), QStringLiteral("75%"),
                      QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%")});
    connect(m_zoom, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ReportPreview::applyZoom);
    // The spin box counts pages from 1 and the view counts from 0.
    connect(m_pageNumber, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int page) { m_view->showPage(page - 1); });

    auto* tools = new QHBoxLayout;
    tools->addWidget(button(tr("First"), "FirstPage", [this] { showPage(0); }));
    tools->addWidget(
        button(tr("Previous"), "PreviousPage", [this] { showPage(currentPage() - 1); }));
    tools->addWidget(m_pageNumber);
    tools->addWidget(m_pageCount);
    tools->addWidget(button(tr("Next"), "NextPage", [this] { showPage(currentPage() + 1); }));
    tools->addWidget(button(tr("Last"), "LastPage", [this] { showPage(pageCount() - 1); }));
    tools->addSpacing(12);
    tools->addWidget(m_zoom);
    tools->addStretch();
    tools->addWidget(button(tr("Page Setup..."), "PageSetup", &ReportPreview::pageSetup));
    tools->addWidget(button(tr("Print..."), "Print", &ReportPreview::printWithDialog));
    tools->addWidget(button(tr("Save as PDF..."), "SavePdf", &ReportPreview::savePdfWithDialog));
    tools->addWidget(button(tr("Close"), "ClosePreview", &QDialog::reject));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->addLayout(tools);

    // Each button gets its accessible name from its caption, and so do the other controls listed
    // here.
    QList<QWidget*> controls{m_pageNumber, m_pageCount, m_zoom, m_view};
    for (QToolButton* tool : findChildren<QToolButton*>())
        controls << tool;
    nameAfterCaptions(controls);
    // the spin box's own line edit, where the number is typed
    if (auto* typed = m_pageNumber->findChild<QLineEdit*>())
        typed->setAccessibleName(m_pageNumber->toolTip());
}

// On failure the view gets no report and draws nothing. The spin box range stays at least 1 even
// when there are no pages.
QString ReportPreview::paginate()
{
    const Paper paper = paperOf(m_printer);
    const QString error = m_report->paginate(paper.printable.size());
    m_view->setReport(error.isEmpty() ? m_report.get() : nullptr, paper);
    m_pageNumber->setRange(1, qMax(1, pageCount()));
    m_pageCount->setText(tr("of %1").arg(pageCount()));
    updatePageNumber();
    return error;
}

int ReportPreview::pageCount() const
{
    return m_report->pageCount();
}

int ReportPreview::currentPage() const
{
    return m_view->currentPage();
}

// Clamps the page to the report's pages, so First, Previous, Next and Last stop at the ends.
void ReportPreview::showPage(int page)
{
    m_view->showPage(qBound(0, page, pageCount() - 1));
}

void ReportPreview::updatePageNumber()
{
    // Without the blocker, setting the value would call showPage and snap the scroll to the top of
    // the page.
    const QSignalBlocker quiet(m_pageNumber);
    m_pageNumber->setValue(currentPage() + 1);
}

void ReportPreview::applyZoom()
{
    // Indexes match the combo box's entries. The scales for the two fit entries are not used,
    // since the view derives them.
    static constexpr qreal kScales[] = {1, 1, 0.5, 0.75, 1, 1.5, 2};
    const int choice = m_zoom->currentIndex();
    m_view->setZoom(choice == 0   ? ReportPageView::Fit::Width
                    : choice == 1 ? ReportPageView::Fit::Page
                                  : ReportPageView::Fit::None,
                    kScales[qBound(0, choice, 6)]);
}

// A new paper or new margins change the printable area, so the report is paginated again.
void ReportPreview::pageSetup()
{
    QPageSetupDialog dialog(&m_printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const QString error = paginate(); !error.isEmpty())
        ErrorReport::show(error);
}

// The old report is replaced only when Prepare makes a new one. If Prepare or the new pagination
// fails, the error is shown and the preview closes.
void ReportPreview::tableChanged()
{
    QString error;
    std::unique_ptr<PagedReport> report = m_prepare(&error);
    if (report) {
        m_report = std::move(report);
        error = paginate();
    }
    if (!error.isEmpty()) {
        ErrorReport::show(error);
        reject();
    }
}

void ReportPreview::printWithDialog()
{
    QPrintDialog dialog(&m_printer, this);
    // The dialog counts pages from 1.
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // the dialog may have changed the paper
    if (const QString error = paginate(); !error.isEmpty()) {
        ErrorReport::show(error);
        return;
    }
    // The dialog's 1-based range is turned into 0-based pages; with no range chosen, every page is
    // printed.
    const bool range = m_printer.printRange() == QPrinter::PageRange;
    printPages(m_printer, range ? m_printer.fromPage() - 1 : 0,
               range ? m_printer.toPage() - 1 : pageCount() - 1);
}

// Clamps the range to the report's pages.
bool ReportPreview::printPages(QPrinter& printer, int from, int to)
{
    from = qMax(0, from);
    to = qMin(to, pageCount() - 1);
    QPainter painter;
    if (!painter.begin(&printer)) {
        ErrorReport::show(tr("Cannot print the report: the printer cannot be opened"));
        return false;
    }
    QProgressDialog progress(tr("Printing the report..."), tr("Cancel"), 0, to - from + 1, this);
    progress.setObjectName(QStringLiteral("PrintProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    // Printer pixels per layout unit; for a 1200-dpi printer this is 1200 / kLayoutDpi. No
    // translation is needed, because a QPrinter painter already starts at the printable area's
    // corner.
    const qreal scale = printer.logicalDpiX() / PagedReport::kLayoutDpi;
    QString error;
    int page = from;
    // Each step prints one page and returns true while no error has occurred and pages remain. The
    // second function reports Cancel.
    const bool printed = runInSteps(
        [&] {
            // The printer opens on its first page, so a new page is started only between pages.
            if (page > from)
                printer.newPage();
            painter.save();
            painter.scale(scale, scale);
            error = m_report->drawPage(page, painter);
            painter.restore();
            progress.setLabelText(tr("Printing page %1 of %2...").arg(page + 1).arg(to + 1));
            progress.setValue(++page - from);
            return error.isEmpty() && page <= to;
        },
        [&] { return progress.wasCanceled(); });
    // A cancelled or failed run is aborted, which discards the job or the PDF output.
    const bool complete = printed && error.isEmpty();
    if (!complete)
        printer.abort();
    painter.end();
    if (!error.isEmpty()) {
        ErrorReport::show(m_report->tableChanged()
                              ? tr("The table changed while the report was printed, so the "
                                   "printing was ended. Print it again to print the table as it "
                                   "is now.")
                              : error);
        // After the message, the report is made again from the table as it is now.
        if (m_report->tableChanged())
            tableChanged();
    }
    return complete;
}

void ReportPreview::savePdfWithDialog()
{
    // Starts in the folder last saved to, or the home folder, with the window title as the file
    // name.
    const QString start = QDir(m_pdfFolder.isEmpty() ? QDir::homePath() : m_pdfFolder)
                              .filePath(windowTitle() + QStringLiteral(".pdf"));
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Save as PDF"), start, tr("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    m_pdfFolder = QFileInfo(path).absolutePath();
    savePdf(path);
}

bool ReportPreview::savePdf(const QString& path)
{
    // Written beside the file it replaces, which stays as it was until the new one is complete.
    QTemporaryFile part(QFileInfo(path).absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!part.open()) {
        ErrorReport::show(
            tr("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), part.errorString()));
        return false;
    }
    part.close();
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setPageLayout(m_printer.pageLayout());
    pdf.setDocName(windowTitle());
    pdf.setOutputFileName(part.fileName());
    // On failure the temporary file is removed when `part` goes out of scope, and the file at
    // `path` is left untouched.
    if (!printPages(pdf, 0, pageCount() - 1))
        return false;
    const QByteArray from = QFile::encodeName(part.fileName());
    const QByteArray to = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    // replaces the old file in one step where the system can
    if (std::rename(from.constData(), to.constData()) != 0 &&
        !(QFile::remove(path) && QFile::rename(part.fileName(), path))) {
        ErrorReport::show(tr("Cannot write \"%1\"").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // The temporary's name no longer holds the PDF, so `part` must not remove anything on
    // destruction.
    part.setAutoRemove(false);
    return true;
}

#include "ReportPreview.moc"
