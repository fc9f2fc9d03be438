/*
 * A modal window that plots one quantity, voltage or current, of a trend store for each channel.
 * Its toolbar covers cursors, limit lines, axis dragging and zooming, tracking, clearing,
 * printing, images and plot files. The plot reads m_span by reference: openTrend points the span
 * at a live store, and loadPlotFiles points it at a store read from files, which m_loaded then
 * owns. While the window is shown, the pacer decides when refreshIfDue pulls in new rows.
 * LoadCaptions replaces the built-in English texts with text-table entries, using the index stored
 * with each control.
 */
#include "TFormVAWindow.h"

#include "AccessibleNames.h"
#include "AxisRanges.h"
#include "DecimalEntry.h"
#include "ErrorReport.h"
#include "PlotDataFile.h"
#include "PlotMarkers.h"
#include "PlotWindowIcons.h"
#include "ScanValuePlot.h"
#include "TextTable.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// This is the size the window opens at.
constexpr QSize kDesignClientSize(799, 510);
constexpr QSize kButtonSize(25, 25);
// files saved under a name as typed have no extension
const QString kPlotFilters = QStringLiteral("plot files (*.plt);;All files (*)");
constexpr int kLimitDecimals = 3;
// pixels between the canvas's corner and the notice of paused tracking
constexpr int kNoticeMargin = 4;

// An entry over a limit line's label in which the operator types the line's value: Enter, or
// leaving the entry, takes the value; Esc leaves the line where it was. Neither key reaches the
// window, which would close on them.
class LimitEntry : public DecimalEntry
{
public:
    LimitEntry(QWidget* parent, std::function<void(double)> take)
        : DecimalEntry(parent), m_take(std::move(take))
    {
        // The range is capped at the largest value the plot shows, in both signs.
        setDecimals(kLimitDecimals);
        setRange(-kLargestShownValue, kLargestShownValue);
        setButtonSymbols(QAbstractSpinBox::NoButtons);
        setAccessibleName(TFormVAWindow::tr("Limit value"));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            finish(true);
            return;
        case Qt::Key_Escape:
            finish(false);
            return;
        default:
            DecimalEntry::keyPressEvent(event);
        }
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        DecimalEntry::focusOutEvent(event);
        finish(true);
    }

private:
    void finish(bool take)
    {
        // hide() below takes the focus away and calls focusOutEvent again; this guard stops that
        // second call from taking the value after Esc.
        if (m_finished)
            return;
        m_finished = true;
        if (take) {
            // This makes the value handed on match the text as typed.
            interpretText();
            m_take(value());
        }
        hide();
        // The entry is deleted later because this runs inside its own event handler.
        deleteLater();
    }

    std::function<void(double)> m_take;
    bool m_finished = false;
};

// A progress window for a long file operation, shown only when it takes a while; returns the
// progress report for the file operation. The serial link, the timers and a request to close
// are served at every report, also before the window shows; the close cancels the operation.
PlotFileProgress progressOf(QProgressDialog& dialog)
{
    // The dialog shows only after half a second, and it then reports in thousandths.
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    dialog.setRange(0, 1000);
    // The dialog is captured by reference, so it must outlive the report.
    return [&dialog](qint64 done, qint64 total) {
        // For example, 250 done of 1000 gives 250. A zero total counts as 1, so there is no
        // division by zero, and the product is taken in 64 bits.
        dialog.setValue(int(done * 1000 / qMax<qint64>(total, 1)));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return !dialog.wasCanceled();
    };
}

} // namespace

TFormVAWindow::TFormVAWindow(const QString& fileFolder, QWidget* parent)
    : QDialog(parent), m_fileFolder(fileFolder)
{
    setObjectName(QStringLiteral("FormVAWindow"));
    setWindowTitle(QStringLiteral("CurrentPlot"));
    setModal(true);
    // The title bar has only a close button.
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    m_titles = {QStringLiteral("Voltage(V)"), QStringLiteral("Current(A)")};

    // The plot takes the span by reference and gets its parent from the layout when it is added to
    // it.
    m_plot = new ScanValuePlot(m_span);
    m_plot->setObjectName(QStringLiteral("iPlotScanValue"));
    // until the first opening
    m_plot->setTitle(QStringLiteral("Value"));
    connect(m_plot, &ScanValuePlot::trackingChanged, this, &TFormVAWindow::showTracking);
    // Double-clicking a limit line's label opens an entry for its value over the label.
    connect(&m_plot->markers(), &PlotMarkers::limitLabelDoubleClicked, this,
            &TFormVAWindow::editLimit);
    // The layout is built before resize, so the size applies to the finished window, and the
    // controls are named only after they all exist.
    buildLayout();
    resize(kDesignClientSize);

    nameControls();
}

// The button row with the check boxes at its right, the plot, the notice and Cancel.
void TFormVAWindow::buildLayout()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    top->setSpacing(1);
    column->addLayout(top);
    // buildButtons fills m_buttons, so it must run before the buttons are added to the row.
    buildButtons();
    for (QToolButton* button : m_buttons)
        top->addWidget(button);
    top->addStretch();
    for (const int channel : kChannels) {
        auto* box = new QCheckBox(QStringLiteral("Select CH%1").arg(channel));
        box->setObjectName(QStringLiteral("TeThemeCheckBox%1").arg(channel));
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this,
                [this, channel](bool shown) { m_plot->setChannelShown(channel, shown); });
        // The box is kept under its channel's slot so that LoadCaptions and nameControls can reach
        // it.
        m_channelBoxes[channelSlot(channel)] = box;
        top->addWidget(box);
    }
    // A stretch factor of 1 gives the plot all the extra height.
    column->addWidget(m_plot, 1);
    buildPausedNotice();

    auto* bottom = new QHBoxLayout;
    m_zoomHint = new QLabel(QStringLiteral("Move X/Y-Axes to zoom or scroll plot"));
    m_zoomHint->setObjectName(QStringLiteral("StaticText8"));
    m_zoomHint->setFrameShape(QFrame::Box);
    QFont bold = m_zoomHint->font();
    bold.setBold(true);
    m_zoomHint->setFont(bold);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"));
    m_cancelButton->setObjectName(QStringLiteral("tbCancel"));
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(m_zoomHint);
    bottom->addStretch();
    bottom->addWidget(m_cancelButton);
    column->addLayout(bottom);
}

// A notice in the top left corner of the canvas while tracking is paused. It is no part of the
// plot: printing and images leave it out, and the mouse acts through it on what lies beneath.
void TFormVAWindow::buildPausedNotice()
{
    // The notice is a child of the canvas, so its position is measured from the canvas's corner
    // and it moves with the canvas.
    m_pausedNotice = new QLabel(tr("Tracking paused"), m_plot->canvas());
    m_pausedNotice->setObjectName(QStringLiteral("pausedNotice"));
    m_pausedNotice->setToolTip(
        tr("The axes no longer follow new rows; Resume tracking makes them follow again."));
    m_pausedNotice->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(255, 210, 77, 220); color: black; "
                       "font-weight: bold; border: 1px solid #a07800; padding: 1px 6px; }"));
    m_pausedNotice->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pausedNotice->adjustSize();
    m_pausedNotice->move(kNoticeMargin, kNoticeMargin);
    // The notice starts from the plot's current state, and trackingChanged keeps it up to date.
    m_pausedNotice->setVisible(!m_plot->isTracking());
}

// The plot reaches the span and the loaded rows through references; it goes first.
TFormVAWindow::~TFormVAWindow()
{
    // Members are destroyed before the QDialog base deletes its children, so without this the plot
    // would outlive the span and the loaded store it refers to. A deleted child leaves its
    // parent's list, so it is not deleted twice.
    delete m_plot;
}

QAction* TFormVAWindow::addButton(const char* name, int hintText, const QString& hint,
                                  PlotWindowIcon icon, Kind kind)
{
    // Actions belong to the window; the button gets its parent when the row layout takes it.
    auto* action = new QAction(plotWindowIcon(icon), hint, this);
    action->setToolTip(hint);
    action->setCheckable(kind == Kind::Toggle);
    // This is the text-table index of the hint, which LoadCaptions reads back.
    action->setProperty("hintText", hintText);
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(kButtonSize);
    button->setAutoRaise(true);
    button->setDefaultAction(action);
    m_buttons << button;
    return action;
}

// The row left to right. Zoom out magnifies the view and Zoom in widens it, as their symbols
// show.
void TFormVAWindow::buildButtons()
{
    // triggered passes the checked state to toggle handlers, while push handlers ignore it; having
    // two lambdas makes the compiler check each handler's signature.
    const auto connectToggle = [this](QAction* action, void (TFormVAWindow::*handler)(bool)) {
        connect(action, &QAction::triggered, this, handler);
    };
    const auto connectPush = [this](QAction* action, void (TFormVAWindow::*handler)()) {
        connect(action, &QAction::triggered, this, handler);
    };
    using Icon = PlotWindowIcon;
    connectToggle(addButton("sbVerMarker", 87, QStringLiteral("Vertical Marker"),
                            Icon::PeakPeakCursor, Kind::Toggle),
                  &TFormVAWindow::sbVerMarkerClick);
    connectToggle(addButton("sbHorMarker", 88, QStringLiteral("Horizontal Marker"),
                            Icon::PeriodCursor, Kind::Toggle),
                  &TFormVAWindow::sbHorMarkerClick);
    connectToggle(addButton("sbXYMarker", 89, QStringLiteral("XY Value Marker"), Icon::ValueCursor,
                            Kind::Toggle),
                  &TFormVAWindow::sbXYMarkerClick);
    connectToggle(addButton("sbLimit", 90, QStringLiteral("Limit"), Icon::LimitLines, Kind::Toggle),
                  &TFormVAWindow::sbLimitClick);
    QAction* scroll = addButton("sbScrollAxesMode", 91, QStringLiteral("Scroll axes mode"),
                                Icon::ScrollAxes, Kind::Toggle);
    QAction* zoom = addButton("sbZoomAxesMode", 92, QStringLiteral("Zoom axes mode"),
                              Icon::ZoomAxes, Kind::Toggle);
    connectPush(scroll, &TFormVAWindow::sbScrollAxesModeClick);
    connectPush(zoom, &TFormVAWindow::sbZoomAxesModeClick);
    // The group makes the two axis modes exclusive.
    m_axisModes = new QActionGroup(this);
    m_axisModes->addAction(scroll);
    m_axisModes->addAction(zoom);
    // setChecked emits toggled, not triggered, so no handler runs for this starting state.
    scroll->setChecked(true);
    connectPush(addButton("sbZoomOut", 93, QStringLiteral("Zoom out"), Icon::Magnify, Kind::Push),
                &TFormVAWindow::sbZoomOutClick);
    connectPush(addButton("sbZoomIn", 94, QStringLiteral("Zoom in"), Icon::Widen, Kind::Push),
                &TFormVAWindow::sbZoomInClick);
    connectToggle(addButton("sbZoomRectange", 95, QStringLiteral("Zoom rectange"), Icon::ZoomBox,
                            Kind::Toggle),
                  &TFormVAWindow::sbZoomRectangeClick);
    connectPush(addButton("sbResume", 96, QStringLiteral("Auto scale"), Icon::FitAxes, Kind::Push),
                &TFormVAWindow::sbResumeClick);
    connectPush(addButton("sbTrack", 97, QStringLiteral("Resume tracking"), Icon::ResumeTracking,
                          Kind::Push),
                &TFormVAWindow::sbTrackClick);
    connectPush(addButton("sbClear", 149, QStringLiteral("Clear all data"), Icon::ClearChannel1,
                          Kind::Push),
                &TFormVAWindow::sbClearClick);
    connectPush(addButton("sbPrint", 98, QStringLiteral("Print plot"), Icon::Print, Kind::Push),
                &TFormVAWindow::sbPrintClick);
    connectPush(
        addButton("sbSave", 99, QStringLiteral("Save Plot To Image"), Icon::SaveImage, Kind::Push),
        &TFormVAWindow::sbSaveClick);
    // Load comes before Save in the row, even though their text indices are 101 and 100.
    connectPush(addButton("TeThemeSpeedButton2", 101, QStringLiteral("Load Plot From File"),
                          Icon::LoadData, Kind::Push),
                &TFormVAWindow::TeThemeSpeedButton2Click);
    connectPush(addButton("TeThemeSpeedButton1", 100, QStringLiteral("Save Plot To File"),
                          Icon::SaveData, Kind::Push),
                &TFormVAWindow::TeThemeSpeedButton1Click);
}

void TFormVAWindow::LoadCaptions(const TextTable& texts)
{
    setWindowTitle(texts.text(147, windowTitle()));
    for (QToolButton* button : m_buttons) {
        QAction* action = button->defaultAction();
        // The text and the tooltip both take the looked-up hint, so they stay alike.
        const QString hint = texts.text(action->property("hintText").toInt(), action->toolTip());
        action->setText(hint);
        action->setToolTip(hint);
    }
    // Texts 7 and 8 are the voltage and current titles that showTitle picks from.
    m_titles = {texts.text(7, m_titles[0]), texts.text(8, m_titles[1])};
    m_plot->setLegendCaptions(
        {texts.text(83, QStringLiteral("Channel")), texts.text(84, QStringLiteral("Max")),
         texts.text(85, QStringLiteral("Min")), texts.text(86, QStringLiteral("Mean"))});
    m_plot->setAxisTitle(QwtPlot::xBottom, texts.text(161, QStringLiteral("Time")));
    m_zoomHint->setText(texts.text(82, m_zoomHint->text()));
    for (const int channel : kChannels) {
        QCheckBox* box = m_channelBoxes[channelSlot(channel)];
        // Channel 1 takes text 37, and channel 3 takes text 39.
        box->setText(texts.text(36 + channel, box->text()));
    }
    m_cancelButton->setText(texts.text(72, m_cancelButton->text()));
    m_plot->setTitle(texts.text(8, m_plot->title().text()));
    // The accessible names follow the new captions.
    nameControls();
}

void TFormVAWindow::nameControls()
{
    QList<QWidget*> controls{m_zoomHint, m_pausedNotice, m_cancelButton};
    for (QToolButton* button : m_buttons)
        controls << button;
    for (QCheckBox* box : m_channelBoxes)
        controls << box;
    nameAfterCaptions(controls);
}

void TFormVAWindow::openTrend(const TrendStore& store, Quantity quantity)
{
    m_quantity = quantity;
    // The span is switched to the given store before the loaded one is released, so it never
    // refers to a freed store.
    m_span.open(store, quantityColumn(quantity));
    m_loaded.reset();
    // A live trend is named by its quantity alone.
    m_loadedFiles.clear();
    showTitle();
    m_plot->spanReplaced();
}

void TFormVAWindow::showTitle()
{
    const QString& quantity = m_titles[m_quantity == Quantity::Voltage ? 0 : 1];
    // Two loaded files show as, for example, "Current(A) - a.plt + 1 file".
    m_plot->setTitle(m_loadedFiles.isEmpty()
                         ? quantity
                         : QStringLiteral("%1 \u2014 %2").arg(quantity, m_loadedFiles));
}

void TFormVAWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Live refreshes are paced only while the window shows.
    m_pacer.setRunning(true);
}

// Once closed, the window's rows end with the last row appended while it was shown (a window
// the system merely hides, as with its owner minimised, goes on showing the new rows).
void TFormVAWindow::hideEvent(QHideEvent* event)
{
    // Hides sent by the window system leave the pacing and the following untouched.
    if (event->spontaneous()) {
        QDialog::hideEvent(event);
        return;
    }
    m_pacer.setRunning(false);
    // Rows appended up to the close are pulled in before following stops.
    refreshIfChanged();
    m_span.stopFollowing();
    QDialog::hideEvent(event);
}

void TFormVAWindow::refreshIfChanged()
{
    // catchUp reports whether new rows arrived; only then is the plot redrawn and the pacer told.
    if (!m_span.catchUp())
        return;
    m_plot->refreshLive();
    m_pacer.redrawn();
}

void TFormVAWindow::takeOverFramePacing()
{
    m_pacer.takeOver();
}

void TFormVAWindow::refreshIfDue()
{
    // A hidden window skips the pacer's frames altogether.
    if (isVisible() && m_pacer.isDue())
        refreshIfChanged();
}

void TFormVAWindow::sbVerMarkerClick(bool down)
{
    m_plot->markers().setCursorShown(PlotMarkers::PeakPeak, down);
}

void TFormVAWindow::sbHorMarkerClick(bool down)
{
    m_plot->markers().setCursorShown(PlotMarkers::Period, down);
}

void TFormVAWindow::sbXYMarkerClick(bool down)
{
    m_plot->markers().setCursorShown(PlotMarkers::ValueXY, down);
}

void TFormVAWindow::sbLimitClick(bool down)
{
    m_plot->markers().setLimitsShown(down);
}

void TFormVAWindow::sbScrollAxesModeClick()
{
    m_plot->setAxisMode(AxisDragger::Mode::Scroll);
}

void TFormVAWindow::sbZoomAxesModeClick()
{
    m_plot->setAxisMode(AxisDragger::Mode::Zoom);
}

void TFormVAWindow::sbZoomOutClick()
{
    m_plot->zoomAboutCentre(1 / kZoomFactor);
}

void TFormVAWindow::sbZoomInClick()
{
    m_plot->zoomAboutCentre(kZoomFactor);
}

void TFormVAWindow::sbZoomRectangeClick(bool down)
{
    m_plot->setZoomBoxMode(down);
}

void TFormVAWindow::sbResumeClick()
{
    m_plot->autoScale();
}

void TFormVAWindow::sbTrackClick()
{
    m_plot->resumeTracking();
}

// Clears channel 1 in the window only; the rows that arrived before the click belong to the
// cleared part.
void TFormVAWindow::sbClearClick()
{
    m_span.catchUp();
    m_span.clearChannel(1);
    m_plot->spanChanged();
}

void TFormVAWindow::editLimit(int line)
{
    PlotMarkers& markers = m_plot->markers();
    auto* entry = new LimitEntry(
        m_plot->canvas(), [&markers, line](double value) { markers.moveLimit(line, value); });
    entry->setObjectName(QStringLiteral("limitEntry%1").arg(line));
    entry->setValue(markers.limit(line));
    QRect place = markers.limitLabelRect(line);
    // The entry keeps the label's right edge and is at least half its preferred width: a 30-pixel
    // label and a 120-pixel size hint give 60 pixels.
    place.setLeft(place.right() - qMax(place.width(), entry->sizeHint().width() / 2));
    place.setHeight(qMax(place.height(), entry->sizeHint().height()));
    // The entry is clipped to the canvas, so one placed near its edge stays inside.
    entry->setGeometry(place.intersected(m_plot->canvas()->rect()));
    entry->show();
    // Typing replaces the old value at once.
    entry->selectAll();
    entry->setFocus();
}

void TFormVAWindow::showTracking(bool tracking)
{
    m_pausedNotice->setVisible(!tracking);
}

void TFormVAWindow::sbPrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    // The print dialog starts with a landscape, high-resolution page, and nothing prints if the
    // dialog is cancelled.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        m_plot->print(printer);
}

void TFormVAWindow::sbSaveClick()
{
    const std::pair<QString, QByteArray> formats[] = {
        {QStringLiteral("PNG image (*.png)"), "png"},
        {QStringLiteral("JPEG image (*.jpg)"), "jpg"},
        {QStringLiteral("Bitmap (*.bmp)"), "bmp"},
        {QStringLiteral("SVG drawing (*.svg)"), "svg"},
        {QStringLiteral("PDF document (*.pdf)"), "pdf"}};
    QStringList filters;
    for (const auto& format : formats)
        filters << format.first;
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    // Switching the filter changes the suffix added to a name typed without one.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(QString::fromLatin1(formats[filters.indexOf(filter)].second));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The format follows the chosen filter, not the typed extension; an unknown filter falls back
    // to PNG.
    const int chosen = qMax(0, filters.indexOf(dialog.selectedNameFilter()));
    savePlotImage(dialog.selectedFiles().constFirst(), formats[chosen].second);
}

void TFormVAWindow::savePlotImage(const QString& path, const QByteArray& format)
{
    const QString error = m_plot->saveImage(path, format);
    // saveImage returns an empty string on success.
    if (!error.isEmpty())
        ErrorReport::show(error);
}

// The data file dialogs start in the folder given; the save dialog adds no extension and does
// not ask before replacing a file, so the file is written under the name as typed.
void TFormVAWindow::TeThemeSpeedButton1Click()
{
    const QString path = QFileDialog::getSaveFileName(this, QString(), m_fileFolder, kPlotFilters,
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        savePlotFile(path);
}

// Several files may be chosen at once, as the day files of a long recording.
void TFormVAWindow::TeThemeSpeedButton2Click()
{
    const QStringList paths =
        QFileDialog::getOpenFileNames(this, QString(), m_fileFolder, kPlotFilters);
    if (!paths.isEmpty())
        loadPlotFiles(paths);
}

void TFormVAWindow::savePlotFile(const QString& path)
{
    // the file holds every row the window has been fed up to now
    refreshIfChanged();
    QProgressDialog progress(tr("Saving %1").arg(path), tr("Cancel"), 0, 0, this);
    // progressOf replaces the dialog's 0 to 0 range with thousandths.
    const QString error = writePlotFile(path, m_span, m_quantity, progressOf(progress));
    if (!error.isEmpty())
        ErrorReport::show(QStringLiteral("Error Saving Data - ") + error);
}

void TFormVAWindow::loadPlotFile(const QString& path)
{
    loadPlotFiles({path});
}

void TFormVAWindow::loadPlotFiles(const QStringList& paths)
{
    // A single file is named in full; several files are given by their count and the first one's
    // folder.
    const QString loading = paths.size() == 1 ? tr("Loading %1").arg(paths.first())
                                              : tr("Loading %1 files from %2")
                                                    .arg(paths.size())
                                                    .arg(QFileInfo(paths.first()).absolutePath());
    QProgressDialog progress(loading, tr("Cancel"), 0, 0, this);
    PlotFileContent content = readPlotFiles(paths, progressOf(progress));
    if (!content.error.isEmpty())
        ErrorReport::show(QStringLiteral("Error Loading Data - ") + content.error);
    if (!content.store)
        return;
    // The file's rows take the place of the shown ones; they do not grow.
    m_quantity = content.shownQuantity(m_quantity);
    // The span is opened on the new store before the store moves into m_loaded. Moving the pointer
    // keeps the store where it is, and the old loaded store is released only after the span has
    // left it.
    m_span.open(*content.store, quantityColumn(m_quantity));
    // Loaded rows are not live, so the span stops following.
    m_span.stopFollowing();
    m_loaded = std::move(content.store);
    // A single file adds nothing to the title.
    m_loadedFiles = content.files.size() > 1 ? filesTitle(content.files) : QString();
    showTitle();
    m_plot->spanReplaced();
    // The notice comes after the plot shows the new rows.
    if (!content.notice.isEmpty())
        ErrorReport::show(content.notice);
}

// the first file's name and how many files follow it
QString TFormVAWindow::filesTitle(const QStringList& files)
{
    // For example, the three files a.plt, b.plt and c.plt give "a.plt + 2 files"; files must not
    // be empty.
    const int more = int(files.size()) - 1;
    const QString name = QFileInfo(files.first()).fileName();
    return more == 1 ? tr("%1 + 1 file").arg(name) : tr("%1 + %2 files").arg(name).arg(more);
}
