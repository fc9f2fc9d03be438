/*
 * Shows a flat tool button with a warning icon in the status bar. It gives the number of GO/NG
 * runs waiting for the history, with the reason in its tool tip and accessible description.
 */
#include "HistoryStatusNote.h"

#include <QStyle>

HistoryStatusNote::HistoryStatusNote(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("historyStatusNote"));
    setAutoRaise(true);
    setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    hide();
}

void HistoryStatusNote::present(int waitingRuns, const QString& reason)
{
    // A count of zero hides the note, but the text is still updated. A count of 1 gives the
    // singular wording; a count of 3 gives "3 GO/NG runs wait for the history".
    setVisible(waitingRuns > 0);
    setText(waitingRuns == 1 ? tr("1 GO/NG run waits for the history")
                             : tr("%1 GO/NG runs wait for the history").arg(waitingRuns));
    setToolTip(reason);
    setAccessibleName(text());
    setAccessibleDescription(reason);
}
