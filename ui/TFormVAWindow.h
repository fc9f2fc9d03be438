#pragma once

#include "Channels.h"
#include "Quantity.h"
#include "TrendSpan.h"

#include "FramePacer.h"

#include <QDialog>

#include <array>
#include <memory>

class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class ScanValuePlot;
enum class PlotWindowIcon;
class TextTable;
class TrendStore;

// The large plot window: one quantity of the three channels, with data cursors, limit lines,
// scrolling and zooming of the axes, printing, images and plot data files.
//
// It shows rows of the trend store without copying them: each opening shows every row since
// the store was cleared and, while the window is shown, the rows appended later. A loaded plot
// data file takes the place of those rows until the next opening; of a recording, which holds
// both quantities, the window shows the quantity it was opened on.
//
// Each button of the row has an action of its own, which its handler serves. While tracking is
// paused, a notice in the corner of the plot's canvas says so.
class TFormVAWindow : public QDialog
{
    Q_OBJECT
public:
    // the zoom factor: Zoom out multiplies the axes' ranges by its inverse, Zoom in by it
    static constexpr double kZoomFactor = 2;

    // the data file dialogs start in `fileFolder`
    explicit TFormVAWindow(const QString& fileFolder, QWidget* parent = nullptr);
    ~TFormVAWindow() override;

    void LoadCaptions(const TextTable& texts);

    // Prepares an opening: the window shows the quantity's rows of `store` (which must outlive
    // the window) since it was cleared, titled after the quantity; everything else stays as the
    // operator left it, apart from paused axes whose ranges show none of the rows, which are
    // fitted to them. The caller shows the window.
    void openTrend(const TrendStore& store, Quantity quantity);
    Quantity shownQuantity() const { return m_quantity; }
    const TrendSpan& span() const { return m_span; }
    ScanValuePlot& plot() { return *m_plot; }

    // The frame timer's handler: takes the rows appended since into the view and redraws.
    void refreshIfChanged();
    // An owner that knows better moments for redrawing takes the pacing over, as for the trend
    // plots: the frame timer stays stopped, and refreshIfDue() refreshes the shown window at
    // most once a frame.
    void takeOverFramePacing();
    void refreshIfDue();

    // Writes the window's rows to `path` exactly as named / replaces the window's rows with the
    // file's; a failure is reported and leaves the file or the plot as it was. A file whose last
    // line was cut short shows the lines before it, and rows of a recording whose times go back
    // are left out; the operator is told.
    void savePlotFile(const QString& path);
    void loadPlotFile(const QString& path);
    // Replaces the window's rows with those of several files, joined in the order of their
    // times with a break between files, as the day files of a long recording; the title names
    // the first file and how many follow it. A damaged file is reported and the others shown.
    void loadPlotFiles(const QStringList& paths);
    // Renders the plot into an image or document file of `format` ("png", "jpg", "bmp", "svg",
    // "pdf"); a failure is reported.
    void savePlotImage(const QString& path, const QByteArray& format);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Kind
    {
        Push,
        Toggle
    };

    void buildLayout();
    void buildButtons();
    void buildPausedNotice();
    // a button of the row with its own action, whose hint is text `hintText` of the text table
    QAction* addButton(const char* name, int hintText, const QString& hint, PlotWindowIcon icon,
                       Kind kind);
    // the buttons' handlers; `down` is whether a toggle button is now down
    void sbVerMarkerClick(bool down);
    void sbHorMarkerClick(bool down);
    void sbXYMarkerClick(bool down);
    void sbLimitClick(bool down);
    void sbScrollAxesModeClick();
    void sbZoomAxesModeClick();
    void sbZoomOutClick();
    void sbZoomInClick();
    void sbZoomRectangeClick(bool down);
    void sbResumeClick();
    void sbTrackClick();
    void sbClearClick();
    void sbPrintClick();
    void sbSaveClick();
    void TeThemeSpeedButton2Click();
    void TeThemeSpeedButton1Click();

    // an entry over limit line 1 or 2's label, for typing its value
    void editLimit(int line);
    void showTracking(bool tracking);
    void showTitle();
    static QString filesTitle(const QStringList& files);
    void nameControls();

    TrendSpan m_span;
    std::unique_ptr<TrendStore> m_loaded; // the rows of a loaded file, while the span shows them
    QString m_loadedFiles;                // in the title while the rows of several files are shown
    Quantity m_quantity = Quantity::Current;
    std::array<QString, 2> m_titles; // voltage and current
    QString m_fileFolder;
    FramePacer m_pacer{this, [this] { refreshIfChanged(); }};

    ScanValuePlot* m_plot = nullptr;
    QList<QToolButton*> m_buttons;           // the row, left to right
    QActionGroup* m_axisModes = nullptr;     // one of the two is always down
    PerChannel<QCheckBox*> m_channelBoxes{}; // TeThemeCheckBox1..3
    QLabel* m_pausedNotice = nullptr;
    QLabel* m_zoomHint = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
