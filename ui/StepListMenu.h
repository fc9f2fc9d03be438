#pragma once

#include <QObject>

class QAction;
class QMenu;
class SequenceGrid;
class StepListModel;
class TextTable;

// The context menu of a step list's grid: AppendLine adds a step after the last one, InsertLine
// puts one before the step holding the grid's current row and DeleteLine removes that step.
class StepListMenu : public QObject
{
    Q_OBJECT
public:
    // The grid and the list must outlive the menu.
    StepListMenu(SequenceGrid& grid, StepListModel& steps, QObject* parent = nullptr);

    // menu texts 74, 75 and 76 of the text table
    void LoadCaptions(const TextTable& texts);

    void appendStep();
    void insertStep();
    // The last remaining step is kept, and the item is disabled then.
    void deleteStep();

private:
    void popup(const QPoint& position);

    SequenceGrid& m_grid;
    StepListModel& m_steps;
    QMenu* m_menu;
    QAction* m_append;
    QAction* m_insert;
    QAction* m_delete;
};
