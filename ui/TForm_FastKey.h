#pragma once

#include "PresetCaption.h"

#include <QDialog>

#include <array>

class DecimalEntry;
class QLabel;
class QPushButton;
class TextTable;

// The hotkey set-up dialog: the voltage and current of each channel for one preset. It is
// created once and keeps its entries between openings, so a channel the edited caption does not
// give shows what it showed last time.
class TForm_FastKey : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_FastKey(QWidget* parent = nullptr);

    void LoadCaptions(const TextTable& texts);

    // Puts the values a caption gives into the entries; entries without a value keep theirs.
    void setEntries(const PresetReading& reading);
    // the entries: each value as it was put in until the operator edits that entry
    PresetValues entries() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct ChannelRow
    {
        QLabel* voltageLabel = nullptr;
        DecimalEntry* voltage = nullptr;
        QLabel* currentLabel = nullptr;
        DecimalEntry* current = nullptr;
    };

    void buildLayout();
    void centreOnScreen();

    PerChannel<ChannelRow> m_rows;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
