#include "ReportPreview.h"

#include "AccessibleNames.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace {

// The preview's own controls, named for screen readers: the tool buttons by their captions, and
// those without one (zoom, page number, the pages, the tool bar's overflow button) by hints
// given here.
void NameControls(QPrintPreviewDialog& preview)
{
    QList<QWidget*> controls;
    for (QWidget* widget : preview.findChildren<QWidget*>()) {
        const auto* button = qobject_cast<QAbstractButton*>(widget);
        if (button && button->text().isEmpty())
            widget->setToolTip(QObject::tr("More tools"));
        else if (qobject_cast<QComboBox*>(widget))
            widget->setToolTip(QObject::tr("Zoom"));
        else if (qobject_cast<QLineEdit*>(widget) && !qobject_cast<QComboBox*>(widget->parent()))
            widget->setToolTip(QObject::tr("Page number"));
        else if (qobject_cast<QGraphicsView*>(widget))
            widget->setToolTip(QObject::tr("Pages of the report"));
        else if (!button && !qobject_cast<QLabel*>(widget))
            continue;
        controls << widget;
    }
    NameAfterCaptions(controls);
}

} // namespace

void ShowReportPreview(QTextDocument& report, const QString& title, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("ReportPreview"));
    preview.setWindowTitle(title);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&report](QPrinter* target) { report.print(target); });
    NameControls(preview);
    preview.exec();
}
