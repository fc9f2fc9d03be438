/*
 * Builds the History page: filter fields, three tables over the HistoryBrowser's models, and an
 * export row. Each filter field writes into m_filter as it is edited. search hands the history's
 * target and m_filter to the browser. The browser's searched signal rebuilds the recorder list,
 * resizes the tables, and shows a count. An export first asks the browser to load every page, then
 * lets the exporter write the runs table, then releases the pages again. The status line always
 * joins the last message with the number of runs still waiting to be stored, which GoNGHistory
 * reports as it changes.
 */
#include "HistoryView.h"

#include "AccessibleNames.h"
#include "ErrorReport.h"
#include "GoNGHistory.h"
#include "HistoryServerDialog.h"
#include "TDBGridExport.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// the verdict choices in the order of HistoryFilter::Outcome
const char* const kOutcomes[] = {QT_TRANSLATE_NOOP("HistoryView", "Any"), "Pass", "NoPass",
                                 QT_TRANSLATE_NOOP("HistoryView", "Stopped")};

// Read-only tables that select whole rows, one at a time. In the runs table, the current row
// decides which run's rows are shown below it.
QTableView* table(const char* name, QAbstractItemModel* model, const QString& hint)
{
    auto* table = named(new QTableView, name);
    table->setModel(model);
    table->setToolTip(hint);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// a search that has waited this long for its answer says how long it waits
constexpr int kSearchWaitShownMs = 1000;

// the counts of this many recorder names show without scrolling
constexpr int kYieldRowsShown = 4;

// As high as `rows` rows, or the rows the table has when fewer; the runs take the room left.
void fitRows(QTableView* table, int rows)
{
    // Clamped between 1 and rows. With rows 4, a model of 10 rows gets room for 4, a model of 2
    // gets room for 2, and an empty model still keeps room for one row under the header.
    const int shown = qMax(1, qMin(rows, table->model()->rowCount()));
    table->setFixedHeight(table->horizontalHeader()->sizeHint().height() +
                          shown * table->verticalHeader()->defaultSectionSize() +
                          2 * table->frameWidth());
}

QGroupBox* group(const QString& title, QWidget* content)
{
    auto* group = new QGroupBox(title);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(content);
    return group;
}

// The display shows dates and times to the minute, and a calendar pops up for picking the date.
QDateTimeEdit* timeEdit(const char* name, const QString& hint)
{
    auto* edit = named(new QDateTimeEdit, name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    edit->setToolTip(hint);
    return edit;
}

} // namespace

HistoryView::HistoryView(GoNGHistory& history, TDBGridExport& exporter, QWidget* parent)
    : QWidget(parent), m_history(history),
      m_browser(HistoryBrowser::kPageRuns, history.limits().serverAnswerMs), m_exporter(exporter)
{
    setObjectName(QStringLiteral("HistoryView"));

    m_yields = table("historyYields", m_browser.yields(),
                     tr("Runs, stopped runs, judged and passed runs and the yield per recorder "
                        "name"));
    m_runs = table("historyRuns", m_browser.runs(), tr("The runs the filters take, latest first"));
    m_rows = table("historyRows", m_browser.rows(), tr("The rows of the run picked above"));
    // The yields table's last column does not stretch; searched sizes its columns to their
    // contents instead.
    m_yields->horizontalHeader()->setStretchLastSection(false);
    // Sized before any search, while the model is likely empty, so the table starts one row high.
    fitRows(m_yields, kYieldRowsShown);
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(group(tr("Counts and yield"), m_yields));
    split->addWidget(group(tr("Runs"), m_runs));
    split->addWidget(group(tr("Rows of the run"), m_rows));
    // Factors 0, 3 and 2 mean that, when the page is resized, the yields group keeps its fixed
    // height and the other two share the change.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 3);
    split->setStretchFactor(2, 2);
    // the runs and a run's rows share the room three to two
    split->setSizes({1, 300, 200});

    auto* column = new QVBoxLayout(this);
    column->addWidget(buildFilters());
    column->addWidget(split, 1);
    column->addWidget(buildCommands());
    nameAfterCaptions({m_from, m_to, m_recorder, m_serial, m_verdict, m_search, m_yields, m_runs,
                       m_rows, m_workbook, m_text, m_export, m_cancel, m_server});
    // Enter in a filter field searches; it presses no button of the window the page is in
    for (QPushButton* button : {m_search, m_export, m_cancel, m_server})
        button->setAutoDefault(false);

    connect(&m_browser, &HistoryBrowser::searched, this, &HistoryView::searched);
    // The timer runs from the start of a search until searched stops it. It fires every second so
    // the status can count the wait.
    m_searchWait.setInterval(kSearchWaitShownMs);
    connect(&m_searchWait, &QTimer::timeout, this, &HistoryView::showSearchWait);
    connect(&m_browser, &HistoryBrowser::loadProgress, this, &HistoryView::showLoading);
    connect(&m_browser, &HistoryBrowser::loadFinished, this, &HistoryView::loadFinished);
    connect(&m_browser, &HistoryBrowser::failed, this, &HistoryView::showStatus);
    // Choosing a run in the list makes the browser load that run's rows into the lower table.
    connect(m_runs->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_browser.showRun(current.row()); });
    // Runs waiting to be stored are not in the history yet, so the status line says how many are
    // missing from the list.
    connect(&m_history, &GoNGHistory::waitingChanged, this,
            [this](int runs) { showWaiting(runs); });
    // waitingChanged reports only changes, so the present count is taken once here.
    m_waitingRuns = m_history.waiting();
}

QWidget* HistoryView::buildFilters()
{
    m_from = timeEdit("historyFrom", tr("Runs started at or after this time"));
    m_to = timeEdit("historyTo", tr("Runs started before this time"));
    m_recorder = named(new QComboBox, "historyRecorder");
    // The combo box is editable so a name can be typed. NoInsert keeps typed names out of the
    // list, which searched rebuilds from the names it has found.
    m_recorder->setEditable(true);
    m_recorder->setInsertPolicy(QComboBox::NoInsert);
    m_recorder->setToolTip(tr("Exactly this recorder name; empty for all"));
    m_serial = named(new QLineEdit, "historySerial");
    m_serial->setToolTip(tr("Exactly this serial number; empty for all"));
    m_verdict = named(new QComboBox, "historyVerdict");
    for (const char* outcome : kOutcomes)
        m_verdict->addItem(tr(outcome));
    m_verdict->setToolTip(tr("Passed, failed or stopped runs only"));
    m_search = named(new QPushButton(tr("Search")), "historySearch");

    // Any change to either time marks the times as chosen, so showEvent stops resetting them.
    // showEvent blocks these signals while it sets its own defaults.
    connect(m_from, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& time) {
        m_filter.from = time;
        m_timesChosen = true;
    });
    connect(m_to, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& time) {
        m_filter.to = time;
        m_timesChosen = true;
    });
    connect(m_recorder, &QComboBox::currentTextChanged, this,
            [this](const QString& name) { m_filter.recorderName = name; });
    connect(m_serial, &QLineEdit::textChanged, this,
            [this](const QString& serial) { m_filter.serialNumber = serial; });
    // The item's index is cast straight to the enum, which is correct only while the verdict items
    // are added in the order of kOutcomes.
    connect(m_verdict, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int item) { m_filter.outcome = static_cast<HistoryFilter::Outcome>(item); });
    connect(m_search, &QPushButton::clicked, this, &HistoryView::search);
    // Pressing Enter in the serial or recorder field searches; the time and verdict fields need
    // the Search button.
    connect(m_serial, &QLineEdit::returnPressed, this, &HistoryView::search);
    connect(m_recorder->lineEdit(), &QLineEdit::returnPressed, this, &HistoryView::search);

    auto* filters = new QWidget;
    auto* grid = new QGridLayout(filters);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each caption goes in the column to the left of its field and is set as that field's buddy
    // label.
    const auto add = [grid](int row, int column, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        grid->addWidget(label, row, column);
        grid->addWidget(field, row, column + 1);
    };
    add(0, 0, tr("From:"), m_from);
    add(0, 2, tr("To:"), m_to);
    add(0, 4, tr("Verdict:"), m_verdict);
    add(1, 0, tr("Recorder name:"), m_recorder);
    add(1, 2, tr("Serial number:"), m_serial);
    grid->addWidget(m_search, 1, 5);
    // Columns 1 and 3 hold the From/Recorder and To/Serial fields, and they take any extra width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return filters;
}

QWidget* HistoryView::buildCommands()
{
    m_workbook = named(new QRadioButton(QStringLiteral("Excel")), "historyExportWorkbook");
    m_workbook->setChecked(true);
    m_text = named(new QRadioButton(QStringLiteral("Txt")), "historyExportText");
    m_export = named(new QPushButton(tr("Export")), "historyExport");
    m_export->setToolTip(tr("Exports the runs the filters take"));
    m_cancel = named(new QPushButton(tr("Cancel")), "historyCancel");
    // The Cancel button is shown only while an export is reading the runs.
    m_cancel->hide();
    m_server = named(new QPushButton(tr("Server...")), "historyServer");
    // One line, whatever its length (an error's text); all of it in the tool tip. A label that
    // wrapped its lines would set the page's height by its width.
    m_statusLabel = named(new QLabel, "historyStatus");
    m_statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    connect(m_export, &QPushButton::clicked, this, &HistoryView::exportClicked);
    // Cancel goes straight to the browser. The page's Export and Cancel buttons are reset only in
    // loadFinished.
    connect(m_cancel, &QPushButton::clicked, &m_browser, &HistoryBrowser::releasePages);
    // The page searches again whether the dialog was confirmed or cancelled, so the list matches
    // whichever target is now in use.
    connect(m_server, &QPushButton::clicked, this, [this] {
        editHistorySettings(m_history, this);
        search();
    });

    auto* commands = new QWidget;
    auto* row = new QHBoxLayout(commands);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_workbook);
    row->addWidget(m_text);
    row->addWidget(m_export);
    row->addWidget(m_cancel);
    row->addWidget(m_statusLabel, 1);
    row->addWidget(m_server);
    return commands;
}

// Each showing searches anew, so that the runs recorded meanwhile are there; until the operator
// chooses other times, the search takes the last seven days, today included.
void HistoryView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The range runs from midnight six days ago to the coming midnight. For example, shown on a
    // Wednesday, it covers last Thursday 00:00 up to Thursday 00:00, seven whole days.
    if (!m_timesChosen) {
        const QDateTime midnight(QDate::currentDate(), QTime(0, 0));
        m_filter.from = midnight.addDays(-6);
        m_filter.to = midnight.addDays(1);
        // Blocking the signals keeps m_timesChosen false, so the next showing moves the range
        // forward again.
        const QSignalBlocker quietFrom(m_from);
        const QSignalBlocker quietTo(m_to);
        m_from->setDateTime(m_filter.from);
        m_to->setDateTime(m_filter.to);
    }
    search();
}

void HistoryView::search()
{
    showStatus(tr("Searching %1...").arg(m_history.target().describe()));
    m_browser.search(m_history.target(), m_filter);
    // Each search restarts the clock and the timer, so the wait shown always counts from the
    // latest search.
    m_searchClock.start();
    m_searchWait.start();
}

void HistoryView::showSearchWait()
{
    // Whole seconds, truncated: a wait of 2.7 s shows as 2.
    const qint64 seconds = m_searchClock.elapsed() / 1000;
    showStatus(tr("Searching %1: waiting %2 s for an answer...")
                   .arg(m_history.target().describe())
                   .arg(seconds));
}

void HistoryView::searched(const QString& error)
{
    // The wait message stops whether the search succeeded or failed.
    m_searchWait.stop();
    if (!error.isEmpty()) {
        showStatus(error);
        return;
    }
    // the names found so far are offered for the next search
    QStringList names;
    // Starts at 1 to skip the empty item at index 0, which stands for all recorder names.
    for (int row = 1; row < m_recorder->count(); ++row)
        names << m_recorder->itemText(row);
    for (const RecorderYield& yield : m_browser.yields()->yields()) {
        // Empty names are skipped because item 0 already covers them. Names already listed are not
        // added twice.
        if (!yield.recorderName.isEmpty() && !names.contains(yield.recorderName))
            names << yield.recorderName;
    }
    names.sort();
    // clear() wipes the typed text and briefly changes m_filter.recorderName through
    // currentTextChanged. Restoring the text afterwards puts both back.
    const QString typed = m_recorder->currentText();
    m_recorder->clear();
    m_recorder->addItem(QString());
    m_recorder->addItems(names);
    m_recorder->setCurrentText(typed);

    // Refitted because the number of recorder names may have changed.
    fitRows(m_yields, kYieldRowsShown);
    m_yields->resizeColumnsToContents();
    m_runs->resizeColumnsToContents();
    m_rows->resizeColumnsToContents();
    const qint64 total = m_browser.yields()->totalRuns();
    // The total is shown with the locale's digit grouping, so 12345 reads as "12,345" in an
    // English locale.
    showStatus(
        total == 1
            ? tr("1 run in %1").arg(m_history.target().describe())
            : tr("%1 runs in %2").arg(QLocale().toString(total), m_history.target().describe()));
    // Selecting the first row, the latest run, makes its rows show below.
    if (m_browser.runs()->rowCount() > 0)
        m_runs->selectRow(0);
}

void HistoryView::exportClicked()
{
    // A second click while the runs are still loading is ignored.
    if (m_exportPending)
        return;
    m_exportPending = true;
    m_export->setEnabled(false);
    m_cancel->show();
    // The runs list normally holds only a few pages, so every page is read first to let the
    // exporter see all filtered runs.
    m_browser.loadAll();
}

void HistoryView::showLoading(int loaded, qint64 total)
{
    showStatus(tr("Reading the runs for the export: %1 of %2")
                   .arg(QLocale().toString(loaded), QLocale().toString(total)));
}

void HistoryView::loadFinished(bool complete, const QString& error)
{
    // loadFinished signals that arrive when no export is pending do nothing here.
    if (!m_exportPending)
        return;
    m_exportPending = false;
    m_export->setEnabled(true);
    m_cancel->hide();
    if (!complete) {
        // The pages are released so the list goes back to holding only a few of them.
        m_browser.releasePages();
        showStatus(error.isEmpty() ? tr("Export cancelled.") : error);
        return;
    }
    showStatus(QString());
    // The Excel button is checked by default, so the workbook export is used unless Txt was
    // chosen.
    const bool exported = m_workbook->isChecked() ? m_exporter.ExportToExcel(m_runs)
                                                  : m_exporter.ExportToTxt(m_runs, true);
    // The pages are released whether or not the export succeeded.
    m_browser.releasePages();
    // The count of exported runs is shown only when the exporter reports success; otherwise the
    // status stays empty.
    if (exported)
        showStatus(tr("%1 runs exported.").arg(QLocale().toString(m_browser.runs()->rowCount())));
}

void HistoryView::showStatus(const QString& text)
{
    // The message is kept without the waiting note, so showWaiting can add an up-to-date note on
    // every change.
    m_status = text;
    showWaiting(m_waitingRuns);
}

void HistoryView::showWaiting(int runs)
{
    m_waitingRuns = runs;
    QString text = m_status;
    // With 3 runs waiting, "12 runs in …" becomes "12 runs in … (3 runs wait to be stored and are
    // not shown)".
    if (runs > 0)
        text += QLatin1Char(' ') +
                (runs == 1 ? tr("(1 run waits to be stored and is not shown)")
                           : tr("(%1 runs wait to be stored and are not shown)").arg(runs));
    m_statusLabel->setText(text);
    // The label ignores its width and may cut the text, so the tool tip carries all of it.
    m_statusLabel->setToolTip(text);
}
