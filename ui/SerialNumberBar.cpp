/*
 * Shows and edits the serial number of the unit under test, with a checkbox for asking at each
 * Run, and asks for a number through a replaceable prompt. Operator edits and checkbox toggles go
 * out as signals. showSerialNumber and showAskEachRun bring stored values back without echoing
 * them as edits.
 */
#include "SerialNumberBar.h"

#include "AccessibleNames.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Returns nullopt when the dialog is cancelled or closed; an accepted empty entry comes back as an
// empty string, not nullopt.
std::optional<QString> askInDialog(QWidget* parent)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("serialNumberPrompt"));
    dialog.setWindowTitle(SerialNumberBar::tr("GO/NG Run"));
    dialog.setLabelText(SerialNumberBar::tr("Serial number of the unit to test:"));
    dialog.setInputMode(QInputDialog::TextInput);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace

SerialNumberBar::SerialNumberBar(QWidget* parent)
    : QWidget(parent), m_label(new QLabel(tr("Serial Number:"))), m_serialNumber(new QLineEdit),
      m_askEachRun(new QCheckBox(tr("Ask at each Run"))), m_prompt(&askInDialog)
{
    setObjectName(QStringLiteral("SerialNumberBar"));
    m_serialNumber->setObjectName(QStringLiteral("serialNumberEdit"));
    m_serialNumber->setToolTip(tr("The serial number of the unit under test, kept with the run in "
                                  "the history; typed or scanned"));
    m_askEachRun->setObjectName(QStringLiteral("askSerialEachRun"));
    m_askEachRun->setToolTip(tr("Run asks for the serial number of each unit"));
    m_label->setBuddy(m_serialNumber);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_label);
    row->addWidget(m_serialNumber, 1);
    row->addWidget(m_askEachRun);
    nameAfterCaptions({m_label, m_serialNumber, m_askEachRun});

    // textEdited fires only for typing, so text set by showSerialNumber is not reported back as an
    // edit.
    connect(m_serialNumber, &QLineEdit::textEdited, this, &SerialNumberBar::serialNumberEdited);
    connect(m_serialNumber, &QLineEdit::returnPressed, m_serialNumber, &QLineEdit::selectAll);
    connect(m_askEachRun, &QCheckBox::toggled, this, &SerialNumberBar::askEachRunToggled);
}

void SerialNumberBar::showSerialNumber(const QString& serialNumber)
{
    // An unchanged number is not set again, so the selection made by Enter stays and the next scan
    // still replaces the number.
    if (m_serialNumber->text() != serialNumber)
        m_serialNumber->setText(serialNumber);
}

void SerialNumberBar::showAskEachRun(bool ask)
{
    // Without the blocker, toggled would report a value that came from outside as the operator's
    // choice.
    const QSignalBlocker quiet(m_askEachRun);
    m_askEachRun->setChecked(ask);
}

std::optional<QString> SerialNumberBar::askSerialNumber()
{
    // The prompt is parented to the top-level window rather than to the bar.
    return m_prompt(window());
}
