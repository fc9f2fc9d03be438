#pragma once

class QString;
class QTextDocument;
class QWidget;

// Shows a prepared report in a print preview, modally, from which the operator prints it or,
// through the print dialog, saves it as a PDF file.
void ShowReportPreview(QTextDocument& report, const QString& title, QWidget* parent);
