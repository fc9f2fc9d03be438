/*
 * Gives a step list's grid a context menu whose Append, Insert and Delete items call the list
 * model directly. Insert and Delete pass the grid's current row, and the model does the adding and
 * removing.
 */
#include "StepListMenu.h"

#include "SequenceGrid.h"
#include "StepListModel.h"
#include "TextTable.h"

#include <QMenu>

StepListMenu::StepListMenu(SequenceGrid& grid, StepListModel& steps, QObject* parent)
    : QObject(parent), m_grid(grid), m_steps(steps), m_menu(new QMenu(&grid))
{
    m_append = m_menu->addAction(QStringLiteral("AppendLine"), this, &StepListMenu::appendStep);
    m_insert = m_menu->addAction(QStringLiteral("InsertLine"), this, &StepListMenu::insertStep);
    m_delete = m_menu->addAction(QStringLiteral("DeleteLine"), this, &StepListMenu::deleteStep);
    m_grid.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_grid, &QWidget::customContextMenuRequested, this, &StepListMenu::popup);
}

void StepListMenu::LoadCaptions(const TextTable& texts)
{
    m_append->setText(texts.text(74, m_append->text()));
    m_insert->setText(texts.text(75, m_insert->text()));
    m_delete->setText(texts.text(76, m_delete->text()));
}

void StepListMenu::appendStep()
{
    m_steps.appendStep();
}

void StepListMenu::insertStep()
{
    // When there is no current index, the row passed is -1.
    m_steps.insertStep(m_grid.currentIndex().row());
}

void StepListMenu::deleteStep()
{
    m_steps.deleteStep(m_grid.currentIndex().row());
}

void StepListMenu::popup(const QPoint& position)
{
    // The check runs each time the menu opens, because the step count changes between openings.
    m_delete->setEnabled(m_steps.stepCount() > 1);
    m_menu->popup(m_grid.viewport()->mapToGlobal(position));
}
