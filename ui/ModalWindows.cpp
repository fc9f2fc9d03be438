/*
 * Walks the top-level widgets, cancelling every progress dialog, visible or not, and rejecting
 * every other dialog that is visible.
 */
#include "ModalWindows.h"

#include <QApplication>
#include <QDialog>
#include <QProgressDialog>

void endOpenDialogs()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* progress = qobject_cast<QProgressDialog*>(window))
            progress->cancel();
        else if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
            dialog->reject();
    }
}
