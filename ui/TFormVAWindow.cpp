#include "TFormVAWindow.h"

#include "AccessibleNames.h"
#include "ErrorReport.h"
#include "PlotDataFile.h"
#include "PlotMarkers.h"
#include "ScanValuePlot.h"
#include "TextTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QSize kDesignClientSize(799, 510);
constexpr QSize kButtonSize(25, 25);
const QString kPlotFilter = QStringLiteral("plot files (*.plt)");

// A small drawn symbol for a button of the row, by its tag (-1 save data, -2 load data).
QIcon ButtonIcon(int tag)
{
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    const auto lens = [&painter](const QString& sign) {
        painter.drawEllipse(QRectF(2, 2, 10, 10));
        painter.drawLine(QPointF(11, 11), QPointF(16, 16));
        painter.drawText(QRectF(2, 1, 10, 10), Qt::AlignCenter, sign);
    };
    switch (tag) {
    case TFormVAWindow::VerMarker:
        painter.drawLine(2, 5, 16, 5);
        painter.drawLine(2, 13, 16, 13);
        painter.drawLine(9, 6, 9, 12);
        break;
    case TFormVAWindow::HorMarker:
        painter.drawLine(5, 2, 5, 16);
        painter.drawLine(13, 2, 13, 16);
        painter.drawLine(6, 9, 12, 9);
        break;
    case TFormVAWindow::XYMarker:
        painter.drawLine(9, 1, 9, 17);
        painter.drawLine(1, 9, 17, 9);
        painter.drawEllipse(QRectF(6, 6, 6, 6));
        break;
    case TFormVAWindow::Limit:
        painter.setPen(QPen(Qt::red, 1.5, Qt::DashLine));
        painter.drawLine(1, 5, 17, 5);
        painter.setPen(QPen(Qt::blue, 1.5, Qt::DashLine));
        painter.drawLine(1, 13, 17, 13);
        break;
    case TFormVAWindow::ScrollAxesMode:
        painter.drawLine(2, 9, 16, 9);
        painter.drawLine(9, 2, 9, 16);
        painter.drawPolyline(QPolygonF({{5, 6}, {2, 9}, {5, 12}}));
        painter.drawPolyline(QPolygonF({{13, 6}, {16, 9}, {13, 12}}));
        break;
    case TFormVAWindow::ZoomAxesMode:
        painter.drawLine(2, 16, 16, 2);
        painter.drawPolyline(QPolygonF({{2, 11}, {2, 16}, {7, 16}}));
        painter.drawPolyline(QPolygonF({{11, 2}, {16, 2}, {16, 7}}));
        break;
    case TFormVAWindow::ZoomOut:
        lens(QStringLiteral("+"));
        break;
    case TFormVAWindow::ZoomIn:
        lens(QStringLiteral("-"));
        break;
    case TFormVAWindow::ZoomRectangle:
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(QRectF(2, 4, 14, 10));
        break;
    case TFormVAWindow::AutoScale:
        painter.drawRect(QRectF(2, 2, 14, 14));
        painter.drawPolyline(QPolygonF({{3, 13}, {7, 6}, {11, 10}, {15, 4}}));
        break;
    case TFormVAWindow::Track:
        painter.drawPolyline(QPolygonF({{2, 14}, {8, 8}, {12, 11}, {16, 4}}));
        painter.drawPolyline(QPolygonF({{12, 4}, {16, 4}, {16, 8}}));
        break;
    case TFormVAWindow::Clear:
        painter.setPen(QPen(Qt::darkRed, 2));
        painter.drawLine(4, 4, 14, 14);
        painter.drawLine(14, 4, 4, 14);
        break;
    case TFormVAWindow::Print:
        painter.drawRect(QRectF(3, 7, 12, 6));
        painter.drawRect(QRectF(5, 2, 8, 5));
        painter.drawRect(QRectF(5, 11, 8, 5));
        break;
    case TFormVAWindow::SaveImage:
        painter.drawRect(QRectF(2, 3, 14, 12));
        painter.drawPolyline(QPolygonF({{2, 13}, {7, 8}, {10, 11}, {12, 9}, {16, 13}}));
        break;
    default: // the data files: a page with an arrow out (save) or in (load)
        painter.drawRect(QRectF(3, 2, 10, 14));
        painter.drawLine(9, 9, 17, 9);
        painter.drawPolyline(tag == -1 ? QPolygonF({{14, 6}, {17, 9}, {14, 12}})
                                       : QPolygonF({{12, 6}, {9, 9}, {12, 12}}));
        break;
    }
    return QIcon(pixmap);
}

// A progress window for a long file operation, shown only when it takes a while; returns the
// progress report for the file operation.
PlotFileProgress ProgressOf(QProgressDialog& dialog)
{
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    dialog.setRange(0, 1000);
    return [&dialog](qint64 done, qint64 total) {
        dialog.setValue(int(done * 1000 / qMax<qint64>(total, 1)));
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
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    m_titles = {tr("Voltage(V)"), tr("Current(A)")};

    iPlotScanValue = new ScanValuePlot(m_span);
    iPlotScanValue->setObjectName(QStringLiteral("iPlotScanValue"));
    // until the first opening
    iPlotScanValue->setTitle(tr("Value"));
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
    buildButtons();
    for (QToolButton* button : buttons())
        top->addWidget(button);
    top->addStretch();
    for (int channel = 1; channel <= 3; ++channel) {
        auto* box = new QCheckBox(tr("Select CH%1").arg(channel));
        box->setObjectName(QStringLiteral("TeThemeCheckBox%1").arg(channel));
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this,
                [this, channel](bool shown) { iPlotScanValue->setChannelShown(channel, shown); });
        m_channelBoxes[size_t(channel - 1)] = box;
        top->addWidget(box);
    }
    column->addWidget(iPlotScanValue, 1);

    auto* bottom = new QHBoxLayout;
    StaticText8 = new QLabel(tr("Move X/Y-Axes to zoom or scroll plot"));
    StaticText8->setObjectName(QStringLiteral("StaticText8"));
    StaticText8->setFrameShape(QFrame::Box);
    QFont bold = StaticText8->font();
    bold.setBold(true);
    StaticText8->setFont(bold);
    tbCancel = new QPushButton(tr("Cancel"));
    tbCancel->setObjectName(QStringLiteral("tbCancel"));
    connect(tbCancel, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(StaticText8);
    bottom->addStretch();
    bottom->addWidget(tbCancel);
    column->addLayout(bottom);
}

// The plot reaches the span and the loaded rows through references; it goes first.
TFormVAWindow::~TFormVAWindow()
{
    delete iPlotScanValue;
}

QToolButton* TFormVAWindow::addButton(const char* name, int tag, int hintText, const QString& hint,
                                      bool toggle)
{
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(kButtonSize);
    button->setAutoRaise(true);
    button->setIcon(ButtonIcon(tag));
    button->setToolTip(hint);
    button->setCheckable(toggle);
    button->setProperty("hintText", hintText);
    if (tag >= 0)
        connect(button, &QToolButton::clicked, this,
                [this, tag](bool down) { sbVerMarkerClick(tag, down); });
    return button;
}

void TFormVAWindow::buildButtons()
{
    struct Button
    {
        const char* name;
        int tag;
        int hintText;
        const char* hint;
        bool toggle;
    };
    // left to right
    const Button buttons[] = {
        {"sbVerMarker", VerMarker, 87, QT_TR_NOOP("Vertical Marker"), true},
        {"sbHorMarker", HorMarker, 88, QT_TR_NOOP("Horizontal Marker"), true},
        {"sbXYMarker", XYMarker, 89, QT_TR_NOOP("XY Value Marker"), true},
        {"sbLimit", Limit, 90, QT_TR_NOOP("Limit"), true},
        {"sbScrollAxesMode", ScrollAxesMode, 91, QT_TR_NOOP("Scroll axes mode"), true},
        {"sbZoomAxesMode", ZoomAxesMode, 92, QT_TR_NOOP("Zoom axes mode"), true},
        {"sbZoomOut", ZoomOut, 93, QT_TR_NOOP("Zoom out"), false},
        {"sbZoomIn", ZoomIn, 94, QT_TR_NOOP("Zoom in"), false},
        {"sbZoomRectange", ZoomRectangle, 95, QT_TR_NOOP("Zoom rectange"), true},
        {"sbResume", AutoScale, 96, QT_TR_NOOP("Auto scale"), false},
        {"sbTrack", Track, 97, QT_TR_NOOP("Resume tracking"), false},
        {"sbClear", Clear, 149, QT_TR_NOOP("Clear all data"), false},
        {"sbPrint", Print, 98, QT_TR_NOOP("Print plot"), false},
        {"sbSave", SaveImage, 99, QT_TR_NOOP("Save Plot To Image"), false},
    };
    // one of the two axis modes is always down
    auto* modes = new QButtonGroup(this);
    modes->setExclusive(true);
    for (size_t i = 0; i < std::size(buttons); ++i) {
        const Button& b = buttons[i];
        m_tagged[i] = addButton(b.name, b.tag, b.hintText, tr(b.hint), b.toggle);
        if (b.tag == ScrollAxesMode || b.tag == ZoomAxesMode)
            modes->addButton(m_tagged[i]);
        m_tagged[i]->setChecked(b.tag == ScrollAxesMode);
    }
    TeThemeSpeedButton2 =
        addButton("TeThemeSpeedButton2", -2, 101, tr("Load Plot From File"), false);
    TeThemeSpeedButton1 = addButton("TeThemeSpeedButton1", -1, 100, tr("Save Plot To File"), false);
    connect(TeThemeSpeedButton2, &QToolButton::clicked, this,
            &TFormVAWindow::TeThemeSpeedButton2Click);
    connect(TeThemeSpeedButton1, &QToolButton::clicked, this,
            &TFormVAWindow::TeThemeSpeedButton1Click);
}

void TFormVAWindow::LoadCaptions(const TextTable& texts)
{
    setWindowTitle(texts.text(147, windowTitle()));
    for (QToolButton* button : buttons())
        button->setToolTip(texts.text(button->property("hintText").toInt(), button->toolTip()));
    m_titles = {texts.text(7, m_titles[0]), texts.text(8, m_titles[1])};
    iPlotScanValue->setLegendCaptions({texts.text(83, tr("Channel")), texts.text(84, tr("Max")),
                                       texts.text(85, tr("Min")), texts.text(86, tr("Mean"))});
    iPlotScanValue->setAxisTitle(QwtPlot::xBottom, texts.text(161, tr("Time")));
    StaticText8->setText(texts.text(82, StaticText8->text()));
    for (int channel = 1; channel <= 3; ++channel) {
        QCheckBox* box = m_channelBoxes[size_t(channel - 1)];
        box->setText(texts.text(36 + channel, box->text()));
    }
    tbCancel->setText(texts.text(72, tbCancel->text()));
    iPlotScanValue->setTitle(texts.text(8, iPlotScanValue->title().text()));
    nameControls();
}

void TFormVAWindow::nameControls()
{
    QList<QWidget*> controls{StaticText8, tbCancel};
    for (QToolButton* button : buttons())
        controls << button;
    for (QCheckBox* box : m_channelBoxes)
        controls << box;
    NameAfterCaptions(controls);
}

QList<QToolButton*> TFormVAWindow::buttons() const
{
    QList<QToolButton*> row(m_tagged.begin(), m_tagged.end());
    return row << TeThemeSpeedButton2 << TeThemeSpeedButton1;
}

void TFormVAWindow::Open(const TrendStore& store, Quantity quantity)
{
    m_quantity = quantity;
    m_span.open(store, QuantityColumn(quantity));
    m_loaded.reset();
    showTitle();
    iPlotScanValue->spanChanged();
}

void TFormVAWindow::showTitle()
{
    iPlotScanValue->setTitle(m_titles[m_quantity == Quantity::Voltage ? 0 : 1]);
}

void TFormVAWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_pacer.setRunning(true);
}

// Once closed, the window's rows end with the last row appended while it was shown (a window
// the system merely hides, as with its owner minimised, goes on showing the new rows).
void TFormVAWindow::hideEvent(QHideEvent* event)
{
    if (event->spontaneous()) {
        QDialog::hideEvent(event);
        return;
    }
    m_pacer.setRunning(false);
    refreshIfChanged();
    m_span.stopFollowing();
    QDialog::hideEvent(event);
}

void TFormVAWindow::refreshIfChanged()
{
    if (!m_span.catchUp())
        return;
    iPlotScanValue->refresh();
    m_pacer.redrawn();
}

void TFormVAWindow::takeOverFramePacing()
{
    m_pacer.takeOver();
}

void TFormVAWindow::refreshIfDue()
{
    if (isVisible() && m_pacer.isDue())
        refreshIfChanged();
}

void TFormVAWindow::sbVerMarkerClick(int tag, bool down)
{
    ScanValuePlot& plot = *iPlotScanValue;
    switch (tag) {
    case ScrollAxesMode:
        plot.setAxisMode(AxisDragger::Mode::Scroll);
        break;
    case ZoomAxesMode:
        plot.setAxisMode(AxisDragger::Mode::Zoom);
        break;
    case ZoomOut:
        plot.zoomAboutCentre(1 / kZoomFactor);
        break;
    case ZoomIn:
        plot.zoomAboutCentre(kZoomFactor);
        break;
    case ZoomRectangle:
        plot.setZoomBoxMode(down);
        break;
    case AutoScale:
        plot.autoScale();
        break;
    case Clear:
        // the rows that arrived before the click belong to the cleared part
        m_span.catchUp();
        m_span.clearChannel(1);
        plot.spanChanged();
        break;
    case Print:
        sbPrintClick();
        break;
    case SaveImage:
        sbSaveClick();
        break;
    case VerMarker:
    case HorMarker:
    case XYMarker:
        plot.markers().setCursorShown(tag - VerMarker + 1, down);
        break;
    case Limit:
        plot.markers().setLimitsShown(down);
        break;
    case Track:
        plot.resumeTracking();
        break;
    default:
        break;
    }
}

void TFormVAWindow::sbPrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        iPlotScanValue->print(printer);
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
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(QString::fromLatin1(formats[filters.indexOf(filter)].second));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const int chosen = qMax(0, filters.indexOf(dialog.selectedNameFilter()));
    SavePlotImage(dialog.selectedFiles().constFirst(), formats[chosen].second);
}

void TFormVAWindow::SavePlotImage(const QString& path, const QByteArray& format)
{
    const QString error = iPlotScanValue->saveImage(path, format);
    if (!error.isEmpty())
        ErrorReport::Show(error);
}

// The data file dialogs start in the folder given; the save dialog adds no extension and does
// not ask before replacing a file, so the file is written under the name as typed.
void TFormVAWindow::TeThemeSpeedButton1Click()
{
    const QString path = QFileDialog::getSaveFileName(this, QString(), m_fileFolder, kPlotFilter,
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (!path.isEmpty())
        SavePlotFile(path);
}

void TFormVAWindow::TeThemeSpeedButton2Click()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), m_fileFolder, kPlotFilter);
    if (!path.isEmpty())
        LoadPlotFile(path);
}

void TFormVAWindow::SavePlotFile(const QString& path)
{
    // the file holds every row the window has been fed up to now
    refreshIfChanged();
    QProgressDialog progress(tr("Saving %1").arg(path), tr("Cancel"), 0, 0, this);
    const QString error = WritePlotFile(path, m_span, m_quantity, ProgressOf(progress));
    if (!error.isEmpty())
        ErrorReport::Show(QStringLiteral("Error Saving Data - ") + error);
}

void TFormVAWindow::LoadPlotFile(const QString& path)
{
    QProgressDialog progress(tr("Loading %1").arg(path), tr("Cancel"), 0, 0, this);
    PlotFileContent content = ReadPlotFile(path, ProgressOf(progress));
    if (!content.error.isEmpty())
        ErrorReport::Show(QStringLiteral("Error Loading Data - ") + content.error);
    if (!content.store)
        return;
    // The file's rows take the place of the shown ones; they do not grow.
    m_quantity = content.quantity;
    m_span.open(*content.store, QuantityColumn(content.quantity));
    m_span.stopFollowing();
    m_loaded = std::move(content.store);
    showTitle();
    iPlotScanValue->spanChanged();
}
