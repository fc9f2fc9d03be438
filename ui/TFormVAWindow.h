#pragma once

#include "Quantity.h"
#include "TrendSpan.h"

#include "FramePacer.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class ScanValuePlot;
class TextTable;
class TrendStore;

// The large plot window: one quantity of the three channels, with data cursors, limit lines,
// scrolling and zooming of the axes, printing, images and plot data files.
//
// It shows rows of the trend store without copying them: each opening shows every row since
// the store was cleared and, while the window is shown, the rows appended later. A loaded plot
// data file takes the place of those rows until the next opening.
class TFormVAWindow : public QDialog
{
    Q_OBJECT
public:
    // the tags of the buttons that share one click handler
    enum Tag
    {
        ScrollAxesMode = 0,
        ZoomAxesMode = 1,
        ZoomOut = 2,
        ZoomIn = 3,
        ZoomRectangle = 4,
        AutoScale = 5,
        Clear = 6,
        Print = 7,
        SaveImage = 8,
        VerMarker = 9,
        HorMarker = 10,
        XYMarker = 11,
        Limit = 12,
        Track = 13
    };
    // the zoom factor: Zoom out multiplies the axes' ranges by its inverse, Zoom in by it
    static constexpr double kZoomFactor = 2;

    // the data file dialogs start in `fileFolder`
    explicit TFormVAWindow(const QString& fileFolder, QWidget* parent = nullptr);
    ~TFormVAWindow() override;

    void LoadCaptions(const TextTable& texts);

    // Prepares an opening: the window shows the quantity's rows of `store` (which must outlive
    // the window) since it was cleared, titled after the quantity; everything else stays as the
    // operator left it. The caller shows the window.
    void Open(const TrendStore& store, Quantity quantity);
    Quantity ShownQuantity() const { return m_quantity; }
    const TrendSpan& Span() const { return m_span; }
    ScanValuePlot& Plot() { return *iPlotScanValue; }

    // the shared handler of the tagged buttons; `down` is whether a toggle button is now down
    void sbVerMarkerClick(int tag, bool down);
    // The frame timer's handler: takes the rows appended since into the view and redraws.
    void refreshIfChanged();
    // An owner that knows better moments for redrawing takes the pacing over, as for the trend
    // plots: the frame timer stays stopped, and refreshIfDue() refreshes the shown window at
    // most once a frame.
    void takeOverFramePacing();
    void refreshIfDue();

    // Writes the window's rows to `path` exactly as named / replaces the window's rows with the
    // file's; a failure is reported and leaves the file or the plot as it was.
    void SavePlotFile(const QString& path);
    void LoadPlotFile(const QString& path);
    // Renders the plot into an image or document file of `format` ("png", "jpg", "bmp", "svg",
    // "pdf"); a failure is reported.
    void SavePlotImage(const QString& path, const QByteArray& format);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildLayout();
    void buildButtons();
    QToolButton* addButton(const char* name, int tag, int hintText, const QString& hint,
                           bool toggle);
    // the whole row, left to right
    QList<QToolButton*> buttons() const;
    void TeThemeSpeedButton1Click();
    void TeThemeSpeedButton2Click();
    void sbPrintClick();
    void sbSaveClick();
    void showTitle();
    void nameControls();

    TrendSpan m_span;
    std::unique_ptr<TrendStore> m_loaded; // the rows of a loaded file, while the span shows them
    Quantity m_quantity = Quantity::Current;
    std::array<QString, 2> m_titles; // voltage and current
    QString m_fileFolder;
    FramePacer m_pacer{this, [this] { refreshIfChanged(); }};

    ScanValuePlot* iPlotScanValue = nullptr;
    std::array<QToolButton*, 14> m_tagged{};    // the buttons with a tag, left to right
    QToolButton* TeThemeSpeedButton1 = nullptr; // save data
    QToolButton* TeThemeSpeedButton2 = nullptr; // load data
    std::array<QCheckBox*, 3> m_channelBoxes{}; // TeThemeCheckBox1..3
    QLabel* StaticText8 = nullptr;
    QPushButton* tbCancel = nullptr;
};
