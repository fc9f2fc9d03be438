#pragma once

#include <QDialog>
#include <QPrinter>

#include <functional>
#include <memory>

class PagedReport;
class QComboBox;
class QLabel;
class QSpinBox;
class ReportPageView;

// The preview of a report: its pages one below the other, drawn as they come into view, with
// the page number of the page in view among the number of pages, zoom, page set-up, printing and
// saving as a PDF file. However many pages the report has, it opens at once and holds only the
// pages in view (PagedReport).
//
// Printing and saving go a page at a time from the event loop behind a progress window with
// Cancel, so the program goes on meanwhile; a cancelled PDF leaves no file, and a file it was to
// replace stays as it was. When another program changes the table while the preview is open,
// the report is made again from the table as it now is; a print or PDF under way is then ended
// with a message instead, as its pages would not be of one table.
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    // Makes the report anew from the table; null, and `error` says why, when it cannot.
    using Prepare = std::function<std::unique_ptr<PagedReport>(QString* error)>;

    // Prepares the report and shows it modally; "" or the error, and then nothing is shown.
    static QString showPreview(const Prepare& prepare, const QString& title, QWidget* parent);

    ReportPreview(Prepare prepare, std::unique_ptr<PagedReport> report, const QString& title,
                  QWidget* parent);
    ~ReportPreview() override;

    // Lays the report out for the printer's page; "" or the error.
    QString paginate();
    int pageCount() const;
    // the page in view, from 0
    int currentPage() const;
    void showPage(int page);
    QPrinter& printer() { return m_printer; }

    // Prints pages `from` to `to` (from 0) on `printer`, a page at a time from the event loop;
    // true when all were printed. A failure is reported.
    bool printPages(QPrinter& printer, int from, int to);
    // Writes the whole report to the PDF file at `path`; true when it has been written.
    bool savePdf(const QString& path);

private:
    void buildTools();
    void updatePageNumber();
    void applyZoom();
    void printWithDialog();
    void pageSetup();
    void savePdfWithDialog();
    void tableChanged();

    Prepare m_prepare;
    std::unique_ptr<PagedReport> m_report;
    QPrinter m_printer;
    ReportPageView* m_view = nullptr;
    QSpinBox* m_pageNumber = nullptr;
    QLabel* m_pageCount = nullptr;
    QComboBox* m_zoom = nullptr;
    QString m_pdfFolder;
};
